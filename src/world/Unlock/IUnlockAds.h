#pragma once
// The rewarded-ad call of the unlock popup: the reward callback runs once the player has
// watched the ad to its end and never when the ad fails or is closed early.
#include <functional>
#include <string>

namespace Tessark::UI {

class IUnlockAds {
public:
    virtual ~IUnlockAds() = default;
    virtual void ShowReward(std::function<void()> onReward, const std::string& placement,
                            const std::string& reward) = 0;
};

// Through the game's ad facade (AdManager::Instance); logs and shows nothing without one.
class AdManagerUnlockAds final : public IUnlockAds {
public:
    void ShowReward(std::function<void()> onReward, const std::string& placement, const std::string& reward) override;
};

}  // namespace Tessark::UI
