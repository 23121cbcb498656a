/*
 * Fade records the requested state, replaces any running fade with one from the current alpha, and
 * leaves the callback to that tween's completion.
 */
#include "shared/UI/SceneFade.h"

#include "engine/Log.h"
#include "engine/tween/Tween.h"

using namespace Tessark::Engine;

void SceneFade::Fade(bool isFadeIn, float duration, std::function<void()> callBack) {
    if (isFadeIn == _isFadeIn) return;
    _isFadeIn = isFadeIn;
    if (!_canvasGroup) {
        Log::Error("SceneFade has no cover");
        return;
    }
    UI::CanvasGroup* cover = _canvasGroup;
    Tweens::Kill(cover);
    if (isFadeIn) {
        cover->gameObject().SetActive(true);
        UI::DOFade(*cover, 1.f, duration)->SetUpdate(true).OnComplete([callBack = std::move(callBack)] {
            if (callBack) callBack();
        });
        return;
    }
    UI::DOFade(*cover, 0.f, duration)->SetUpdate(true).OnComplete([cover, callBack = std::move(callBack)] {
        // Deactivated before the callback, so a callback that raises the cover again is not
        // undone.
        cover->gameObject().SetActive(false);
        if (callBack) callBack();
    });
}
