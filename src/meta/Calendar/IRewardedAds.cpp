/*
 * Forwards a rewarded offer to the ad manager if one exists; otherwise onSuccess is dropped
 * uncalled, so the caller gets no answer.
 */
#include "meta/Calendar/IRewardedAds.h"

#include "engine/Log.h"
#include "sdk/Runtime/AdManager.h"

namespace Tessark::Handlers {

void AdManagerRewardedAds::ShowReward(std::function<void()> onSuccess, const std::string& placement,
                                      const std::string& reward) {
    auto* ads = CorvaneSDK::Ads::Runtime::AdManager::Instance;
    if (!ads) {
        Engine::Log::Warning("No ad facade; rewarded offer " + placement + " gives nothing");
        return;
    }
    ads->ShowReward(std::move(onSuccess), {}, placement, reward);
}

AdManagerRewardedAds& AdManagerRewardedAds::Shared() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static AdManagerRewardedAds shared;
    return shared;
}

}  // namespace Tessark::Handlers
