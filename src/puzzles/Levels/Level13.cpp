/*
 * Fills the world's spouts with fire in OnStart and then judges the level by absence: it is won
 * when a poll finds no fire in _checkFireZone. The hint reads the same rectangle for a different
 * material, so it ends when sand arrives, which may be well before the last fire is out.
 */
#include "puzzles/Levels/Level13.h"

#include "puzzles/LevelResourceUtil.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level13::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        const ILevelPalette::ElementData offered[] = {
            {nullptr, PixelMaterialId::Spout, PixelMaterialId::Sand},
            {nullptr, PixelMaterialId::Sand, PixelMaterialId::Empty},
        };
        _elementOptionPanel->ShowOnlyElements(std::span<const ILevelPalette::ElementData>(offered));
        // The two-material form selects a spout that carries sand, matching the first entry
        // offered above.
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Spout, PixelMaterialId::Sand);
    }
    SetSpoutElementForArea(PixelMaterialId::Fire, GetWorldArea());
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); });
}

bool Level13::CheckWinCondition(std::span<const Pixel>) {
    _timeCount += 1;
    // An empty rectangle would pass the test below, so the first poll is discarded. The count goes
    // to 1 and returns false; at the second poll it is 2 and the fire is really looked for.
    if (_timeCount <= 1) return false;
    return !CheckIfExistElement(PixelMaterialId::Fire, _checkFireZone);
}

Engine::Task<void> Level13::TutorialSequence(Engine::CancellationToken cancellation) {
    if (!World()) co_return;
    const Engine::Vector2 p = CellToWorld(_guidePoint);
    Tutorials::HandPointingGuide* guide = LevelResourceUtil::SpawnHandPointingGuide(&gameObject(), p.x, p.y);
    if (guide) guide->DoPointing(p);
    while (true) {
        // This hint waits on its own period of 0.5 in game time instead of the shared default
        // wait.
        auto wait = Engine::Delay(CheckPeriod, Engine::TimeKind::Game, cancellation);
        co_await wait;
        if (CheckIfExistElement(PixelMaterialId::Sand, _checkFireZone)) break;
    }
    if (guide) guide->Hide();
}

}  // namespace Tessark::Puzzles
