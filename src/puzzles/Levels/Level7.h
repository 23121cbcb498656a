#pragma once
// The eighth puzzle level: a tank drains into a cellar, and the player must keep the
// water out of the cellar with black holes while the eraser stays locked; the level is
// won once no water is in the cellar. Its hint picks the black hole and shows where to
// draw it.
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level7 : public Engine::Cloneable<Level7, LevelController> {
public:
    static constexpr float CheckPeriod = 0.5f;

    // Editor values.
    PixelRect _checkNoWaterZone{}, _guideDrawZone{};

    Level7() : Engine::Cloneable<Level7, LevelController>("Level7") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
};

}  // namespace Tessark::Puzzles
