/*
 * Passes the game flow's ad calls on to the ad manager, looking its instance up afresh on each
 * call.
 */
#include "world/Flow/IFlowAds.h"

#include "sdk/Runtime/AdManager.h"

namespace Tessark {

using CorvaneSDK::Ads::Runtime::AdManager;

bool SdkFlowAds::ShowInterstitial(const std::string& placement, std::function<void()> onContinue) {
    if (!AdManager::Instance) {
        // The callback carries the rest of the flow, so it must run here too, or the game would
        // wait for an ad that never opens.
        if (onContinue) onContinue();
        return false;
    }
    return AdManager::Instance->ShowInterstitial(std::move(onContinue), nullptr, placement, false);
}

void SdkFlowAds::ShowReward(const std::string& placement, const std::string& reward, std::function<void()> onReward) {
    // Without an ad manager the reward callback is dropped, not run: no ad, no reward.
    if (AdManager::Instance) AdManager::Instance->ShowReward(std::move(onReward), nullptr, placement, reward);
}

void SdkFlowAds::LoadAndShowCollapsibleBanner() {
    if (AdManager::Instance) AdManager::Instance->LoadAndShowCollapsibleBanner();
}

void SdkFlowAds::MarkLastTimeShowFullScreenAds() {
    if (AdManager::Instance) AdManager::Instance->MarkLastTimeShowFullScreenAds();
}

void SdkFlowAds::SetBlockInter(bool isBlock) {
    if (AdManager::Instance) AdManager::Instance->isBlockInter = isBlock;
}

}  // namespace Tessark
