#pragma once
// The ad calls of the world's buttons: an interstitial with a continue callback (run
// whether an ad shows or not) and the idle ad-break timer reset. The stand-in shows no
// ad and continues at once.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessark {

class IWorldAds {
public:
    virtual ~IWorldAds() = default;
    // Returns whether an ad is shown.
    virtual bool ShowInterstitial(std::string_view placement, std::function<void()> onContinue) = 0;
    virtual void ResetAdBreakTimer() = 0;
};

class NoWorldAds final : public IWorldAds {
public:
    std::vector<std::string> placements;
    int adBreakResets = 0;
    bool ShowInterstitial(std::string_view placement, std::function<void()> onContinue) override {
        placements.emplace_back(placement);
        if (onContinue) onContinue();
        return false;
    }
    void ResetAdBreakTimer() override { ++adBreakResets; }
};

}  // namespace Tessark
