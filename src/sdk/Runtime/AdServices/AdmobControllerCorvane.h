#pragma once
// The backfill adapter on AdMob (its local stand-in). The facade drives only its banner,
// as the collapsible top banner whose cycle end it signals; the interstitial, rewarded,
// app-open and MREC paths are complete but dormant. AdmobExtension turns an AdMob paid
// value (micros) into the common AdValue.
#include <cstdint>
#include <string>

#include "sdk/Core/AdService.h"
#include "sdk/Core/FirebaseService.h"
#include "sdk/Runtime/AdServices/AdConfigs.h"

namespace CorvaneSDK::Ads::Runtime::AdServices::AdmobService {

struct AdmobExtension {
    static Core::AdValue ConvertToBaseAdValue(int64_t valueMicros, Core::AdType adType, const std::string& identifier);
};

class AdmobControllerCorvane : public Core::AdService, public Core::IAOAProvider {
public:
    // A missing settings asset is given as nullopt.
    AdmobControllerCorvane(std::optional<AdmobConfig> admobConfig, Core::FirebaseService* firebaseService);

    void Init() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    void LoadReward() override;
    bool IsRewardReady() override;
    void ShowReward() override;
    void LoadBanner() override;
    void LoadBanner(bool isCollapsible);
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadMrec() override;
    void ShowMrec() override;
    void HideMrec() override;
    bool IsMrecReady() override;
    void SetMrecPosition(Tessark::Engine::Vector2 dpPos) override;

    void LoadAOA() override;
    void ShowAOA() override;
    bool IsAOAReady() override;
    Core::Event<>& onAOADisplay() override { return _onAOADisplay; }

    Core::Event<> onFinishCollapBannerCycle;

    bool HasBannerView() const { return _bannerView; }
    bool isMarkedAsLoadingCollapsible() const { return _isMarkedAsLoadingCollapsible; }
    bool bannerIsCollapsible() const { return _bannerIsCollapsible; }

private:
    void CreateBannerView();
    void SignalCycleEnd();
    void OnBannerPaid(const std::string& unit, double revenue);
    void OnBannerImpression();

    Core::Event<> _onAOADisplay;
    std::optional<AdmobConfig> _admobConfig;
    Core::FirebaseService* _firebaseService;
    bool _interstitialAd = false, _rewardedAd = false, _bannerView = false, _mrecView = false, _appOpenAd = false;
    bool _isMrecLoaded = false;
    bool _isMarkedAsLoadingCollapsible = false;
    bool _bannerIsCollapsible = false;
    bool _bannerCallCloseFullContent = false;
    Tessark::Engine::Vector2 _mrecCustomPosition{-10000, -10000};
    Tessark::Engine::Vector2 _invalidPosition{-10000, -10000};
    int _collapPaidCount = 0;
    int _collapImpressionCount = 0;
};

}  // namespace CorvaneSDK::Ads::Runtime::AdServices::AdmobService
