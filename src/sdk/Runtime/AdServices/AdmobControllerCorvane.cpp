/*
 * Runs the AdMob ad units: a load registers a listener for the unit id, then requests the ad, and
 * the callbacks update the ready flags, raise the shared events and, for several ad kinds, queue
 * the next load. The banner adds a collapsible cycle, in which LoadBanner(true) zeroes two
 * counters and the cycle end is signalled once a payment and an impression have both arrived, or
 * when a load fails. Work that runs later carries a Lifetime token and does nothing once that
 * token is cancelled. Apart from Init, which logs an error, loads simply return without a config.
 */
#include "sdk/Runtime/AdServices/AdmobControllerCorvane.h"

#include <cmath>

#include "engine/Log.h"
#include "sdk/Runtime/AnalyticController.h"
#include "sdk/Runtime/Utils/ActionUtility.h"
#include "sdk/local/AdNetwork.h"

namespace CorvaneSDK::Ads::Runtime::AdServices::AdmobService {
using namespace Tessark::Engine;
using Core::AdType;
using Core::ConnectionState;
using Core::EventParameter;
using Local::AdKind;
using Utils::ActionUtility;

namespace {
Local::AdNetwork& Admob() { return Local::AdNetwork::Admob(); }
// The flag is read afresh on each call, so a changed remote value takes effect at the next load.
// With no analytics controller the answer is false.
bool CollapOn() {
    auto* rc = AnalyticController::Current();
    return rc && rc->banner_collap_on;
}
// Rounds to the nearest micro instead of cutting off: 0.0123456 becomes 12345.6 and then 12346.
int64_t Micros(double revenue) { return static_cast<int64_t>(std::llround(revenue * 1e6)); }
}  // namespace

// Dividing by a million turns micros back into currency units, so 12346 gives 0.012346. Platform,
// network name and currency are fixed here; only the ad type and unit id vary.
Core::AdValue AdmobExtension::ConvertToBaseAdValue(int64_t valueMicros, AdType adType, const std::string& identifier) {
    Core::AdValue v;
    v.value = static_cast<double>(valueMicros) / 1e6;
    v.adType = adType;
    v.adPlatform = Core::MediationNetwork::Admob;
    v.adNetwork = "admob";
    v.adIdentifier = identifier;
    v.adCurrency = "USD";
    return v;
}

// The service pointer is kept but not owned. The banner callbacks use it without a null test, so
// it must be valid for as long as banner events can arrive.
AdmobControllerCorvane::AdmobControllerCorvane(std::optional<AdmobConfig> admobConfig,
                                               Core::FirebaseService* firebaseService)
    : _admobConfig(std::move(admobConfig)), _firebaseService(firebaseService) {}

// Without a config this stops before the network is started, so IsInit stays unset here and
// OnAdServiceInitializeFinished is not raised.
void AdmobControllerCorvane::Init() {
    if (!_admobConfig) {
        Log::Error("Admob config is null, unable to start");
        return;
    }
    auto alive = Lifetime();
    Admob().Initialize([this, alive] {
        if (alive.IsCancellationRequested()) return;
        // Set directly in the network's callback, ahead of the action below, so IsInit can already
        // be true while subscribers have not yet heard of it.
        IsInit = true;
        ActionUtility::StartActionOnMainThread(
            [this, alive] {
                // The token is tested a second time because the controller may go away between
                // queuing this action and running it.
                if (alive.IsCancellationRequested()) return;
                Log::Info("Initialization Admob Complete");
                for (const auto& [adapter, ready] : Admob().adapterStatus())
                    Log::Info("Adapter: " + adapter + (ready ? " is initialized." : " not ready."));
                OnAdServiceInitializeFinished.Invoke();
            },
            {}, true);
    });
}

// The event is handed to the main-thread helper and not raised inside the ad callback. The token
// is tested when the action runs, so an action outliving the controller never touches it.
void AdmobControllerCorvane::SignalCycleEnd() {
    auto alive = Lifetime();
    ActionUtility::StartActionOnMainThread(
        [this, alive] {
            if (!alive.IsCancellationRequested()) onFinishCollapBannerCycle.Invoke();
        },
        {}, true);
}

// Callers must already have checked that the config exists and the banner id is not empty, as the
// config is dereferenced straight away. Creating the view also attaches the listener, so the two
// always come together.
void AdmobControllerCorvane::CreateBannerView() {
    Log::Info("Creating banner view");
    const std::string& id = _admobConfig->bannerID;
    // Old and new view share one unit id, so the old one has to go before the id is used again.
    if (_bannerView) Admob().DestroyBanner(id);
    // The second argument asks for the top of the screen, matching the "top" value that the load
    // methods send for a collapsible banner.
    Admob().CreateBanner(id, true);
    _bannerView = true;
    auto alive = Lifetime();
    Local::AdUnitListener l;
    l.loaded = [this](const Local::AdInfo&) {
        Log::Info("Ad Banner Loaded Success");
        // The event is chosen by what was requested, not by what was served. Whether the banner
        // really opened is learnt later, from the expanded callback.
        if (_isMarkedAsLoadingCollapsible) {
            _firebaseService->LogEvent("banner_collap_request_success");
            _firebaseService->LogEvent("banner_collap_start_show", {{"connection", ConnectionState()}});
        } else {
            _bannerIsCollapsible = false;
            _firebaseService->LogEvent("banner_request_success");
        }
    };
    l.loadFailed = [this](const Local::AdError& e) {
        if (_isMarkedAsLoadingCollapsible)
            _firebaseService->LogEvent("banner_collap_request_failed", {{"connection", ConnectionState()}});
        else _firebaseService->LogEvent("banner_request_failed");
        // Runs for normal and collapsible requests alike, so code waiting for the cycle end is
        // released when no ad comes and no payment or impression can complete the count.
        SignalCycleEnd();
        Log::Info("Ad Banner Loaded Failed with error: " + e.message);
    };
    l.revenuePaid = [this](const Local::AdInfo& info) { OnBannerPaid(info.adUnitId, info.revenue); };
    l.impression = [this](const Local::AdInfo&) { OnBannerImpression(); };
    l.clicked = [this](const Local::AdInfo&) {
        OnBannerClicked.Invoke();
        // The type is "collapsible" from the first accepted expansion until one second after the
        // collapse, and "normal" otherwise.
        _firebaseService->LogEvent("banner_collap_click", {{"connection", ConnectionState()},
                                                           {"type", _bannerIsCollapsible ? "collapsible" : "normal"}});
    };
    l.expanded = [this](const Local::AdInfo&) {
        std::string type = "normal";
        // An expansion counts as collapsible only if the request asked for it and no collapse has
        // happened since the last load. A second expansion of the same banner is therefore logged
        // as "normal".
        if (_isMarkedAsLoadingCollapsible && !_bannerCallCloseFullContent) {
            _bannerIsCollapsible = true;
            type = "collapsible";
        }
        _firebaseService->LogEvent("banner_collap_show", {{"connection", ConnectionState()}, {"type", type}});
    };
    l.collapsed = [this, alive](const Local::AdInfo&) {
        // Set at once, so that a further expansion is treated as normal even while the delayed
        // reset below is still pending.
        _bannerCallCloseFullContent = true;
        // _bannerIsCollapsible stays true for one more second, so a click reported just after the
        // collapse is still logged as "collapsible".
        ActionUtility::StartActionDelay(
            [this, alive] {
                if (!alive.IsCancellationRequested()) _bannerIsCollapsible = false;
            },
            1.f);
        _firebaseService->LogEvent("banner_collap_close");
    };
    Admob().SetListener(id, std::move(l));
}

void AdmobControllerCorvane::OnBannerPaid(const std::string& unit, double revenue) {
    int64_t micros = Micros(revenue);
    // The type in the common AdValue follows the config switch, while the analytics event further
    // down follows the mark of the current request. The two are independent inputs.
    AdType type = _admobConfig->bannerIsCollapsible ? AdType::banner_collapsible : AdType::banner;
    OnAdPaid.Invoke(AdmobExtension::ConvertToBaseAdValue(micros, type, unit));
    // Computed from the rounded micros, not from the raw revenue, so the analytics event carries
    // the same number as the AdValue.
    double value = static_cast<double>(micros) / 1e6;
    if (_isMarkedAsLoadingCollapsible) {
        _firebaseService->LogEvent("banner_collap_paid",
                                   {{"type", "collapsible"}, {"value", value}, {"currency", "USD"}});
        ++_collapPaidCount;
        // Payment and impression can come in either order, so both handlers make this test.
        // Payment first gives counts 1 and 0 and no signal; the impression then makes 1 and 1 and
        // signals. A second payment gives 2 and 1 and signals again, so subscribers must cope with
        // repeats.
        if (_collapPaidCount >= 1 && _collapImpressionCount >= 1) SignalCycleEnd();
    } else {
        _firebaseService->LogEvent("banner_paid", {{"value", value}, {"currency", "USD"}});
    }
}

// Counterpart of OnBannerPaid: it counts the other half of the cycle and signals if the payment
// has already been counted.
void AdmobControllerCorvane::OnBannerImpression() {
    if (_isMarkedAsLoadingCollapsible) {
        _firebaseService->LogEvent("banner_collap_impression_recorded", {{"type", "collapsible"}});
        ++_collapImpressionCount;
        if (_collapPaidCount >= 1 && _collapImpressionCount >= 1) SignalCycleEnd();
    } else {
        _firebaseService->LogEvent("banner_impression_recorded");
    }
}

// This form lets the remote flag decide on the collapsible extra, where the overload below takes
// the decision from its caller.
void AdmobControllerCorvane::LoadBanner() {
    if (!_admobConfig || _admobConfig->bannerID.empty()) return;
    _bannerIsCollapsible = false;
    _bannerCallCloseFullContent = false;
    // The view is built on first use, after DestroyBanner, or on every load if the config asks for
    // it. Otherwise the existing view and its listener are reused and only a new ad is requested.
    if (_admobConfig->shouldDestroyBannerWhenLoad || !_bannerView) CreateBannerView();
    std::map<std::string, std::string> extras;
    if (CollapOn()) extras["collapsible"] = "top";
    Log::Info("Loading banner ad.");
    Admob().Load(_admobConfig->bannerID, AdKind::Banner, extras);
}

void AdmobControllerCorvane::LoadBanner(bool isCollapsible) {
    if (!_admobConfig || _admobConfig->bannerID.empty()) return;
    _bannerIsCollapsible = false;
    _bannerCallCloseFullContent = false;
    if (_admobConfig->shouldDestroyBannerWhenLoad || !_bannerView) CreateBannerView();
    std::map<std::string, std::string> extras;
    if (isCollapsible) {
        // Zeroed before the request goes out, so earlier counts cannot complete the new cycle.
        _collapPaidCount = 0;
        _collapImpressionCount = 0;
        extras["collapsible"] = "top";
        // Must be set before Load, because the loaded, failed, paid and impression callbacks all
        // read it to choose their event, and an answer may come quickly.
        _isMarkedAsLoadingCollapsible = true;
    } else {
        _isMarkedAsLoadingCollapsible = false;
    }
    Log::Info("Loading banner ad.");
    Admob().Load(_admobConfig->bannerID, AdKind::Banner, extras);
}

// _bannerView becomes true only in CreateBannerView, after the config was tested, so the flag also
// guards the dereference here and in HideBanner and DestroyBanner.
void AdmobControllerCorvane::ShowBanner() {
    if (_bannerView) Admob().ShowBanner(_admobConfig->bannerID);
}
void AdmobControllerCorvane::HideBanner() {
    if (_bannerView) Admob().HideBanner(_admobConfig->bannerID);
}
void AdmobControllerCorvane::DestroyBanner() {
    // Both marks are cleared even when no view exists. Clearing _bannerView below makes the next
    // load build a fresh view with a fresh listener.
    _isMarkedAsLoadingCollapsible = false;
    _bannerIsCollapsible = false;
    if (_bannerView) {
        Log::Info("Destroying banner view.");
        Admob().DestroyBanner(_admobConfig->bannerID);
        _bannerView = false;
    }
}

// The dormant full-screen and MREC paths: complete on the stand-in, never called by the facade.
void AdmobControllerCorvane::LoadInterstitial() {
    if (!_admobConfig || _admobConfig->interID.empty()) return;
    if (_interstitialAd) Log::Info("Destroying interstitial ad.");
    // Dropping the flag makes IsInterstitialReady answer false until the new request reports
    // success.
    _interstitialAd = false;
    const std::string id = _admobConfig->interID;
    auto alive = Lifetime();
    Local::AdUnitListener l;
    l.loaded = [this](const Local::AdInfo& i) {
        Log::Info("Interstitial ad loaded with response : " + i.responseInfo);
        // Success zeroes the retry count, so a later run of failures starts counting from the
        // beginning.
        _interRetryAttempt = 0;
        _interstitialAd = true;
    };
    l.loadFailed = [this](const Local::AdError& e) {
        ScheduleReloadInterstitial();
        Log::Error("Interstitial ad failed to load an ad with error : " + e.message);
    };
    l.revenuePaid = [this](const Local::AdInfo& i) {
        Log::Info("Interstitial ad paid " + std::to_string(Micros(i.revenue)) + " USD.");
        OnAdPaid.Invoke(AdmobExtension::ConvertToBaseAdValue(Micros(i.revenue), AdType::interstitial, i.adUnitId));
    };
    l.clicked = [](const Local::AdInfo&) { Log::Info("Interstitial ad was clicked."); };
    l.displayed = [this](const Local::AdInfo&) {
        Log::Info("Admob: inters displayed");
        OnInterAdDisplay.Invoke();
    };
    l.hidden = [this, alive](const Local::AdInfo&) {
        Log::Info("Interstitial ad full screen content closed.");
        _interstitialAd = false;
        // The reload is queued before the close event is raised and runs half a second later,
        // leaving subscribers to finish handling the close first. The token stops it if the
        // controller is gone by then.
        ActionUtility::StartActionDelay([this, alive] { if (!alive.IsCancellationRequested()) LoadInterstitial(); }, 0.5f);
        OnInterAdClose.Invoke();
    };
    l.displayFailed = [this, alive](const Local::AdError& e) {
        Log::Error("Interstitial ad failed to open full screen content with error : " + e.message);
        _interstitialAd = false;
        ActionUtility::StartActionDelay([this, alive] { if (!alive.IsCancellationRequested()) LoadInterstitial(); }, 0.5f);
        OnInterAdDisplayFail.Invoke();
    };
    Admob().SetListener(id, std::move(l));
    Admob().Load(id, AdKind::Interstitial);
}
bool AdmobControllerCorvane::IsInterstitialReady() {
    // Needs both the local flag, set by the loaded callback, and the network's own answer. The
    // flag alone could be out of date.
    return _interstitialAd && _admobConfig && Admob().IsReady(_admobConfig->interID);
}
void AdmobControllerCorvane::ShowInterstitial() {
    if (IsInterstitialReady()) Admob().Show(_admobConfig->interID);
}

void AdmobControllerCorvane::LoadReward() {
    if (!_admobConfig || _admobConfig->rewardID.empty()) return;
    Log::Info("Loading rewarded ad.");
    if (_rewardedAd) Log::Info("Destroying rewarded ad.");
    _rewardedAd = false;
    const std::string id = _admobConfig->rewardID;
    auto alive = Lifetime();
    Local::AdUnitListener l;
    l.loaded = [this](const Local::AdInfo& i) {
        Log::Info("Rewarded ad loaded with response : " + i.responseInfo);
        _rewardRetryAttempt = 0;
        _rewardedAd = true;
    };
    l.loadFailed = [this](const Local::AdError& e) {
        ScheduleReloadReward();
        Log::Error("Rewarded ad failed to load an ad with error : " + e.message);
    };
    l.revenuePaid = [this](const Local::AdInfo& i) {
        Log::Info("Rewarded ad paid " + std::to_string(Micros(i.revenue)) + " USD.");
        OnAdPaid.Invoke(AdmobExtension::ConvertToBaseAdValue(Micros(i.revenue), AdType::reward, i.adUnitId));
    };
    l.impression = [](const Local::AdInfo&) { Log::Info("Rewarded ad recorded an impression."); };
    l.clicked = [](const Local::AdInfo&) { Log::Info("Rewarded ad was clicked."); };
    l.displayed = [this](const Local::AdInfo&) {
        OnRewardAdDisplay.Invoke();
        Log::Info("Rewarded ad full screen content opened.");
    };
    // The reward is announced only here. The hidden callback raises just the close event, so
    // closing the ad does not by itself grant anything.
    l.rewardReceived = [this](const Local::AdInfo&) { OnRewardReceive.Invoke(); };
    l.hidden = [this, alive](const Local::AdInfo&) {
        Log::Info("Rewarded ad full screen content closed.");
        _rewardedAd = false;
        OnRewardAdClose.Invoke();
        ActionUtility::StartActionDelay([this, alive] { if (!alive.IsCancellationRequested()) LoadReward(); }, 0.5f);
    };
    l.displayFailed = [this, alive](const Local::AdError& e) {
        _rewardedAd = false;
        OnRewardAdDisplayFail.Invoke();
        Log::Error("Rewarded ad failed to open full screen content with error : " + e.message);
        ActionUtility::StartActionDelay([this, alive] { if (!alive.IsCancellationRequested()) LoadReward(); }, 0.5f);
    };
    Admob().SetListener(id, std::move(l));
    Admob().Load(id, AdKind::Rewarded);
}
// No config test is needed: _rewardedAd turns true only through the listener that LoadReward
// registers after checking the config.
bool AdmobControllerCorvane::IsRewardReady() { return _rewardedAd && Admob().IsReady(_admobConfig->rewardID); }
void AdmobControllerCorvane::ShowReward() {
    if (IsRewardReady()) Admob().Show(_admobConfig->rewardID);
}

void AdmobControllerCorvane::LoadAOA() {
    if (!_admobConfig || _admobConfig->aoaID.empty()) return;
    const std::string id = _admobConfig->aoaID;
    auto alive = Lifetime();
    Local::AdUnitListener l;
    l.loaded = [this](const Local::AdInfo& i) {
        Log::Info("App open ad loaded with response : " + i.responseInfo);
        _appOpenAd = true;
    };
    l.loadFailed = [this, alive](const Local::AdError& e) {
        // Retries every 15 seconds for as long as loads fail, with no attempt count, unlike the
        // interstitial and rewarded paths.
        ActionUtility::StartActionDelay([this, alive] { if (!alive.IsCancellationRequested()) LoadAOA(); }, 15.f);
        Log::Error("App open ad failed to load an ad with error : " + e.message);
    };
    l.revenuePaid = [this](const Local::AdInfo& i) {
        OnAdPaid.Invoke(AdmobExtension::ConvertToBaseAdValue(Micros(i.revenue), AdType::aoa, i.adUnitId));
    };
    l.impression = [](const Local::AdInfo&) { Log::Info("App open ad recorded an impression."); };
    l.clicked = [](const Local::AdInfo&) { Log::Info("App open ad was clicked."); };
    l.displayed = [](const Local::AdInfo&) { Log::Info("App open ad full screen content opened."); };
    l.hidden = [this](const Local::AdInfo&) {
        Log::Info("App open ad full screen content closed.");
        _appOpenAd = false;
        // With onlyShowAoaOnce set, no new ad is requested after the first one closes, so
        // IsAOAReady stays false until LoadAOA is called again. Otherwise the next load starts at
        // once, without a delay.
        if (!_admobConfig->onlyShowAoaOnce) LoadAOA();
    };
    l.displayFailed = [this](const Local::AdError& e) {
        _appOpenAd = false;
        Log::Error("App open ad failed to open full screen content with error : " + e.message);
    };
    Admob().SetListener(id, std::move(l));
    Admob().Load(id, AdKind::AppOpen);
}
bool AdmobControllerCorvane::IsAOAReady() { return _appOpenAd && Admob().IsReady(_admobConfig->aoaID); }
void AdmobControllerCorvane::ShowAOA() {
    if (!IsAOAReady()) {
        Log::Error("App open ad is not ready yet.");
        return;
    }
    Log::Info("Showing app open ad.");
    Admob().Show(_admobConfig->aoaID);
}

void AdmobControllerCorvane::LoadMrec() {
    if (!_admobConfig || _admobConfig->mrecID.empty()) return;
    const std::string id = _admobConfig->mrecID;
    // The view is created once and outlives reloads, so a retry after a failed load only renews
    // the listener and the request.
    if (!_mrecView) {
        Vector2 d = _mrecCustomPosition - _invalidPosition;
        // An untouched position still equals _invalidPosition, which gives a squared distance of 0
        // and selects the configured edge. The tolerance, a distance of 0.00001, replaces an exact
        // float comparison.
        if (d.x * d.x + d.y * d.y < 1e-10f) {
            Admob().CreateBanner(id, _admobConfig->mrecAdPositionTop);
        } else {
            // Fractions are cut towards zero: 12.7 becomes 12 and -3.9 becomes -3. SetMrecPosition
            // does the same, so creating and moving agree.
            Vector2 whole{std::trunc(_mrecCustomPosition.x), std::trunc(_mrecCustomPosition.y)};
            Admob().CreateBanner(id, _admobConfig->mrecAdPositionTop, whole);
        }
        _mrecView = true;
    }
    auto alive = Lifetime();
    Local::AdUnitListener l;
    l.loaded = [this](const Local::AdInfo&) {
        _isMrecLoaded = true;
        Log::Info("Ad Mrec Loaded Success");
    };
    l.loadFailed = [this, alive](const Local::AdError& e) {
        Log::Info("Ad Mrec Loaded Failed with error: " + e.message);
        ActionUtility::StartActionDelay([this, alive] { if (!alive.IsCancellationRequested()) LoadMrec(); }, 0.5f);
    };
    l.revenuePaid = [this](const Local::AdInfo& i) {
        OnAdPaid.Invoke(AdmobExtension::ConvertToBaseAdValue(Micros(i.revenue), AdType::mrec, i.adUnitId));
    };
    Admob().SetListener(id, std::move(l));
    Admob().Load(id, AdKind::Mrec);
}
void AdmobControllerCorvane::ShowMrec() {
    if (_mrecView) Admob().ShowBanner(_admobConfig->mrecID);
}
void AdmobControllerCorvane::HideMrec() {
    if (_mrecView) Admob().HideBanner(_admobConfig->mrecID);
}
// The flag is set by the first successful load and not cleared in this class, so it means that an
// MREC has loaded at some time.
bool AdmobControllerCorvane::IsMrecReady() { return _isMrecLoaded; }
void AdmobControllerCorvane::SetMrecPosition(Vector2 dpPos) {
    // Stored even without a view, so that LoadMrec can use it on creation. An existing view is
    // moved at once.
    _mrecCustomPosition = dpPos;
    if (_mrecView) Admob().MoveBanner(_admobConfig->mrecID, {std::trunc(dpPos.x), std::trunc(dpPos.y)});
}

}  // namespace CorvaneSDK::Ads::Runtime::AdServices::AdmobService
