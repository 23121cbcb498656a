/*
 * Runs a level whose win check searches one rectangle for water, while the palette offers black
 * hole and water. The start narrows the palette after the base has reset it, then launches the
 * hint. The hint waits for the pick, shows a hand and a zone over the guide rectangle, and hides
 * both once a black hole cell is found there.
 */
#include "puzzles/Levels/Level7.h"

#include "puzzles/LevelResourceUtil.h"
#include "puzzles/LevelUtility.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level7::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Blackhole, PixelMaterialId::Water};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Water);
        if (ILockableButton* erase = _elementOptionPanel->eraseBtn()) erase->SetLock(true);
    }
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); });
}

bool Level7::CheckWinCondition(std::span<const Pixel>) {
    // Water outside this rectangle does not hold up the win.
    return !CheckIfExistElement(PixelMaterialId::Water, _checkNoWaterZone);
}

Engine::Task<void> Level7::TutorialSequence(Engine::CancellationToken cancellation) {
    auto pick = GuidingPickElementSequence(PixelMaterialId::Blackhole, cancellation);
    co_await pick;
    if (!World()) co_return;
    const Tutorials::MinMax minMax = LevelUtility::PixelRectToWorldMinMax(_guideDrawZone, *World());
    Tutorials::HandGuide* guide = LevelResourceUtil::SpawnHandGuide(&gameObject(), minMax.first.x, minMax.first.y);
    Tutorials::RectangleDrawZoneView* zone =
        LevelResourceUtil::SpawnRectangleDrawView(&gameObject(), minMax.first.x, minMax.first.y);
    if (guide) guide->DoMove(minMax, true);
    if (zone) zone->SetDrawZone(minMax);
    while (true) {
        auto wait = Engine::Delay(CheckPeriod, Engine::TimeKind::Game, cancellation);
        co_await wait;
        // One black hole cell inside the zone is enough; drawing elsewhere leaves the hint on
        // screen.
        if (CheckIfExistElement(PixelMaterialId::Blackhole, _guideDrawZone)) break;
    }
    if (guide) guide->Hide();
    if (zone) zone->Hide();
}

}  // namespace Tessark::Puzzles
