#pragma once
// The adapter surface between the ad facade and one ad network: lifecycle and ad events
// as callback lists, load/ready/show operations per ad kind, and the shared reload
// schedule with exponential back-off (2, 4, 8, 16, 32, 32, ... s of game time, one
// pending reload per kind). Also the revenue record of a paid impression and its enums.
#include <string>

#include "engine/core/Math.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "sdk/Core/Event.h"

namespace CorvaneSDK::Ads::Core {

enum class AdType { reward = 0, interstitial = 1, banner = 2, banner_collapsible = 3, mrec = 4, aoa = 5 };
enum class MediationNetwork { Admob = 0, Applovin = 1, IronSource = 2 };

std::string ToString(AdType type);
std::string ToString(MediationNetwork network);

struct AdValue {
    double value = 0;
    AdType adType = AdType::reward;
    MediationNetwork adPlatform = MediationNetwork::Admob;
    std::string adNetwork;
    std::string adIdentifier;
    std::string adCurrency;
    std::string placement;
};

struct AdValueNonDetermine {
    double value = 0;
    std::string adType;
    MediationNetwork adPlatform = MediationNetwork::Admob;
    std::string adNetwork;
    std::string adIdentifier;
    std::string adCurrency;
};

class IAOAProvider {
public:
    virtual ~IAOAProvider() = default;
    virtual void LoadAOA() = 0;
    virtual void ShowAOA() = 0;
    virtual bool IsAOAReady() = 0;
    virtual Event<>& onAOADisplay() = 0;
};

class AdService {
public:
    AdService() = default;
    virtual ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    Event<> OnAdServiceInitializeFinished;
    Event<> OnInterLoadRequest;
    Event<> OnInterLoadedSuccess;
    Event<> OnInterLoadedFail;
    Event<> OnInterClicked;
    Event<> OnInterAdDisplay;
    Event<> OnInterAdDisplayFail;
    Event<> OnInterAdClose;
    Event<> OnRewardLoadRequest;
    Event<> OnRewardLoadedSuccess;
    Event<> OnRewardLoadedFail;
    Event<> OnRewardClicked;
    Event<> OnRewardAdDisplay;
    Event<> OnRewardAdDisplayFail;
    Event<> OnRewardAdClose;
    Event<> OnRewardReceive;
    Event<> OnBannerClicked;
    Event<AdValue> OnAdPaid;
    Event<AdValueNonDetermine> OnAdNonDeterminePaid;

    virtual void Init() = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadReward() = 0;
    virtual bool IsRewardReady() = 0;
    virtual void ShowReward() = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void LoadMrec() = 0;
    virtual void ShowMrec() = 0;
    virtual void HideMrec() = 0;
    virtual bool IsMrecReady() = 0;
    virtual void SetMrecPosition(Tessark::Engine::Vector2 dpPos) = 0;
    virtual void Dispose() {}

    // Started without being awaited; at most one reload pending per ad kind.
    void ScheduleReloadInterstitial();
    void ScheduleReloadReward();

    bool IsInit = false;
    // Back-off state, visible for the adapters and tests.
    bool _isScheduleReloadReward = false;
    bool _isScheduleReloadInter = false;
    int _rewardRetryAttempt = 0;
    int _interRetryAttempt = 0;

protected:
    // Cancelled when the adapter goes, so pending reloads never touch a freed adapter.
    Tessark::Engine::CancellationToken Lifetime() const { return _lifetime.Token(); }

private:
    Tessark::Engine::Task<void> ReloadInterstitialAfterBackOff();
    Tessark::Engine::Task<void> ReloadRewardAfterBackOff();
    Tessark::Engine::CancellationTokenSource _lifetime;
};

}  // namespace CorvaneSDK::Ads::Core
