#pragma once
// What the idle ad break asks of the ad facade: whether interstitials are blocked, ready
// and past their capping time, the collapsible banner, the interstitial itself, the shift
// of its capping clock, and the notice of every interstitial shown anywhere.
#include <functional>
#include <string>

namespace Tessark {

class IAdBreakAds {
public:
    virtual ~IAdBreakAds() = default;
    virtual bool IsBlockInter() const = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsInterstitialPassCapping() const = 0;
    virtual void LoadAndShowCollapsibleBanner() = 0;
    // Capping not ignored; `onFinished` serves as both the success and the failure callback
    // and runs at once when no ad is shown. Returns whether an ad is shown.
    virtual bool ShowInterstitial(std::function<void()> onFinished, const std::string& placement) = 0;
    virtual void ShiftLastShowInterCapping(float seconds) = 0;
    // Returns an id for UnsubscribeInterDisplayed.
    virtual int SubscribeInterDisplayed(std::function<void()> handler) = 0;
    virtual void UnsubscribeInterDisplayed(int id) = 0;
};

// Through AdManager::Instance: with no ad manager nothing is ready or shown, and the
// continuation runs at once.
class AdManagerAdBreakAds final : public IAdBreakAds {
public:
    bool IsBlockInter() const override;
    bool IsInterstitialReady() override;
    bool IsInterstitialPassCapping() const override;
    void LoadAndShowCollapsibleBanner() override;
    bool ShowInterstitial(std::function<void()> onFinished, const std::string& placement) override;
    void ShiftLastShowInterCapping(float seconds) override;
    int SubscribeInterDisplayed(std::function<void()> handler) override;
    void UnsubscribeInterDisplayed(int id) override;
};

}  // namespace Tessark
