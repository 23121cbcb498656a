/*
 * Passes the ad break's questions and requests to AdManager::Instance, looked up again on every
 * call, so a manager that appears or goes between two calls is handled without keeping a pointer.
 */
#include "sdk/Runtime/AdManager.h"
#include "world/AdBreak/IAdBreakAds.h"

namespace Tessark {

using CorvaneSDK::Ads::Runtime::AdManager;

// Without a manager this answers "not blocked"; the ready and capping checks below answer false in
// that case.
bool AdManagerAdBreakAds::IsBlockInter() const { return AdManager::Instance != nullptr && AdManager::Instance->isBlockInter; }

bool AdManagerAdBreakAds::IsInterstitialReady() {
    return AdManager::Instance != nullptr && AdManager::Instance->IsInterstitialReady();
}

bool AdManagerAdBreakAds::IsInterstitialPassCapping() const {
    return AdManager::Instance != nullptr && AdManager::Instance->IsInterstitialPassCapping();
}

void AdManagerAdBreakAds::LoadAndShowCollapsibleBanner() {
    if (AdManager::Instance) AdManager::Instance->LoadAndShowCollapsibleBanner();
}

bool AdManagerAdBreakAds::ShowInterstitial(std::function<void()> onFinished, const std::string& placement) {
    if (AdManager::Instance == nullptr) {
        // The callback runs inside this call, before the caller sees the false result, so the
        // caller's state must be set up beforehand.
        if (onFinished) onFinished();
        return false;
    }
    return AdManager::Instance->ShowInterstitial(onFinished, onFinished, placement, false);
}

void AdManagerAdBreakAds::ShiftLastShowInterCapping(float seconds) {
    if (AdManager::Instance) AdManager::Instance->ShiftLastShowInterCapping(seconds);
}

int AdManagerAdBreakAds::SubscribeInterDisplayed(std::function<void()> handler) {
    // Zero means no subscription, and UnsubscribeInterDisplayed skips it. The handler is dropped
    // here, not attached once a manager appears.
    if (AdManager::Instance == nullptr) return 0;
    return AdManager::Instance->onInterDisplayed.Subscribe(std::move(handler));
}

void AdManagerAdBreakAds::UnsubscribeInterDisplayed(int id) {
    // The ad manager may already be gone when the scene is torn down.
    if (AdManager::Instance != nullptr && id != 0) AdManager::Instance->onInterDisplayed.Unsubscribe(id);
}

}  // namespace Tessark
