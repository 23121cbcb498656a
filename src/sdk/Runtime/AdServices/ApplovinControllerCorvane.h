#pragma once
// The main mediation adapter on AppLovin MAX (its local stand-in): interstitials,
// rewarded ads, the bottom banner and the app-open ad. Maps the network's callbacks onto
// the adapter events, reloads after every close, display failure or load failure, and
// turns every paid impression into an AdValue.
#include "sdk/Core/AdService.h"
#include "sdk/Core/FirebaseService.h"
#include "sdk/Runtime/AdServices/AdConfigs.h"
#include "sdk/Runtime/AnalyticServices/MmpService.h"

namespace CorvaneSDK::Local {
class AdNetwork;
struct AdInfo;
}

namespace CorvaneSDK::Ads::Runtime::AdServices::ApplovinService {

class ApplovinControllerCorvane : public Core::AdService, public Core::IAOAProvider {
public:
    // hasUserConsent: the player's consent answer, handed to the network at Init.
    ApplovinControllerCorvane(ApplovinConfig config, Core::FirebaseService* firebaseService,
                              AnalyticServices::MmpService* mmpService, bool hasUserConsent = false);

    void Init() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    void LoadReward() override;
    bool IsRewardReady() override;
    void ShowReward() override;
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadMrec() override;
    void ShowMrec() override;
    void HideMrec() override;
    bool IsMrecReady() override;
    void SetMrecPosition(Tessark::Engine::Vector2 dpPos) override;
    void Dispose() override;

    void LoadAOA() override;
    void ShowAOA() override;
    bool IsAOAReady() override;
    Core::Event<>& onAOADisplay() override { return _onAOADisplay; }

    bool bannerIsLoaded() const { return _bannerIsLoaded; }

private:
    void OnSdkInitialized();
    void RaisePaid(const Local::AdInfo& info, Core::AdType type);
    Local::AdNetwork& Max() const;

    ApplovinConfig _config;
    Core::FirebaseService* _firebaseService;
    AnalyticServices::MmpService* _mmpService;
    Tessark::Engine::Vector2 _mrecCustomPosition{-10000, -10000};
    Tessark::Engine::Vector2 _invalidPosition{-10000, -10000};
    bool _isMrecLoaded = false;
    bool _bannerIsLoaded = false;
    Core::Event<> _onAOADisplay;
    bool _hasUserConsent;
    bool _initSubscribed = false;
};

}  // namespace CorvaneSDK::Ads::Runtime::AdServices::ApplovinService
