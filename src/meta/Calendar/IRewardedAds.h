#pragma once
// The rewarded offer of the daily rewards: show a rewarded ad for a placement and a reward
// name and call back only when the player earned it. The default goes to the ad facade;
// without one running, nothing is paid.
#include <functional>
#include <string>

namespace Tessark::Handlers {

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual void ShowReward(std::function<void()> onSuccess, const std::string& placement, const std::string& reward) = 0;
};

class AdManagerRewardedAds final : public IRewardedAds {
public:
    void ShowReward(std::function<void()> onSuccess, const std::string& placement, const std::string& reward) override;
    // The shared instance components fall back on when the scene binds none.
    static AdManagerRewardedAds& Shared();
};

}  // namespace Tessark::Handlers
