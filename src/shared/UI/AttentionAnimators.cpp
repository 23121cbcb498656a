/*
 * Four components share one scheme: OnEnable stops the routine that may still be held and starts
 * Run, which puts the element in its rest state and then loops without an exit. A loop starts a
 * tween and waits for the same length with Delay, because nothing awaits the tween itself. Tween
 * and delay must therefore keep equal durations, or the next tween starts early or late. The loops
 * end only through the routine's handle or token, so the Stop calls are what end an animation.
 */
#include "shared/UI/AttentionAnimators.h"

#include "engine/tween/Tween.h"

namespace Tessark::UI {

using namespace Engine;

void ButtonScaleAnim::OnEnable() {
    _animRoutine.Stop();
    _animRoutine = StartRoutine([this](CancellationToken token) { return Run(token); });
}

Task<void> ButtonScaleAnim::Run(CancellationToken token) {
    GameObject& self = gameObject();
    // A routine stopped in mid-pulse leaves the scale somewhere between 1 and 1.15, so each start
    // resets it.
    self.rectTransform().localScale = {1, 1, 1};
    co_await Delay(_delay, token);
    while (true) {
        Tweens::DOScale(self, 1.15f, _inDuration);
        co_await Delay(_inDuration, token);
        Tweens::DOScale(self, 1.f, _outDuration);
        co_await Delay(_outDuration, token);
        co_await Delay(_stayDuration, token);
    }
}

void ButtonScaleAnim2::OnEnable() {
    _animRoutine.Stop();
    _animRoutine = StartRoutine([this](CancellationToken token) { return Run(token); });
}

Task<void> ButtonScaleAnim2::Run(CancellationToken token) {
    GameObject& self = gameObject();
    // One kind serves both the tweens and the delays; mixing them would pull the two apart once
    // the time scale is not 1.
    const TimeKind kind = _ignoreTimeScale ? TimeKind::Real : TimeKind::Game;
    self.rectTransform().localScale = {1, 1, 1};
    co_await Delay(_delay, kind, token);
    while (true) {
        // Here _outDuration times the growth and _inDuration the shrinking, the reverse of
        // ButtonScaleAnim.
        Tweens::DOScale(self, 1.15f, _outDuration)->SetUpdate(kind);
        co_await Delay(_outDuration, kind, token);
        Tweens::DOScale(self, 1.f, _inDuration)->SetUpdate(kind);
        co_await Delay(_inDuration, kind, token);
        if (_waitInBetween != 0) co_await Delay(_waitInBetween, kind, token);
    }
}

}  // namespace Tessark::UI

namespace Tessark::Util {

using namespace Engine;

void GUIMoveUpDown::OnEnable() {
    // The position is recorded on the first enabling only. A later one may find the element in
    // mid-swing, and recording that would make it drift.
    if (!_hasOrigin) {
        _origin = rectTransform().anchoredPosition;
        _hasOrigin = true;
    }
    _animRoutine.Stop();
    _animRoutine = StartRoutine([this](CancellationToken token) { return Run(token); });
}

Task<void> GUIMoveUpDown::Run(CancellationToken token) {
    GameObject& self = gameObject();
    const TimeKind kind = _ignoreTimeScale ? TimeKind::Real : TimeKind::Game;
    // Both ends are measured from the origin. With offsets of 10 the first leg covers 10 units and
    // each later one 20, in an unchanged duration.
    const Vector2 upper{_origin.x, _origin.y + _upOffset};
    const Vector2 lower{_origin.x, _origin.y - _downOffset};
    self.rectTransform().anchoredPosition = _origin;
    co_await Delay(_delay, kind, token);
    while (true) {
        Tweens::DOAnchorPos(self, upper, _upDuration)->SetUpdate(kind);
        co_await Delay(_upDuration, kind, token);
        if (_waitInBetween != 0) co_await Delay(_waitInBetween, kind, token);
        Tweens::DOAnchorPos(self, lower, _downDuration)->SetUpdate(kind);
        co_await Delay(_downDuration, kind, token);
        if (_waitInBetween != 0) co_await Delay(_waitInBetween, kind, token);
    }
}

}  // namespace Tessark::Util

namespace Tessark {

using namespace Engine;

void TitleLogo::OnEnable() {
    _animRoutine.Stop();
    _animRoutine = StartRoutine([this](CancellationToken token) { return Run(token); });
}

Task<void> TitleLogo::Run(CancellationToken token) {
    GameObject& logo = _rectTransform ? *_rectTransform : gameObject();
    logo.rectTransform().anchoredPosition = _origin;
    while (true) {
        // The tween counts real time and the delay game time. At a time scale of 0.5 the 2 s leg
        // is followed by 2 more real seconds of rest.
        Tweens::DOAnchorPosY(logo, _origin.y - Drop, Leg)->SetEase(Ease::Linear).SetUpdate(TimeKind::Real);
        co_await Delay(Leg, TimeKind::Game, token);
        Tweens::DOAnchorPosY(logo, _origin.y, Leg)->SetEase(Ease::Linear).SetUpdate(TimeKind::Real);
        co_await Delay(Leg, TimeKind::Game, token);
    }
}

}  // namespace Tessark
