/*
 * Animates the loading screen with two independent routines: the dots start with the component,
 * while the bar's routine is started from outside. The bar chases maxProgress, which the boot
 * raises, and reports back through currentProgress and isCanvasLoadDone.
 */
#include "world/Boot/SplashCanvasController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/UI.h"

namespace Tessark::Util {
using namespace Engine;

void SplashCanvasController::Start() {
    if (Instance() != this) return;
    MoveHandle(0);
    DotAnim(GetCancellationTokenOnDestroy()).Forget();
}

void SplashCanvasController::SetProgress(float value) {
    if (imgLoadingFill) imgLoadingFill->SetFillAmount(value);
}

void SplashCanvasController::MoveHandle(float progress) {
    if (!_fillHandle) return;
    // The handle's offset follows the fill: progress 0.75 with a width of 400 puts it at 300.
    _fillHandle->rectTransform().anchoredPosition.x = std::clamp(progress, 0.f, 1.f) * _fillWidth;
}

Task<void> SplashCanvasController::StartLoading(CancellationToken token) {
    // The routine may run on another object; it must also stop when this screen goes.
    auto linked = CancellationTokenSource::CreateLinked(token, GetCancellationTokenOnDestroy());
    auto cancel = linked.Token();
    SetProgress(currentProgress);
    isCanvasLoadDone = false;
    while (true) {
        if (currentProgress >= 1) {
            isCanvasLoadDone = true;
            co_return;
        }
        // Held at the cap, the bar does not move at all.
        if (currentProgress <= maxProgress) {
            // At speed 5 a 0.02 s frame adds 0.1, so 0.2 under a cap of 0.25 stops at 0.25, not
            // 0.3. The clamp also lets the bar land exactly on 1.
            currentProgress = std::clamp(currentProgress + Time::deltaTime() * loadingFakeSpeed, 0.f, maxProgress);
            SetProgress(currentProgress);
            MoveHandle(currentProgress);
        }
        auto wait = EndOfFrame(cancel);
        co_await wait;
    }
}

Task<void> SplashCanvasController::DotAnim(CancellationToken token) {
    if (!_dotText) co_return;
    static constexpr const char* kDots[] = {".", "..", "..."};
    for (int i = 0;; i = (i + 1) % 3) {
        _dotText->text = kDots[i];
        auto wait = Delay(0.5f, TimeKind::Game, token);
        co_await wait;
    }
}

}  // namespace Tessark::Util
