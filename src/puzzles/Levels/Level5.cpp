/*
 * Combines a fire puzzle won by absence with a hint that walks the player through the interface.
 * OnStart sets the spouts, prepares the palette and launches TutorialSequence, which waits for a
 * click on the open button, then on the eraser, then for a drag in the world. CheckWinCondition
 * runs apart from it on its own poll counter. The hint borrows pointers and an iris from the
 * shared tutorial interface, so Dispose has to turn them off.
 */
#include "puzzles/Levels/Level5.h"

#include "puzzles/LevelResourceUtil.h"
#include "puzzles/LevelUtility.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level5::OnStart() {
    LevelController::OnStart();
    SetSpoutElementForArea(PixelMaterialId::Fire, _spoutFireRect);
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Fire};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Fire);
        // The eraser is unlocked beside the fire because the hint waits for a click on it.
        if (ILockableButton* erase = _elementOptionPanel->eraseBtn()) erase->SetLock(false);
    }
    // Shown once, whatever the force value says.
    if (!IsShowTutorial()) {
        TutorialSequence(GetCancellationTokenOnDestroy()).Forget();
        // Stored at launch, so a hint cut short isn't shown again.
        StoreTutorialFlag();
    }
}

void Level5::Dispose() {
    LevelController::Dispose();
    // The level can be disposed while the hint still waits for a click, with the iris or a hand on
    // display.
    TurnOffHintUI();
}

bool Level5::CheckWinCondition(std::span<const Pixel>) {
    _timer += 1;
    // Polls one and two return false whatever the rectangle holds; the third is the first that
    // looks for fire, so a rectangle still empty at the start is no win.
    if (_timer <= 2) return false;
    return !CheckIfExistElement(PixelMaterialId::Fire, _fireCheckRect);
}

Engine::Task<void> Level5::TutorialSequence(Engine::CancellationToken cancellation) {
    // Each part of the interface may be missing. A missing pointer or iris drops just that visual,
    // while a missing button drops its whole step, as there would be no click to wait for.
    HandPointing* upDown = _gameTutorialGUI ? _gameTutorialGUI->handPointingUpDown : nullptr;
    HandPointing* hand = _gameTutorialGUI ? _gameTutorialGUI->handPointing : nullptr;
    IrisShotHandler* iris = _gameTutorialGUI ? _gameTutorialGUI->irisShotHandler : nullptr;
    Engine::UI::Button* open = _elementOptionPanel ? _elementOptionPanel->openBtn() : nullptr;
    ILockableButton* eraseLock = _elementOptionPanel ? _elementOptionPanel->eraseBtn() : nullptr;
    Engine::UI::Button* erase = eraseLock ? eraseLock->button() : nullptr;

    if (open) {
        if (upDown) upDown->ShowPointing(open->gameObject(), GameCamera());
        auto openClick = open->OnClickAsync(cancellation);
        co_await openClick;
    }
    if (upDown) upDown->DisablePointing();
    if (erase) {
        if (iris) iris->SetUnmaskPositionScaleIn(erase->gameObject(), GameCamera(), 0.25f);
        // The delay matches the 0.25 given to the iris, so the hand appears once the iris has
        // closed in on the eraser.
        auto irisIn = Engine::Delay(0.25f, Engine::TimeKind::Game, cancellation);
        co_await irisIn;
        if (hand) hand->ShowPointing(erase->gameObject(), GameCamera());
        auto eraseClick = erase->OnClickAsync(cancellation);
        co_await eraseClick;
    }
    if (hand) hand->DisablePointing();
    if (iris) iris->Display(false);

    if (!World()) co_return;
    const Tutorials::MinMax minMax = LevelUtility::PixelRectToWorldMinMax(_clearRect, *World());
    Tutorials::RectangleDrawZoneView* zone =
        LevelResourceUtil::SpawnRectangleDrawView(&gameObject(), minMax.first.x, minMax.first.y);
    Tutorials::HandGuide* guide = LevelResourceUtil::SpawnHandGuide(&gameObject(), minMax.first.x, minMax.first.y);
    if (zone) zone->SetDrawZone(minMax);
    if (guide) guide->DoMove(minMax, true);
    while (true) {
        auto wait = WaitCheckContinuousDefault(cancellation);
        co_await wait;
        // The drag alone ends the hint; whether anything in _clearRect was erased isn't tested.
        if (World()->IsDragging()) break;
    }
    if (zone) zone->Hide();
    if (guide) guide->Hide();
}

}  // namespace Tessark::Puzzles
