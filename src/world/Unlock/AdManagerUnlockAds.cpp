/*
 * Passes a request for a rewarded ad, with its placement and reward names, on to the ad manager
 * instance.
 */
#include "engine/Log.h"
#include "sdk/Runtime/AdManager.h"
#include "world/Unlock/IUnlockAds.h"

namespace Tessark::UI {

using CorvaneSDK::Ads::Runtime::AdManager;

void AdManagerUnlockAds::ShowReward(std::function<void()> onReward, const std::string& placement,
                                    const std::string& reward) {
    // Without an instance onReward is dropped uncalled, so the caller hears nothing back.
    if (AdManager::Instance == nullptr) {
        Engine::Log::Error("Rewarded ad \"" + placement + "\" asked for before the ad manager exists");
        return;
    }
    AdManager::Instance->ShowReward(std::move(onReward), {}, placement, reward);
}

}  // namespace Tessark::UI
