#pragma once
// The ninth puzzle level: two pits the player fills with rock, each under a goal widget
// that counts the rock in it; the level is won once both count enough. Its hint picks
// the rock in the palette and taps on the first pit.
#include "puzzles/GoalWidgets.h"
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level8 : public Engine::Cloneable<Level8, LevelController> {
public:
    static constexpr float CheckPeriod = 0.5f;

    // Editor values.
    PixelRect _guideDrawZone{};
    ElementRequireArea* _checkOilRequire1 = nullptr;
    ElementRequireArea* _checkOilRequire2 = nullptr;

    Level8() : Engine::Cloneable<Level8, LevelController>("Level8") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;

protected:
    void ResolveReferences() override;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
};

}  // namespace Tessark::Puzzles
