#pragma once
// The loading screen of the boot scene: a progress bar that grows each frame towards a
// cap the boot sequence raises step by step, a handle riding on the bar's end, and the
// cycling dots after the loading label. It stays over the gameplay scene until the
// first-run tutorial hides it.
#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"
#include "shared/Util/Singleton.h"

namespace Tessark::Engine::UI {
class CanvasGroup;
class Image;
class Text;
}  // namespace Tessark::Engine::UI

namespace Tessark::Util {

class SplashCanvasController : public Singleton<SplashCanvasController> {
public:
    // Scene data.
    Engine::UI::CanvasGroup* canvasGroup = nullptr;
    bool isCanvasLoadDone = false;
    float loadingFakeSpeed = 5;  // progress per second of game time
    Engine::UI::Image* imgLoadingFill = nullptr;
    Engine::UI::Text* _dotText = nullptr;  // may be absent
    Engine::UI::Text* _progressText = nullptr;
    Engine::GameObject* _fillHandle = nullptr;  // may be absent
    float _fillWidth = 0;
    float currentProgress = 0;
    float maxProgress = 0;

    float CurrentProgress() const { return currentProgress; }
    void SetMaxProgress(float value) { maxProgress = value; }
    // Sets the bar's fill directly.
    void SetProgress(float value);
    // The routine that advances the bar; it ends once the progress reached 1, which it
    // can only do after the cap was raised to 1.
    Engine::Task<void> StartLoading(Engine::CancellationToken token);

protected:
    void Start() override;

private:
    void MoveHandle(float progress);
    Engine::Task<void> DotAnim(Engine::CancellationToken token);
};

}  // namespace Tessark::Util
