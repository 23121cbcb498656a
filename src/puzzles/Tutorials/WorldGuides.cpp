/*
 * Moves the guide hands over the world, sizes the zone markers and plays the closing text. The
 * stroke and tapping hands run a loop that starts tweens and then waits for the same length of
 * time, so each delay must match its tween. The circling hand has no routine and advances in
 * Update, while the markers are simply placed and scaled once per call. Awake fills only pointers
 * that are still null, so references wired beforehand are kept.
 */
#include "puzzles/Tutorials/WorldGuides.h"

#include <cmath>
#include <numbers>

#include "engine/tween/Tween.h"
#include "puzzles/WorldPlacement.h"
#include "world/PixelWorld.h"

namespace Tessark::Tutorials {

using Engine::CancellationToken;
using Engine::Delay;
using Engine::GameObject;
using Engine::Task;
using Engine::Tweens;
using Puzzles::SetWorldPosition;
using Puzzles::WorldPositionOf;

namespace {

// A renderer on the object itself wins over one deeper in its subtree. The result can be null,
// which SetRendererOn accepts.
Engine::SpriteRenderer* FindRenderer(const GameObject& o) {
    if (auto* r = o.GetComponent<Engine::SpriteRenderer>()) return r;
    return o.GetComponentInChildren<Engine::SpriteRenderer>(true);
}

GameObject* ChildOrSelf(GameObject& o, std::string_view path) {
    GameObject* child = o.Find(path);
    // Without the named child the guide animates its own object, so the caller never gets null.
    return child ? child : &o;
}

void SetRendererOn(Engine::SpriteRenderer* renderer, bool on) {
    if (renderer) renderer->SetEnabled(on);
}

// Keeps the object's depth: guides move only in the plane of the world.
void PlaceAt(GameObject& o, Vector2 pos) {
    SetWorldPosition(o, {pos.x, pos.y, WorldPositionOf(o).z});
}

}  // namespace

// ---- HandGuide -------------------------------------------------------------------

void HandGuide::Awake() {
    // The body is settled first because the renderer is then searched from it.
    if (!_moveBodyTr) _moveBodyTr = ChildOrSelf(gameObject(), "Body");
    if (!_handRenderer) _handRenderer = FindRenderer(*_moveBodyTr);
}

void HandGuide::DoMove(Vector2 from, Vector2 to) {
    // Switched on first so that Awake can find the body and renderer before Stroke reads them.
    gameObject().SetActive(true);
    _routine.Stop();
    _routine = StartRoutine([this, from, to](CancellationToken token) { return Stroke(from, to, token); });
}

void HandGuide::DoMove(MinMax minMax, bool padding) {
    // A box from (1, 2) to (5, 4) with padding gives a stroke from (1.25, 3) to (4.75, 3). A
    // padded box must be wider than 0.5 for the stroke to run left to right.
    const float y = (minMax.first.y + minMax.second.y) / 2;
    const float inset = padding ? EndInset : 0.f;
    DoMove({minMax.first.x + inset, y}, {minMax.second.x - inset, y});
}

Task<void> HandGuide::Stroke(Vector2 from, Vector2 to, CancellationToken token) {
    GameObject& body = _moveBodyTr ? *_moveBodyTr : gameObject();
    Engine::SpriteRenderer* hand = _handRenderer;
    // This lambda may capture by reference because it is called only inside the coroutine. The
    // tween callbacks copy the renderer pointer instead, as they can still run after the
    // coroutine's frame is gone.
    auto fade = [&](float end) {
        if (!hand) return;
        Tweens::DOFloat([hand] { return hand->color.a; }, [hand](float a) { hand->color.a = a; }, end, FadeDuration,
                        hand, &gameObject());
    };
    // A lap lasts 2.6 seconds: 0.8 fading in, 1 moving and 0.8 fading out. The jump back to the
    // start happens while the hand is transparent.
    for (;;) {
        // A restarted stroke must not be fought by the previous lap's tweens.
        if (hand) {
            Tweens::Kill(hand);
            hand->color = {1, 1, 1, 0};
        }
        Tweens::Kill(&body.rectTransform());
        PlaceAt(body, from);
        fade(1);
        co_await Delay(FadeDuration, token);
        // The tween wants a local target, so the parent's world position is subtracted: parent (3,
        // 1) and target (5, 1) give (2, 0). Only the offset is removed, so this expects an
        // unscaled parent. Reading it each lap follows a parent that has moved.
        const Vector3 parent = body.parent() ? WorldPositionOf(*body.parent()) : Vector3{};
        Tweens::DOLocalMove(body, Vector3{to.x, to.y, WorldPositionOf(body).z} - parent, MoveDuration);
        co_await Delay(MoveDuration, token);
        fade(0);
        co_await Delay(FadeDuration, token);
    }
}

void HandGuide::Hide() {
    _routine.Stop();
    gameObject().SetActive(false);
}

void HandGuide::SetActiveRenderer(bool isActive) { SetRendererOn(_handRenderer, isActive); }

// ---- HandPointingGuide -----------------------------------------------------------

void HandPointingGuide::Awake() {
    if (!_handTransform) _handTransform = ChildOrSelf(gameObject(), "Hand");
    if (!_renderer) _renderer = FindRenderer(gameObject());
}

void HandPointingGuide::DoPointing(Vector2 pos) {
    // The whole guide goes to the target; the tapping then moves the hand child relative to it.
    PlaceAt(gameObject(), pos);
    gameObject().SetActive(true);
    _routine.Stop();
    _routine = StartRoutine([this](CancellationToken token) { return Tap(token); });
}

void HandPointingGuide::DoPointing(Simulator::int2 point, const PixelWorld& pixelWorld) {
    DoPointing(pixelWorld.PixelWorldToWorldPoint(point));
}

Task<void> HandPointingGuide::Tap(CancellationToken token) {
    GameObject& hand = _handTransform ? *_handTransform : gameObject();
    Tweens::Kill(&hand.rectTransform());
    hand.rectTransform().localPosition = {0, RestY, 0};
    for (;;) {
        // Read again before each half so that x and z stay as they are and only the height
        // changes, between -0.15 at rest and 0 when pressed.
        Vector3 p = hand.rectTransform().localPosition;
        Tweens::DOLocalMove(hand, {p.x, 0, p.z}, 0.5f);
        Tweens::DOScale(hand, PressScale, 0.5f);
        co_await Delay(0.5f, token);
        p = hand.rectTransform().localPosition;
        Tweens::DOLocalMove(hand, {p.x, RestY, p.z}, 0.5f);
        Tweens::DOScale(hand, 1.f, 0.5f);
        co_await Delay(0.5f, token);
    }
}

void HandPointingGuide::OnDisable() {
    // Covers the guide being switched off by something other than Hide, so neither the loop nor
    // its move tween carries on.
    _routine.Stop();
    if (_handTransform) Tweens::Kill(&_handTransform->rectTransform());
}

void HandPointingGuide::Hide() {
    _routine.Stop();
    gameObject().SetActive(false);
}

void HandPointingGuide::SetActiveRenderer(bool isActive) { SetRendererOn(_renderer, isActive); }

// ---- HandDragCircle --------------------------------------------------------------

void HandDragCircle::Awake() {
    // There is no fallback to the object itself here; without a "Rotate" child the pointer stays
    // null and PlaceOnRadius does nothing.
    if (!_rotateTransform) _rotateTransform = gameObject().Find("Rotate");
    if (!_indicatorTransform) _indicatorTransform = gameObject().Find("Rotate/Indicator");
    if (!_renderer) _renderer = FindRenderer(gameObject());
}

void HandDragCircle::SetView(Vector2 center, float radius) {
    _center = center;
    _radius = radius;
    PlaceAt(gameObject(), center);
    // Applied at once, so the hand does not spend a frame on the old radius. The angle carries on
    // from its last value, and the object is not switched on here.
    PlaceOnRadius();
}

void HandDragCircle::Update() {
    _eulerAngles = _eulerAngles + _rotation;  // per rendered frame, not per second
    PlaceOnRadius();
}

// Local (0, radius) turned by the object's angle about the view axis.
void HandDragCircle::PlaceOnRadius() {
    if (!_rotateTransform) return;
    const float rad = _eulerAngles.z * std::numbers::pi_v<float> / 180.f;
    auto& lp = _rotateTransform->rectTransform().localPosition;
    // Angle 0 is the top of the circle: radius 3 gives (0, 3), and -90 degrees gives (3, 0), so
    // falling angles run clockwise. The angle is not wrapped, since sine and cosine repeat.
    lp = {-std::sin(rad) * _radius, std::cos(rad) * _radius, lp.z};
}

void HandDragCircle::Hide() { gameObject().SetActive(false); }

void HandDragCircle::SetActiveRenderer(bool isActive) { SetRendererOn(_renderer, isActive); }

// ---- Zone markers ----------------------------------------------------------------

void CircleDrawZoneView::Awake() {
    if (!_renderer) _renderer = FindRenderer(gameObject());
}

void CircleDrawZoneView::SetDrawZone(Vector2 position, float radius) {
    gameObject().SetActive(true);
    PlaceAt(gameObject(), position);
    // The diameter serves as scale because the sprite is one unit across: radius 3 gives scale 6.
    gameObject().rectTransform().localScale = {2 * radius, 2 * radius, 1};
}

void CircleDrawZoneView::Hide() { gameObject().SetActive(false); }

void CircleDrawZoneView::SetActiveRenderer(bool isActive) { SetRendererOn(_renderer, isActive); }

void RectangleDrawZoneView::Awake() {
    if (!_renderer) _renderer = FindRenderer(gameObject());
}

void RectangleDrawZoneView::SetDrawZone(float minX, float minY, float maxX, float maxY) {
    // Done before the sprite is measured, so that Awake can find the renderer first.
    gameObject().SetActive(true);
    PlaceAt(gameObject(), {(minX + maxX) / 2, (minY + maxY) / 2});
    // Only the box's width counts: 0.5 becomes 0.5 * 3.4 = 1.7, while the height is 0.5 for any
    // box.
    _drawSize = {(maxX - minX) * WidthFactor, BarHeight};
    // One unit square stands in when there is no usable sprite, which also keeps the division
    // below away from zero. A sprite 128 pixels wide at 64 per unit is 2 units, so a 1.7 bar needs
    // scale 0.85.
    Vector2 native{1, 1};
    if (_renderer && _renderer->sprite && _renderer->sprite->pixelsPerUnit > 0) {
        const auto& s = *_renderer->sprite;
        if (s.rect.width > 0 && s.rect.height > 0)
            native = {s.rect.width / s.pixelsPerUnit, s.rect.height / s.pixelsPerUnit};
    }
    gameObject().rectTransform().localScale = {_drawSize.x / native.x, _drawSize.y / native.y, 1};
}

void RectangleDrawZoneView::Hide() { gameObject().SetActive(false); }

void RectangleDrawZoneView::SetActiveRenderer(bool isActive) { SetRendererOn(_renderer, isActive); }

// ---- ScaleInAnimText -------------------------------------------------------------

void ScaleInAnimText::DoAnim() {
    gameObject().SetActive(true);
    GameObject& text = _rectTransform ? *_rectTransform : gameObject();
    // Zeroed before the routine starts, so the text does not flash at full size.
    text.rectTransform().localScale = {0, 0, 0};
    StartRoutine([this](CancellationToken token) { return Play(token); });
}

Task<void> ScaleInAnimText::Play(CancellationToken token) {
    using Engine::Ease;
    using Engine::TimeKind;
    GameObject& text = _rectTransform ? *_rectTransform : gameObject();
    // Tweens and delays all use the real clock, so the line plays even while game time is stopped.
    // Mixing clocks would let the waits and the motion drift apart. OutBack overshoots full size
    // slightly before settling.
    Tweens::DOScale(text, 1.f, 1.f)->SetEase(Ease::OutBack).SetUpdate(TimeKind::Real);
    Tweens::DOAnchorPos(text, _toAnchorPosition, 1.f)->SetEase(Ease::InCubic).SetUpdate(TimeKind::Real);
    co_await Delay(1.f, TimeKind::Real, token);
    // With a stay of 1.5 the line arrives by second 1, leaves from 2.5 and is switched off at 3.5.
    co_await Delay(_stayDuration, TimeKind::Real, token);
    Tweens::DOScale(text, 0.f, 1.f)->SetEase(Ease::InCubic).SetUpdate(TimeKind::Real);
    Tweens::DOAnchorPos(text, _fromAnchorPosition, 1.f)->SetEase(Ease::InBack).SetUpdate(TimeKind::Real);
    co_await Delay(1.f, TimeKind::Real, token);
    gameObject().SetActive(false);
}

}  // namespace Tessark::Tutorials
