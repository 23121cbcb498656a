#pragma once
// The one ad call of the first-run tutorial: the main network's banner, asked for on
// every start of the gameplay scene. The default goes to the ad facade when it exists.
namespace Tessark::Tutorials {

class ITutorialAds {
public:
    virtual ~ITutorialAds() = default;
    virtual void ShowMaxBanner() = 0;
};

class AdManagerTutorialAds final : public ITutorialAds {
public:
    void ShowMaxBanner() override;
};

}  // namespace Tessark::Tutorials
