/*
 * Sets up a level that is won as soon as no water cell is left in one rectangle. The base start
 * must run first, since it locks the eraser and resets the palette, which this level then unlocks
 * and narrows. The hint waits for the black hole to be picked, marks the guide rectangle with a
 * zone and a moving hand, and goes away at the first drag.
 */
#include "puzzles/Levels/Level6.h"

#include "puzzles/LevelResourceUtil.h"
#include "puzzles/LevelUtility.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level6::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Blackhole, PixelMaterialId::Sand};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        // The eraser's own click handlers make it the active tool; no element is selected.
        if (ILockableButton* erase = _elementOptionPanel->eraseBtn()) {
            if (Engine::UI::Button* b = erase->button()) b->onClick.Invoke();
            // Undoes the lock that the base start has just put on the eraser.
            erase->SetLock(false);
        }
    }
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); });
}

bool Level6::CheckWinCondition(std::span<const Pixel>) {
    return !CheckIfExistElement(PixelMaterialId::Water, _checkWaterRect);
}

Engine::Task<void> Level6::TutorialSequence(Engine::CancellationToken cancellation) {
    auto pick = GuidingPickElementSequence(PixelMaterialId::Blackhole, cancellation);
    co_await pick;
    if (!World()) co_return;
    const Tutorials::MinMax minMax = LevelUtility::PixelRectToWorldMinMax(_guideBlackHoleRect, *World());
    Tutorials::RectangleDrawZoneView* zone =
        LevelResourceUtil::SpawnRectangleDrawView(&gameObject(), minMax.first.x, minMax.first.y);
    Tutorials::HandGuide* guide = LevelResourceUtil::SpawnHandGuide(&gameObject(), minMax.first.x, minMax.first.y);
    if (zone) zone->SetDrawZone(minMax);
    if (guide) guide->DoMove(minMax, false);
    while (true) {
        auto wait = WaitCheckContinuousDefault(cancellation);
        co_await wait;
        // A drag alone ends the hint; whether cells were drawn inside the guide rectangle is not
        // checked.
        if (World()->IsDragging()) break;
    }
    if (zone) zone->Hide();
    if (guide) guide->Hide();
}

}  // namespace Tessark::Puzzles
