/*
 * Builds the popup and the toast template as inactive children, then answers requests by switching
 * the one and copying the other.
 */
#include "sdk/Runtime/UtilityCanvas.h"

#include "sdk/Runtime/Utils/FloatingAndFadeOutText.h"

namespace CorvaneSDK::Ads::Runtime {
using namespace Tessark::Engine;

void UtilityCanvas::Awake() {
    _loadingAdPopup = &gameObject().CreateChild("LoadingAdPopup");
    _loadingAdPopup->SetActive(false);
    _adNotReadyTextPrefab = &gameObject().CreateChild("AdNotReadyText");
    _adNotReadyTextPrefab->AddComponent<Utils::FloatingAndFadeOutText>();
    _adNotReadyTextPrefab->SetActive(false);
}

void UtilityCanvas::DisplayAdLoadingPopup(bool isDisplay) {
    // Recorded even when there is neither a popup nor a view, so IsLoadingPopupShown reflects the
    // last request.
    _loadingShown = isDisplay;
    if (_loadingAdPopup) _loadingAdPopup->SetActive(isDisplay);
    if (_view) _view->SetLoadingPopup(isDisplay);
}

void UtilityCanvas::NotifyAdNotReady() {
    if (!_adNotReadyTextPrefab) return;
    GameObject& copy = Instantiate(*_adNotReadyTextPrefab, &gameObject());
    // Play takes its start point from the copy's position, so this has to come before it.
    copy.rectTransform().anchoredPosition = _adNotReadyTextPrefab->rectTransform().anchoredPosition;
    if (auto* text = copy.GetComponent<Utils::FloatingAndFadeOutText>()) text->Play("Ad Is Loading!");
}

}  // namespace CorvaneSDK::Ads::Runtime
