/*
 * Lays goal widgets over rectangles of cells and keeps their count text and fade up to date. SetUp
 * comes first: it puts the canvas over the area, and the two counting widgets also write a zero
 * count. From then on ElementRequireArea recounts in Update, ElementCountArea changes when
 * SetTotalElement is called, and LevelGoalTextController waits and then fades by a tween. The area
 * is read for placement in SetUp alone, so it must be set before that call.
 */
#include "puzzles/GoalWidgets.h"

#include "engine/tween/Tween.h"
#include "puzzles/LevelUtility.h"
#include "puzzles/WorldPlacement.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

std::string AmountText(int32_t count, int32_t required) {
    return std::to_string(count) + "/" + std::to_string(required);
}

void PlaceOverArea(Engine::GameObject& canvasRect, const Util::PixelRect& area, const PixelWorld& pixelWorld) {
    auto [min, max] = LevelUtility::PixelRectToWorldMinMax(area, pixelWorld);
    // World corners (2, 4) and (6, 10) give the centre (4, 7) and the size (4, 6).
    Engine::Vector2 mid = (min + max) / 2;
    SetWorldPosition(canvasRect, {mid.x, mid.y, 0});
    canvasRect.rectTransform().sizeDelta = max - min;
}

// ---- ElementRequireArea -----------------------------------------------------------

void ElementRequireArea::SetUp(PixelWorld& pixelWorld) {
    _pixelWorld = &pixelWorld;
    if (_amountText) _amountText->text = AmountText(0, _requireAmount);
    if (_canvasRect) PlaceOverArea(*_canvasRect, _area, pixelWorld);
}

void ElementRequireArea::Update() {
    // Until SetUp has run and the world is built there are no cells to count, so the last total
    // and text stay.
    if (!_pixelWorld || !_pixelWorld->IsBuilt()) return;
    std::span<const Pixel> buffer = _pixelWorld->GetSimulator().SteppedCells();
    // HasEnoughElement compares this stored total, so its answer is as old as the last Update.
    _totalElement = LevelUtility::CountElementForArea(buffer, _requireElement, _area, PixelWorld::width,
                                                      PixelWorld::height, _jobs);
    if (_amountText) _amountText->text = AmountText(_totalElement, _requireAmount);
}

void ElementRequireArea::SetActiveRenderer(bool isActive) {
    if (_canvasGroup) _canvasGroup->alpha = isActive ? 1.f : 0.f;
}

// ---- ElementCountArea -------------------------------------------------------------

void ElementCountArea::SetUp(PixelWorld& pixelWorld) {
    _pixelWorld = &pixelWorld;
    if (_amountText) _amountText->text = AmountText(0, _requireAmount);
    if (_canvasRect) PlaceOverArea(*_canvasRect, _area, pixelWorld);
}

void ElementCountArea::SetTotalElement(int32_t total) {
    // The total is stored even without a text, because HasEnoughElement depends on it.
    _totalElement = total;
    if (_amountText) _amountText->text = AmountText(total, _requireAmount);
}

void ElementCountArea::SetActiveRenderer(bool isActive) {
    if (_canvasGroup) _canvasGroup->alpha = isActive ? 1.f : 0.f;
}

// ---- LevelGoalTextController ------------------------------------------------------

void LevelGoalTextController::SetUp(PixelWorld& pixelWorld) {
    if (_canvasRect) PlaceOverArea(*_canvasRect, area, pixelWorld);
    StartRoutine([this](Engine::CancellationToken token) { return FadeAway(token); });
}

Engine::Task<void> LevelGoalTextController::FadeAway(Engine::CancellationToken token) {
    // The wait runs on game time, so it stands still while the time scale is 0.
    co_await Engine::Delay(StayDuration, Engine::TimeKind::Game, token);
    if (_canvasGroup) Engine::UI::DOFade(*_canvasGroup, 0, FadeDuration);
}

void LevelGoalTextController::OnDisable() {
    // Routines stop with the object; the fade is a tween and must be killed by hand.
    if (_canvasGroup) Engine::Tweens::Kill(_canvasGroup);
}

void LevelGoalTextController::SetActiveRenderer(bool isActive) {
    // The toggle writes _canvasGroupMain and the fade writes _canvasGroup, so showing the level
    // again does not undo a finished fade.
    if (_canvasGroupMain) _canvasGroupMain->alpha = isActive ? 1.f : 0.f;
}

}  // namespace Tessark::Puzzles
