/*
 * Starts with a stopped world and a nuke in it, then leads the player through two steps: draw
 * enough wood inside a limited zone, then click the pause button. The draw limit belongs to the
 * world, not to this level, so a flag records that this level holds one and both the hint's end
 * and Dispose can give it back. Winning and losing are separate searches, for the nuke and for
 * rust.
 */
#include "puzzles/Levels/Level10.h"

#include <cmath>
#include <memory>

#include "puzzles/LevelResourceUtil.h"
#include "puzzles/LevelUtility.h"
#include "world/DrawSetting/DrawRectLimitZone.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level10::OnStart() {
    LevelController::OnStart();
    if (World()) {
        // Pausing comes first, so the nuke is placed into a world that already stands still.
        World()->SetPaused(true);
        World()->SpawnNuke(_spawnNukePoint);
    }
    if (_gameUI)
        if (ILockableButton* pause = _gameUI->pauseBtn()) pause->SetLock(false);
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Wood};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Wood);
    }
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); });
}

void Level10::Dispose() {
    LevelController::Dispose();
    // Once the hint has lifted its own limit the flag is false, and a zone set by someone else
    // stays untouched.
    if (_holdsDrawZone) HoldDrawZone(nullptr);
}

void Level10::HoldDrawZone(std::shared_ptr<DrawSetting::DrawLimitZone> zone) {
    if (!World()) return;
    // The flag is taken before the move, which leaves the pointer empty.
    _holdsDrawZone = zone != nullptr;
    World()->SetDrawLimitZone(std::move(zone));
}

bool Level10::CheckLoseCondition() { return !CheckIfExistElement(PixelMaterialId::Rust, _checkHasRustZone); }

bool Level10::CheckWinCondition(std::span<const Pixel>) {
    // Searches columns 50 to 149 over the full height.
    return !CheckIfExistElement(PixelMaterialId::Nuke, {NukeCheckMinX, 0, NukeCheckMaxX, PixelWorld::height});
}

// Rounds down, and the hint needs more than this number: a zone of 21 by 11 cells has 231, a fifth
// is 46.2, the result is 46, and the 47th wood cell ends the wait.
int32_t Level10::RequiredWood() const {
    const float cells = static_cast<float>(_guideDrawZone.yMax - _guideDrawZone.yMin) *
                        static_cast<float>(_guideDrawZone.xMax - _guideDrawZone.xMin) * RequiredWoodShare;
    return static_cast<int32_t>(std::floor(cells));
}

Engine::Task<void> Level10::TutorialSequence(Engine::CancellationToken cancellation) {
    ILockableButton* pause = _gameUI ? _gameUI->pauseBtn() : nullptr;
    if (pause) pause->SetLock(false);
    if (!World()) co_return;
    HoldDrawZone(std::make_shared<DrawSetting::DrawRectLimitZone>(_guideDrawZone));
    const Tutorials::MinMax minMax = LevelUtility::PixelRectToWorldMinMax(_guideDrawZone, *World());
    Tutorials::RectangleDrawZoneView* zone =
        LevelResourceUtil::SpawnRectangleDrawView(&gameObject(), minMax.first.x, minMax.first.y);
    Tutorials::HandGuide* guide = LevelResourceUtil::SpawnHandGuide(&gameObject(), minMax.first.x, minMax.first.y);
    if (zone) zone->SetDrawZone(minMax);
    if (guide) guide->DoMove(minMax, true);
    const int32_t need = RequiredWood();
    while (true) {
        auto wait = WaitCheckDefault(cancellation);
        co_await wait;
        if (CountElementForArea(PixelMaterialId::Wood, _guideDrawZone) > need) break;
    }
    if (zone) zone->Hide();
    if (guide) guide->Hide();
    if (pause) pause->SetLock(false);
    // Lifted before the wait for the click, so the player can draw everywhere while the hint
    // points at the button.
    HoldDrawZone(nullptr);
    auto click = GuideAndWaitButtonClick(pause ? pause->button() : nullptr, cancellation);
    co_await click;
}

}  // namespace Tessark::Puzzles
