#pragma once
// The no-internet panel: shown exactly while the device reports no network, checked every
// frame; its OK button opens the system's Wi-Fi settings through the platform bridge. The
// panel hides by itself when the network returns.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

class PanelNoInternet : public Tessark::Engine::Component {
public:
    static constexpr const char* WifiSettingsAction = "android.settings.WIFI_SETTINGS";

    // The platform bridge that starts a system activity for an intent action; empty where
    // the program runs without one (desktop), which is logged.
    static inline std::function<void(const std::string& action)> startActivity;
    // Whether the network is reachable; the engine's reachability unless a test sets one.
    static inline std::function<bool()> isNetworkReachable;

    // Editor data.
    Tessark::Engine::GameObject* _content = nullptr;
    Tessark::Engine::UI::Button* _btnOk = nullptr;
    bool _isShowMREC = false;

    void OnShow();
    void OnHide();
    void OnBtnOkClicked();
    bool IsShow() const { return _isShow; }

protected:
    void Awake() override;
    void Update() override;

private:
    bool _isShow = false;
};
