#include "shared/Setting/SettingHandler.h"

#include "engine/core/Time.h"

namespace Project::Scripts::Setting {

void SettingHandler::Construct() {
    // Injection may run again on a re-injected object; the buttons are wired once.
    if (_wired) return;
    _wired = true;
    if (openBtn) openBtn->onClick.AddListener([this] { Display(true); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { Display(false); });
}

void SettingHandler::Display(bool isDisplay) {
    if (isDisplay) {
        if (_onDisplayAction) _onDisplayAction();
    } else {
        if (_action) _action();
        if (_onHideAction) _onHideAction();
    }
    if (_holder) _holder->SetActive(isDisplay);
    Tessark::Engine::Time::SetTimeScale(isDisplay ? 0.0f : 1.0f);
    onDisplay.Invoke(isDisplay);
}

}  // namespace Project::Scripts::Setting
