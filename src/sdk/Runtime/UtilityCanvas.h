#pragma once
// The SDK's overlay: the loading popup shown while a full-screen ad starts and the
// template of the "Ad Is Loading!" toast, copied under the overlay for every notice.
// A view (IOverlayView) can draw the popup; the toasts are scene objects of their own.
#include "engine/core/GameObject.h"
#include "sdk/local/AdViews.h"

namespace CorvaneSDK::Ads::Runtime {

class UtilityCanvas : public Tessark::Engine::Component {
public:
    void DisplayAdLoadingPopup(bool isDisplay);
    void NotifyAdNotReady();
    bool IsLoadingPopupShown() const { return _loadingShown; }
    void SetView(Local::IOverlayView* view) { _view = view; }
    Tessark::Engine::GameObject* toastTemplate() const { return _adNotReadyTextPrefab; }

protected:
    void Awake() override;

private:
    Tessark::Engine::GameObject* _adNotReadyTextPrefab = nullptr;
    Tessark::Engine::GameObject* _loadingAdPopup = nullptr;
    Local::IOverlayView* _view = nullptr;
    bool _loadingShown = false;
};

}  // namespace CorvaneSDK::Ads::Runtime
