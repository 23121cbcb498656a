#pragma once
// The first puzzle level: the player lays a trail of tinder from a burning torch to the
// wood pile, and the level is won once no wood is left in the columns 88 to 151. Its hint
// strokes a hand along the trail until the first tinder is drawn.
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level0 : public Engine::Cloneable<Level0, LevelController> {
public:
    // Fixed values of the level, not editor values.
    static constexpr int _minX = 88;
    static constexpr int _step = 8;
    static constexpr int _guideX = 30, _guideY = 75, _guideToX = 105, _guideToY = 75;

    Level0() : Engine::Cloneable<Level0, LevelController>("Level0") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
};

}  // namespace Tessark::Puzzles
