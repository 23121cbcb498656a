/*
 * Show starts Main, which pops the element in, runs Pulse as a second routine for _duration, and
 * pops it out. Pulse loops endlessly, so Main has to stop it. With the default 3 s, the pulse
 * starts at 0.35 s, ends at 3.35 s, and the element is gone at 3.7 s.
 */
#include "shared/UI/ScaleInOutDuration.h"

#include "engine/tween/Tween.h"

namespace Tessark::Util {

using namespace Engine;

void ScaleInOutDuration::Show() {
    gameObject().SetActive(true);
    _animRoutine.Stop();
    // A pulse left over from an earlier show would fight the new one for the scale.
    _animSubSequence.Stop();
    _animRoutine = StartRoutine([this](CancellationToken token) { return Main(token); });
}

Task<void> ScaleInOutDuration::Main(CancellationToken token) {
    GameObject& self = gameObject();
    self.rectTransform().localScale = {0, 0, 0};
    Tweens::DOScale(self, 1.f, PopDuration)->SetEase(Ease::OutBack);
    co_await Delay(PopDuration, token);
    _animSubSequence = StartRoutine([this](CancellationToken t) { return Pulse(t); });
    co_await Delay(_duration, token);
    _animSubSequence.Stop();
    // Stopping Pulse leaves its current tween running, which would compete with the pop-out for
    // the scale.
    Tweens::Kill(&self.rectTransform());
    Tweens::DOScale(self, 0.f, PopDuration)->SetEase(Ease::InBack);
}

Task<void> ScaleInOutDuration::Pulse(CancellationToken token) {
    GameObject& self = gameObject();
    Tweens::Kill(&self.rectTransform());
    while (true) {
        Tweens::DOScale(self, 0.95f, PulseLeg);
        co_await Delay(PulseLeg, token);
        Tweens::DOScale(self, 1.05f, PulseLeg);
        co_await Delay(PulseLeg, token);
    }
}

void ScaleInOutDuration::OnDisable() {
    _animRoutine.Stop();
    _animSubSequence.Stop();
    // The tween goes first, as it could otherwise overwrite the zero scale.
    Tweens::Kill(&rectTransform());
    rectTransform().localScale = {0, 0, 0};
}

}  // namespace Tessark::Util
