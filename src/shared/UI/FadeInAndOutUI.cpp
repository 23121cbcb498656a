/*
 * Play makes the label active and hands the timing to Run, which fades the group in, waits, and
 * starts a fade-out that outlives the routine. When that fade completes it deactivates the object.
 */
#include "shared/UI/FadeInAndOutUI.h"

#include "engine/Log.h"
#include "engine/tween/Tween.h"

namespace Game::Utilities {

using namespace Tessark::Engine;

void FadeInAndOutUI::Play(float duration, float stayDuration) {
    if (!_canvasGroup) {
        Log::Error("FadeInAndOutUI on " + gameObject().name() + " has no canvas group");
        return;
    }
    _animRoutine.Stop();
    gameObject().SetActive(true);
    _animRoutine = StartRoutine([this, duration, stayDuration](CancellationToken token) {
        return Run(duration, stayDuration, token);
    });
}

Task<void> FadeInAndOutUI::Run(float duration, float stayDuration, CancellationToken token) {
    TimeKind kind = _isIgnoreTimescale ? TimeKind::Real : TimeKind::Game;
    UI::CanvasGroup* group = _canvasGroup;
    // Stopping the routine does not reach a tween it has started. An old fade-out left running
    // would switch the label off during the new play.
    Tweens::Kill(group);
    group->alpha = 0;
    UI::DOFade(*group, 1.f, duration)->SetUpdate(kind);
    // The wait includes the fade-in: with 0.5 and 2, the fade-out starts at 2.5 s and ends at 2.75
    // s.
    co_await Delay(duration + stayDuration, kind, token);
    GameObject* self = &gameObject();
    UI::DOFade(*group, 0.f, FadeOutDuration)->SetUpdate(kind).OnComplete([self] { self->SetActive(false); });
}

void FadeInAndOutUI::OnDisable() {
    _animRoutine.Stop();
    if (!_canvasGroup) return;
    Tweens::Kill(_canvasGroup);
    _canvasGroup->alpha = 0;
}

}  // namespace Game::Utilities
