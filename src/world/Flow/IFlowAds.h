#pragma once
// The ad calls of the game flow: interstitials with a continue callback (run exactly once,
// at once when no ad is shown), rewarded ads, the collapsible banner, the full-screen gap
// mark and the interstitial block. SdkFlowAds forwards them to AdManager::Instance and,
// with no ad manager, shows nothing and continues at once.
#include <functional>
#include <string>

namespace Tessark {

class IFlowAds {
public:
    virtual ~IFlowAds() = default;
    // Returns whether an ad is shown; the game's requests never ignore capping.
    virtual bool ShowInterstitial(const std::string& placement, std::function<void()> onContinue) = 0;
    virtual void ShowReward(const std::string& placement, const std::string& reward, std::function<void()> onReward) = 0;
    virtual void LoadAndShowCollapsibleBanner() = 0;
    virtual void MarkLastTimeShowFullScreenAds() = 0;
    virtual void SetBlockInter(bool isBlock) = 0;
};

class SdkFlowAds final : public IFlowAds {
public:
    bool ShowInterstitial(const std::string& placement, std::function<void()> onContinue) override;
    void ShowReward(const std::string& placement, const std::string& reward, std::function<void()> onReward) override;
    void LoadAndShowCollapsibleBanner() override;
    void MarkLastTimeShowFullScreenAds() override;
    void SetBlockInter(bool isBlock) override;
};

}  // namespace Tessark
