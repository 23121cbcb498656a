#pragma once
// The eleventh puzzle level: a nuke lies beside a town of rusty iron houses while the
// world stands still; the player shields the town with wood, then presses play. The level
// is won once the nuke has gone off and is lost when the blast leaves no rust in the
// town's rectangle. Its hint limits drawing to the shield's place until enough wood is there,
// then points at the pause button.
#include <memory>

#include "puzzles/Levels/LevelController.h"
#include "world/DrawSetting/DrawLimitZone.h"

namespace Tessark::Puzzles {

class Level10 : public LevelController {
public:
    // The win test's columns (maximum outside).
    static constexpr int NukeCheckMinX = 50;
    static constexpr int NukeCheckMaxX = 150;
    static constexpr float RequiredWoodShare = 0.2f;

    // Editor values.
    PixelRect _checkHasRustZone{};
    Simulator::int2 _spawnNukePoint{};
    PixelRect _guideDrawZone{};

    Level10() : LevelController("Level10") {}
    void OnStart() override;
    // Also takes back the hint's draw-limit zone when the level is left during that step,
    // so the next level or the sandbox can draw everywhere.
    void Dispose() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;
    bool CheckLoseCondition() override;
    // The wood the hint waits for: a fifth of the guide zone's cells.
    int32_t RequiredWood() const;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
    void HoldDrawZone(std::shared_ptr<DrawSetting::DrawLimitZone> zone);
    bool _holdsDrawZone = false;
};

}  // namespace Tessark::Puzzles
