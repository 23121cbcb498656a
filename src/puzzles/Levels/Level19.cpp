/*
 * Wires a water widget and a palette of sand and rain cloud, then runs a hint in two steps: pick
 * the cloud, then stroke over _cloudGuideZone. The hint ends on the player's drag and not on any
 * result in the pond, while CheckWinCondition looks at the widget alone.
 */
#include "puzzles/Levels/Level19.h"

#include "engine/Log.h"
#include "puzzles/LevelResourceUtil.h"
#include "puzzles/LevelUtility.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level19::OnStart() {
    LevelController::OnStart();
    if (_waterRequireArea) {
        if (Jobs()) _waterRequireArea->SetJobSystem(Jobs());
        if (World()) _waterRequireArea->SetUp(*World());
    } else {
        Engine::Log::Error("Level19: no water goal widget");
    }
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Sand, PixelMaterialId::RainCloud};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Sand);
    }
    // Shown once, whatever the force value says.
    if (!IsShowTutorial()) {
        // The call bypasses StartTutorial and tests the stored flag itself. The destroy token ends
        // the waits if the level goes away first.
        TutorialSequence(GetCancellationTokenOnDestroy()).Forget();
        StoreTutorialFlag();
    }
}

bool Level19::CheckWinCondition(std::span<const Pixel>) {
    return _waterRequireArea && _waterRequireArea->HasEnoughElement();
}

Engine::Task<void> Level19::TutorialSequence(Engine::CancellationToken cancellation) {
    auto pick = GuidingPickElementSequence(PixelMaterialId::RainCloud, cancellation);
    co_await pick;
    // The zone can be converted to world coordinates only with a world, so the second step is
    // dropped without one.
    if (!World()) co_return;
    // One pair of corners serves both guides: its first corner is where they spawn, and the whole
    // pair sets the hand's path and the outlined zone.
    const Tutorials::MinMax minMax = LevelUtility::PixelRectToWorldMinMax(_cloudGuideZone, *World());
    Tutorials::RectangleDrawZoneView* zone =
        LevelResourceUtil::SpawnRectangleDrawView(&gameObject(), minMax.first.x, minMax.first.y);
    _handGuide = LevelResourceUtil::SpawnHandGuide(&gameObject(), minMax.first.x, minMax.first.y);
    if (_handGuide) _handGuide->DoMove(minMax, true);
    if (zone) zone->SetDrawZone(minMax);
    while (true) {
        auto wait = WaitCheckContinuousDefault(cancellation);
        co_await wait;
        // Only the drag is tested here, not what is drawn or where, so a stroke outside the zone
        // also ends the hint.
        if (World()->IsDragging()) break;
    }
    if (_handGuide) _handGuide->Hide();
    if (zone) zone->Hide();
}

}  // namespace Tessark::Puzzles
