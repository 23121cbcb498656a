/*
 * Converts screen points to canvas positions and animates the iris, the hands and the arrow there.
 * Callers pass screen pixels, and the show methods turn them into the parent's local units before
 * writing anchoredPosition. The hand and the arrow each keep one routine handle: a new show call
 * stops the old loop before starting another, and the loop has no end of its own. The iris has no
 * routine and works through tweens alone.
 */
#include "puzzles/Tutorials/ScreenOverlays.h"

#include <cmath>
#include <numbers>

#include "engine/tween/Tween.h"

using Tessark::Engine::CancellationToken;
using Tessark::Engine::Delay;
using Tessark::Engine::GameObject;
using Tessark::Engine::Task;
using Tessark::Engine::Tweens;
using Tessark::Engine::Vector2;

namespace Tessark::Tutorials {

// The pivot is a fraction of the rectangle: x = 100, width 200 and pivot 0.5 give 200. The camera
// is not used.
Vector2 ScreenPointOf(const GameObject& rect, const Engine::Camera*) {
    Engine::Rect r = Engine::UI::ScreenRect(rect);
    const Vector2 pivot = rect.rectTransform().pivot;
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

Vector2 ScreenPointToLocalPoint(const GameObject& rect, Vector2 screenPoint, const Engine::Camera* cam) {
    const float scale = Engine::UI::ScaleFactorOf(rect);
    // Pixels become canvas units: with a scale of 2, a point 200 pixels right of the pivot gives
    // 100. A scale of zero or less counts as 1, which avoids dividing by zero.
    return (screenPoint - ScreenPointOf(rect, cam)) / (scale > 0 ? scale : 1.f);
}

}  // namespace Tessark::Tutorials

// ---- IrisShotHandler -------------------------------------------------------------

void IrisShotHandler::Display(bool isDisplay) {
    if (_panelHolder) _panelHolder->SetActive(isDisplay);
}

void IrisShotHandler::PlaceHole(Vector2 screenPosition) {
    Display(true);
    if (!_unmaskObjRect) return;
    Vector2 local = _panelHolder ? Tessark::Tutorials::ScreenPointToLocalPoint(*_panelHolder, screenPosition)
                                 : screenPosition;
    // Stops a shrink still running from an earlier call, which would otherwise keep overwriting
    // the size that the callers set next.
    Tweens::Kill(&_unmaskObjRect->rectTransform());
    _unmaskObjRect->rectTransform().anchoredPosition = local;
}

void IrisShotHandler::SetUnmaskPositionScaleIn(Vector2 screenPosition, Vector2 size, float duration) {
    PlaceHole(screenPosition);
    if (!_unmaskObjRect) return;
    // The size is reset on each call so that the iris closes from far out every time; a 200 by 80
    // control ends with a 220 by 100 hole.
    _unmaskObjRect->rectTransform().sizeDelta = {StartHoleSize, StartHoleSize};
    Tweens::DOSizeDelta(*_unmaskObjRect, {size.x + HoleMargin, size.y + HoleMargin}, duration);
}

void IrisShotHandler::SetUnmaskPositionScaleIn(const GameObject& targetRect, const Tessark::Engine::Camera* cam,
                                               float duration) {
    // The size is taken in canvas units because it goes straight into sizeDelta, while the
    // position is passed in screen pixels because PlaceHole converts it.
    Tessark::Engine::Rect r = Tessark::Engine::UI::CanvasRect(targetRect);
    SetUnmaskPositionScaleIn(Tessark::Tutorials::ScreenPointOf(targetRect, cam), {r.width, r.height}, duration);
}

void IrisShotHandler::SetUnmaskPosition(Vector2 screenPosition, Vector2 size) {
    PlaceHole(screenPosition);
    if (_unmaskObjRect) _unmaskObjRect->rectTransform().sizeDelta = {size.x + HoleMargin, size.y + HoleMargin};
}

void IrisShotHandler::DisplayFadeIn() {
    if (!_imgScreen) return;
    // Cleared before the panel is shown, so no frame appears at full dimming. The hole is not
    // touched here and keeps its last place and size.
    _imgScreen->color.a = 0;
    Display(true);
    Tessark::Engine::UI::DOFade(*_imgScreen, 0.8f, 0.25f);
}

// ---- HandPointing ----------------------------------------------------------------

void HandPointing::ShowPointing(Vector2 screenPosition) {
    _routine.Stop();
    gameObject().SetActive(true);
    Vector2 local = _parentRect ? Tessark::Tutorials::ScreenPointToLocalPoint(*_parentRect, screenPosition)
                                : screenPosition;
    _routine = StartRoutine([this, local](CancellationToken token) { return Pulse(local, token); });
}

void HandPointing::ShowPointing(const GameObject& rectTransform, const Tessark::Engine::Camera* cam) {
    ShowPointing(Tessark::Tutorials::ScreenPointOf(rectTransform, cam));
}

void HandPointing::DisablePointing() {
    _routine.Stop();
    gameObject().SetActive(false);
}

Task<void> HandPointing::Pulse(Vector2 localPoint, CancellationToken token) {
    GameObject& hand = _rectTransform ? *_rectTransform : gameObject();
    // Clears tweens that a stopped loop may have left running. The scale is not reset, so the
    // first shrink starts from wherever the last pulse ended.
    Tweens::Kill(&hand.rectTransform());
    hand.rectTransform().anchoredPosition = localPoint;
    // One pulse takes a second, half down to 0.7 and half back to full size, and repeats until the
    // routine is stopped.
    for (;;) {
        Tweens::DOScale(hand, 0.7f, 0.5f);
        co_await Delay(0.5f, token);
        Tweens::DOScale(hand, 1.f, 0.5f);
        co_await Delay(0.5f, token);
    }
}

// ---- ArrowGuide ------------------------------------------------------------------

void ArrowGuide::ShowPointing(Vector2 screenPosition, Vector2 direction, float padding) {
    _routine.Stop();
    gameObject().SetActive(true);
    Vector2 a = _parentRect ? Tessark::Tutorials::ScreenPointToLocalPoint(*_parentRect, screenPosition)
                            : screenPosition;
    // Up turned onto direction, counter-clockwise positive.
    _rotationZ = std::atan2(-direction.x, direction.y) * 180.f / std::numbers::pi_v<float>;
    // The direction should have length 1, as it is multiplied by plain distances. Pointing down at
    // (0, 0) with padding 40 gives point1 (0, 40) and, 80 further back, point2 (0, 120).
    Vector2 point1 = a - direction * padding;
    Vector2 point2 = point1 - direction * Travel;
    _routine = StartRoutine([this, point1, point2](CancellationToken token) { return Shuttle(point1, point2, token); });
}

void ArrowGuide::DisableArrow() {
    _routine.Stop();
    gameObject().SetActive(false);
}

Task<void> ArrowGuide::Shuttle(Vector2 point1, Vector2 point2, CancellationToken token) {
    GameObject& arrow = _rectTransform ? *_rectTransform : gameObject();
    // Starting at the far point makes the first visible move go towards the target.
    arrow.rectTransform().anchoredPosition = point2;
    for (;;) {
        // The delay and the tween may finish on different frames, so each leg is ended before the
        // next one starts pulling the other way.
        Tweens::Kill(&arrow.rectTransform());
        Tweens::DOAnchorPos(arrow, point1, 0.5f);
        co_await Delay(0.5f, token);
        Tweens::Kill(&arrow.rectTransform());
        Tweens::DOAnchorPos(arrow, point2, 0.5f);
        co_await Delay(0.5f, token);
    }
}
