/*
 * Ties the MAX network to the shared ad events. Init hands over user id, key and consent and
 * starts the network; its callback then registers one listener per configured ad unit and
 * announces that the service is ready. From there the listeners turn network callbacks into
 * events, and interstitial, rewarded and app-open ads are requested again after they close or
 * fail. Readiness of those three is asked from the network each time, while banner and MREC
 * loading is remembered in flags.
 */
#include "sdk/Runtime/AdServices/ApplovinControllerCorvane.h"

#include "engine/Log.h"
#include "sdk/Attribution/MappingUserIdTracking.h"
#include "sdk/Runtime/Utils/ActionUtility.h"
#include "sdk/local/AdNetwork.h"
#include "sdk/local/Privacy.h"

namespace CorvaneSDK::Ads::Runtime::AdServices::ApplovinService {
using namespace Tessark::Engine;
using Core::AdType;
using Local::AdKind;
using Utils::ActionUtility;

// The services are borrowed pointers. _firebaseService may be null, as its uses here test it
// first.
ApplovinControllerCorvane::ApplovinControllerCorvane(ApplovinConfig config, Core::FirebaseService* firebaseService,
                                                     AnalyticServices::MmpService* mmpService, bool hasUserConsent)
    : _config(std::move(config)),
      _firebaseService(firebaseService),
      _mmpService(mmpService),
      _hasUserConsent(hasUserConsent) {}

Local::AdNetwork& ApplovinControllerCorvane::Max() const { return Local::AdNetwork::Max(); }

void ApplovinControllerCorvane::Init() {
    // The init callback runs only while this is true, and Dispose clears it, so a disposed
    // controller ignores a late answer.
    _initSubscribed = true;
    std::string userId = MappingUserIdTracking::GetIdfv();
    // An empty id is only logged and not passed on. A real id reaches the log in masked form.
    if (userId.empty()) {
        Log::Info("Applovin setting UserId: null or empty");
    } else {
        Max().SetUserId(userId);
        Log::Info("Applovin setting UserId: " + Local::MaskId(userId));
    }
    // Key, consent and user id are all handed over before Initialize, so they are in place when
    // the network starts.
    Max().SetSdkKey(_config.appKey);
    Max().SetHasUserConsent(_hasUserConsent);
    auto alive = Lifetime();
    Max().Initialize([this, alive] {
        if (!alive.IsCancellationRequested() && _initSubscribed) OnSdkInitialized();
    });
}

// Nothing is built when nobody listens. Revenue is taken as given, without the detour through
// micros used for AdMob, and the network name comes from the ad itself because MAX is a mediator
// that serves ads of several networks.
void ApplovinControllerCorvane::RaisePaid(const Local::AdInfo& info, AdType type) {
    if (!OnAdPaid.HasSubscribers()) return;
    Core::AdValue v;
    v.value = info.revenue;
    v.adType = type;
    v.adPlatform = Core::MediationNetwork::Applovin;
    v.adNetwork = info.networkName;
    v.adIdentifier = info.adUnitId;
    v.adCurrency = "USD";
    OnAdPaid.Invoke(v);
}

void ApplovinControllerCorvane::OnSdkInitialized() {
    auto alive = Lifetime();
    // Wraps work that runs later so that it is skipped once the controller is gone. The token is
    // copied into each wrapper, so it remains usable after this method has returned.
    auto guard = [alive](std::function<void()> f) {
        return [alive, f = std::move(f)] {
            if (!alive.IsCancellationRequested()) f();
        };
    };
    Local::AdUnitListener inter;
    inter.loaded = [this](const Local::AdInfo&) {
        _interRetryAttempt = 0;
        Log::Info("Applovin Inter loaded");
        OnInterLoadedSuccess.Invoke();
    };
    inter.loadFailed = [this](const Local::AdError& e) {
        // The retry is scheduled before subscribers hear of the failure. A successful load puts
        // the attempt count back to zero.
        ScheduleReloadInterstitial();
        Log::Info("Applovin Inter loaded Failed" + e.message);
        OnInterLoadedFail.Invoke();
    };
    inter.displayed = [this](const Local::AdInfo&) { OnInterAdDisplay.Invoke(); };
    inter.displayFailed = [this, guard](const Local::AdError&) {
        OnInterAdDisplayFail.Invoke();
        ActionUtility::StartActionDelay(guard([this] { LoadInterstitial(); }), 0.5f);
    };
    inter.clicked = [this](const Local::AdInfo&) { OnInterClicked.Invoke(); };
    inter.hidden = [this, guard](const Local::AdInfo&) {
        OnInterAdClose.Invoke();
        // The next ad is requested half a second after the close, not inside the callback.
        // LoadInterstitial repeats its own checks then, so an ad that became ready meanwhile is
        // not requested twice.
        ActionUtility::StartActionDelay(guard([this] { LoadInterstitial(); }), 0.5f);
    };
    inter.revenuePaid = [this](const Local::AdInfo& i) { RaisePaid(i, AdType::interstitial); };

    Local::AdUnitListener reward;
    reward.loaded = [this](const Local::AdInfo&) {
        Log::Info("Applovin Rewarded ad loaded");
        _rewardRetryAttempt = 0;
        OnRewardLoadedSuccess.Invoke();
    };
    reward.loadFailed = [this](const Local::AdError& e) {
        ScheduleReloadReward();
        Log::Info("Applovin Rewarded ad loaded Failed " + e.message);
        OnRewardLoadedFail.Invoke();
    };
    reward.displayed = [this](const Local::AdInfo&) { OnRewardAdDisplay.Invoke(); };
    reward.displayFailed = [this, guard](const Local::AdError&) {
        ActionUtility::StartActionDelay(guard([this] { LoadReward(); }), 0.5f);
        OnRewardAdDisplayFail.Invoke();
    };
    reward.clicked = [this](const Local::AdInfo&) {
        Log::Info("Rewarded ad clicked");
        OnRewardClicked.Invoke();
    };
    reward.hidden = [this, guard](const Local::AdInfo&) {
        ActionUtility::StartActionDelay(guard([this] { LoadReward(); }), 0.5f);
        OnRewardAdClose.Invoke();
    };
    // Separate from the hidden callback: closing raises only OnRewardAdClose, so rewards must be
    // granted from this event.
    reward.rewardReceived = [this](const Local::AdInfo&) { OnRewardReceive.Invoke(); };
    reward.revenuePaid = [this](const Local::AdInfo& i) { RaisePaid(i, AdType::reward); };

    Local::AdUnitListener banner;
    banner.loaded = [this](const Local::AdInfo&) {
        // ShowBanner reads this flag to decide whether a show is worth logging.
        _bannerIsLoaded = true;
        Log::Info("Applovin Banner ad loaded");
    };
    // A failed banner is only logged; unlike the full-screen kinds, it starts no reload from here.
    banner.loadFailed = [](const Local::AdError& e) { Log::Info("Applovin Banner ad loaded Failed: " + e.message); };
    banner.clicked = [this](const Local::AdInfo&) {
        OnBannerClicked.Invoke();
        if (_firebaseService) _firebaseService->LogEvent("bannerads_click");
    };
    banner.revenuePaid = [this](const Local::AdInfo& i) { RaisePaid(i, AdType::banner); };

    Local::AdUnitListener mrec;
    mrec.loaded = [this](const Local::AdInfo&) {
        _isMrecLoaded = true;
        Log::Info("Applovin Mrec ad loaded");
    };
    mrec.loadFailed = [](const Local::AdError& e) { Log::Info("Applovin Mrec ad loaded Failed: " + e.message); };
    mrec.revenuePaid = [this](const Local::AdInfo& i) { RaisePaid(i, AdType::mrec); };

    Local::AdUnitListener aoa;
    aoa.loaded = [](const Local::AdInfo&) { Log::Info("Applovin Aoa ad loaded"); };
    aoa.loadFailed = [this, guard](const Local::AdError& e) {
        Log::Info("Applovin Aoa ad loaded Failed: " + e.message);
        // App-open failures are retried at a fixed interval of 7 seconds, without an attempt
        // count.
        ActionUtility::StartActionDelay(guard([this] { LoadAOA(); }), 7.f);
    };
    aoa.displayFailed = [this, guard](const Local::AdError&) {
        // Reloads without a set delay, but through the main-thread helper, so that the request is
        // not made directly from the display callback.
        ActionUtility::StartActionOnMainThread(guard([this] { LoadAOA(); }), {}, true);
    };
    aoa.hidden = [this, guard](const Local::AdInfo&) {
        ActionUtility::StartActionOnMainThread(guard([this] { LoadAOA(); }), {}, true);
    };
    aoa.revenuePaid = [this](const Local::AdInfo& i) { RaisePaid(i, AdType::aoa); };

    // A listener is keyed by its unit id, so kinds with an empty id are left out. The load methods
    // return early for the same ids, which keeps the two sides in step.
    if (!_config.interID.empty()) Max().SetListener(_config.interID, std::move(inter));
    if (!_config.rewardID.empty()) Max().SetListener(_config.rewardID, std::move(reward));
    if (!_config.bannerID.empty()) Max().SetListener(_config.bannerID, std::move(banner));
    if (!_config.mrecID.empty()) Max().SetListener(_config.mrecID, std::move(mrec));
    if (!_config.aoaID.empty()) Max().SetListener(_config.aoaID, std::move(aoa));
    // Comes after the listeners are registered: a subscriber may start loading from within the
    // event, and its callbacks then already have a receiver.
    IsInit = true;
    OnAdServiceInitializeFinished.Invoke();
}

void ApplovinControllerCorvane::LoadInterstitial() {
    if (_config.interID.empty()) return;
    Log::Info("Applovin Load Interstitial");
    // Before the network is up the request is dropped, not queued, so the caller has to ask again
    // after initialization.
    if (!Max().IsInitialized()) return;
    if (IsInterstitialReady()) {
        Log::Info("Applovin Load Interstitial - AdsIsReady - Not Load");
        return;
    }
    Max().Load(_config.interID, AdKind::Interstitial);
    // Raised only when a request was really sent. An empty id, an uninitialized network or an ad
    // already waiting all return earlier without it.
    OnInterLoadRequest.Invoke();
}

bool ApplovinControllerCorvane::IsInterstitialReady() {
    return !_config.interID.empty() && Max().IsReady(_config.interID);
}

// Makes no readiness test of its own, so callers should ask IsInterstitialReady first. ShowReward
// and ShowAOA work the same way.
void ApplovinControllerCorvane::ShowInterstitial() { Max().Show(_config.interID); }

void ApplovinControllerCorvane::LoadReward() {
    if (_config.rewardID.empty()) return;
    Log::Info("Applovin Load Reward");
    if (!Max().IsInitialized()) return;
    // An ad that is still waiting is kept, so repeated calls do not replace it or raise another
    // load request event.
    if (IsRewardReady()) {
        Log::Info("Applovin Load Reward - AdsIsReady - Not Load");
        return;
    }
    Max().Load(_config.rewardID, AdKind::Rewarded);
    OnRewardLoadRequest.Invoke();
}

bool ApplovinControllerCorvane::IsRewardReady() { return !_config.rewardID.empty() && Max().IsReady(_config.rewardID); }

void ApplovinControllerCorvane::ShowReward() { Max().Show(_config.rewardID); }

void ApplovinControllerCorvane::LoadBanner() {
    if (_config.bannerID.empty()) return;
    // Extra "adaptive_banner" = "false", opaque white background, full screen width.
    Max().CreateBanner(_config.bannerID, _config.bannerPositionTop);
    Max().Load(_config.bannerID, AdKind::Banner, {{"adaptive_banner", "false"}});
    Log::Info("Applovin Start Load Banner");
}

void ApplovinControllerCorvane::ShowBanner() {
    Max().ShowBanner(_config.bannerID);
    // The show request is passed on in any case, but the analytics events are sent only if a
    // banner has loaded, so showing an empty slot is not counted.
    if (_bannerIsLoaded && _firebaseService) {
        _firebaseService->LogEvent("bannerads_show");
        _firebaseService->LogEventFTUEAndAppslfyer("bannerads_show_1");
    }
}

void ApplovinControllerCorvane::HideBanner() { Max().HideBanner(_config.bannerID); }

// Standard exceptions from the network end here and are logged, so a failed teardown does not
// reach the caller.
void ApplovinControllerCorvane::DestroyBanner() {
    try {
        Max().DestroyBanner(_config.bannerID);
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void ApplovinControllerCorvane::LoadMrec() {
    if (_config.mrecID.empty()) return;
    Vector2 d = _mrecCustomPosition - _invalidPosition;
    // A position practically equal to _invalidPosition means that none was chosen. Any other is
    // used unrounded, unlike on the AdMob side, which cuts it to whole units.
    if (d.x * d.x + d.y * d.y < 1e-10f) Max().CreateBanner(_config.mrecID, false);  // bottom centre
    else Max().CreateBanner(_config.mrecID, false, _mrecCustomPosition);
    Max().Load(_config.mrecID, AdKind::Mrec);
    Log::Info("Applovin Start Load Mrec");
}

void ApplovinControllerCorvane::ShowMrec() { Max().ShowBanner(_config.mrecID); }
void ApplovinControllerCorvane::HideMrec() { Max().HideBanner(_config.mrecID); }
bool ApplovinControllerCorvane::IsMrecReady() { return _isMrecLoaded; }
void ApplovinControllerCorvane::SetMrecPosition(Vector2 dpPos) {
    // Kept for the next LoadMrec as well as applied now, so the position also holds when the view
    // is created later.
    _mrecCustomPosition = dpPos;
    if (!_config.mrecID.empty()) Max().MoveBanner(_config.mrecID, dpPos);
}
// Only cuts off a pending init callback. Listeners that are already registered stay in place.
void ApplovinControllerCorvane::Dispose() { _initSubscribed = false; }

// Tests nothing but the id, so every call sends a request, including those from the close and
// failure handlers.
void ApplovinControllerCorvane::LoadAOA() {
    if (_config.aoaID.empty()) return;
    Max().Load(_config.aoaID, AdKind::AppOpen);
    Log::Info("Applovin Start Load Aoa");
}

void ApplovinControllerCorvane::ShowAOA() { Max().Show(_config.aoaID); }
bool ApplovinControllerCorvane::IsAOAReady() { return !_config.aoaID.empty() && Max().IsReady(_config.aoaID); }

}  // namespace CorvaneSDK::Ads::Runtime::AdServices::ApplovinService
