#pragma once
// The second puzzle level: the player sets a wooden house on fire, and the level is won
// once no wood is left in its rectangle. Its hint taps on the house.
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level1 : public Engine::Cloneable<Level1, LevelController> {
public:
    // Editor values: the hint's cell and the win rectangle (maximum edges outside).
    int pointX = 0, pointY = 0;
    int minXCheck = 0, minYCheck = 0, maxXCheck = 0, maxYCheck = 0;

    Level1() : Engine::Cloneable<Level1, LevelController>("Level1") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
};

}  // namespace Tessark::Puzzles
