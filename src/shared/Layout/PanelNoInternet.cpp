/*
 * Polls reachability every frame and switches the panel only when the answer disagrees with
 * _isShow, so the content is not set active again while nothing changes. The OK button does not
 * hide the panel; it only asks the platform bridge for the settings screen.
 */
#include "shared/Layout/PanelNoInternet.h"

#include <exception>

#include "engine/Log.h"
#include "sdk/local/LocalServices.h"

using namespace Tessark::Engine;

namespace {
bool Reachable() {
    if (PanelNoInternet::isNetworkReachable) return PanelNoInternet::isNetworkReachable();
    return CorvaneSDK::Local::Network::IsReachable();
}
}  // namespace

void PanelNoInternet::Awake() {
    if (_btnOk) _btnOk->onClick.AddListener([this] { OnBtnOkClicked(); });
}

void PanelNoInternet::Update() {
    bool reachable = Reachable();
    if (_isShow && reachable) OnHide();
    else if (!_isShow && !reachable) OnShow();
}

void PanelNoInternet::OnShow() {
    if (_content) _content->SetActive(true);
    _isShow = true;
}

void PanelNoInternet::OnHide() {
    _isShow = false;
    if (_content) _content->SetActive(false);
}

void PanelNoInternet::OnBtnOkClicked() {
    try {
        // Calling an empty std::function would throw, so a missing bridge is caught here and ends
        // in a warning.
        if (!startActivity) {
            Log::Warning(std::string("No platform bridge to open ") + WifiSettingsAction);
            return;
        }
        startActivity(WifiSettingsAction);
    } catch (const std::exception& e) {
        Log::Error(std::string("Opening the Wi-Fi settings failed: ") + e.what());
    }
}
