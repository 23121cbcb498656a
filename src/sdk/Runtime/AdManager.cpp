/*
 * Decides when an ad may show, which continuation runs afterwards and what is logged. Awake claims
 * the singleton and starts analytics, Start begins the clocks, and Init builds the two adapters,
 * without which show requests fall through to their not-ready paths. A show method checks its gaps
 * against _timer, stores the callbacks and hands over to the main adapter. That adapter's events
 * are logged as they arrive, while popups, callbacks and counters go through PostToMain. A cycle
 * flag decides which adapter currently owns the banner.
 */
#include "sdk/Runtime/AdManager.h"

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "sdk/Attribution/AppsFlyerManager.h"
#include "sdk/Consent/GDPRScript.h"
#include "sdk/Runtime/AdServices/AdmobControllerCorvane.h"
#include "sdk/Runtime/AdServices/ApplovinControllerCorvane.h"
#include "sdk/Runtime/AnalyticController.h"
#include "sdk/Runtime/UtilityCanvas.h"
#include "sdk/Runtime/Utils/ActionUtility.h"

namespace CorvaneSDK::Ads::Runtime {
using namespace Tessark::Engine;
using Core::EventParameter;
using Core::EventParameters;
using Utils::ActionUtility;

namespace {
// Stands in while _remoteConfig is null, so the capping rules have values even without analytics.
// The static lives until exit, which keeps the returned reference valid.
const FirebaseServices::RemoteConfig& Defaults() {
    static const FirebaseServices::RemoteConfig defaults;
    return defaults;
}
// Minutes of play for each milestone index; past the table the last one.
float Milestone(int index) {
    static const float minutes[] = {1, 3, 5, 10, 15, 20, 25, 30, 35};
    // Index 0 gives 1 minute and index 3 gives 10. A negative index also yields 35, so an odd
    // stored value cannot read outside the table.
    return index < 0 || index > 8 ? 35.f : minutes[index];
}
}  // namespace

void Stopwatch::Start() {
    // Starting a running watch must not move _startedAt, or the span since the first start would
    // be lost.
    if (_running) return;
    _running = true;
    _startedAt = Time::unscaledTimeAsDouble();
}
void Stopwatch::Stop() {
    // Without this check a second Stop would add the span since _startedAt again.
    if (!_running) return;
    _accumulated += Time::unscaledTimeAsDouble() - _startedAt;
    _running = false;
}
void Stopwatch::Reset() {
    _accumulated = 0;
    _running = false;
}
// Reads without changing anything: with 30 seconds accumulated and a start 12 seconds ago it
// returns 42.
double Stopwatch::ElapsedSeconds() const {
    return _accumulated + (_running ? Time::unscaledTimeAsDouble() - _startedAt : 0.0);
}

// Fills only the two ad configurations. The component pointers stay null, which tells Awake to
// look them up on this object.
AdManager::Settings AdManager::LoadSettings() {
    Settings s;
    s.applovinConfig = AdServices::ApplovinConfig::Load();
    s.admobConfig = AdServices::AdmobConfig::Load();
    return s;
}

AdManager::AdManager() : AdManager(LoadSettings()) {}
AdManager::AdManager(Settings s)
    : _utilityCanvas(s.utilityCanvas),
      _showLoadingAdPopup(s.showLoadingAdPopup),
      _notifyIfNoRewardReady(s.notifyIfNoRewardReady),
      _analyticController(s.analyticController),
      _applovinConfig(std::move(s.applovinConfig)),
      _admobConfig(std::move(s.admobConfig)) {}

AdManager::~AdManager() = default;

int AdManager::TotalInters() { return PrefsStore::Default().GetInt("TotalInters", 0); }
int AdManager::TotalRewards() { return PrefsStore::Default().GetInt("TotalRewards", 0); }
bool AdManager::FirstShowInter() { return PrefsStore::Default().GetInt("FirstShowInter", 0) == 1; }

void AdManager::Awake() {
    gameObject().DontDestroyOnLoad();
    // A duplicate destroys its own object and leaves before _isPublished is set. That flag keeps
    // its Start and pause handling from running clocks or saving play time alongside the real
    // instance.
    if (Instance) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    _isPublished = true;
    if (!_analyticController) _analyticController = GetComponent<AnalyticController>();
    if (!_utilityCanvas) _utilityCanvas = gameObject().GetComponentInChildren<UtilityCanvas>(true);
    // Returning here leaves _firebaseService null. The logging methods below test for that, so ads
    // can still run without analytics.
    if (!_analyticController) {
        Log::Error("AdManager has no AnalyticController; analytics stay off");
        return;
    }
    _analyticController->InitFirebaseBody();
    _firebaseService = _analyticController->GetFirebaseService();
    // The handler is attached before Init so that an update raised during Init is not missed. The
    // direct read after Init covers the case where no update is raised.
    _firebaseService->onRemoteConfigUpdate += [this] { ReadRemoteConfig(); };
    _firebaseService->Init();
    ReadRemoteConfig();
}

// Keeps a pointer to the service's own record, not a copy. A record of another type gives nullptr,
// and the readers then use Defaults.
void AdManager::ReadRemoteConfig() {
    if (_firebaseService) _remoteConfig = _firebaseService->GetRemoteConfig<FirebaseServices::RemoteConfig>();
}

void AdManager::Start() {
    if (!_isPublished) return;
    _ingameNoAdStopwatch.Start();
    _ingameStopWatch.Start();
    _timeWatch.Start();
    StartRoutine([this](CancellationToken t) { return CheckFTUETimeplay(t); });
}

void AdManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdManager::Update() {
    // Unscaled time keeps the capping rules independent of the game's time scale. Frames that pass
    // while _isPause is set do not count towards any gap.
    if (!_isPause) _timer += Time::unscaledDeltaTime();
}

void AdManager::OnApplicationPause(bool paused) {
    if (!_isPublished) return;
    OnAppStateChanged(!paused);
    Log::Info("Application is Pause: " + std::string(paused ? "True" : "False") + " " + std::to_string(_timer));
    // A pause that comes before the resume's delayed steps ran cancels them: the clock
    // stays frozen and no app-open ad is shown while in the background.
    _resumeSteps.Cancel();
    if (paused) {
        _isPause = true;
        _ingameNoAdStopwatch.Stop();
        return;
    }
    // Linking to the destroy token lets both delayed steps, which capture this, be cancelled by a
    // new pause or by the end of the component.
    _resumeSteps = CancellationTokenSource::CreateLinked(GetCancellationTokenOnDestroy());
    auto token = _resumeSteps.Token();
    // The clock restarts after 0.5 seconds but the app-open attempt comes at 0.25, so that attempt
    // still sees the time at which the app was left. If an interstitial was requested at 50.0 and
    // the app paused at 50.4, ShowAoa finds a gap of 0.4, less than 1.2, and shows nothing.
    ActionUtility::StartActionDelay([this] { _isPause = false; }, 0.5f, token);
    ActionUtility::StartActionDelay([this] { ShowAoa(); }, 0.25f, token);
    _ingameNoAdStopwatch.Start();
}

void AdManager::OnAppStateChanged(bool foreground) {
    Log::Info(std::string("App State Change: ") + (foreground ? "Foreground" : "Background"));
    if (!foreground) {
        // A second background notice finds the watch stopped and at zero, so it skips the load and
        // save.
        bool wasRunning = _timeWatch.IsRunning() || _timeWatch.ElapsedSeconds() > 0;
        _ingameStopWatch.Stop();
        _timeWatch.Stop();
        if (wasRunning) {
            auto& save = SaveFileStore::Default();
            // The store counts minutes while the watch counts seconds: 4.0 stored plus 90 seconds
            // gives 5.5.
            save.Save("TimePlay", save.Load<double>("TimePlay", 0.0) + _timeWatch.ElapsedSeconds() / 60.0);
        }
        // The time is now in the store, so the watch must return to zero or the next save would
        // add it twice.
        _timeWatch.Reset();
    } else {
        _ingameStopWatch.Start();
        _timeWatch.Start();
    }
}

// The destroy token ties queued actions to this component, because they capture this.
void AdManager::PostToMain(std::function<void()> action) {
    auto token = GetCancellationTokenOnDestroy();
    ActionUtility::StartActionOnMainThread(std::move(action), token, true);
}

void AdManager::TrackAttribution(const std::string& eventName) {
    if (AppsFlyerManager::Instance) AppsFlyerManager::Instance->TrackCustomEvent(eventName);
}

void AdManager::DisplayLoading(bool display) {
    if (_utilityCanvas) _utilityCanvas->DisplayAdLoadingPopup(display);
}

void AdManager::Init() {
    // Only the first call goes through; another would replace the adapters and their subscriptions
    // while ads may be in progress.
    if (!_canCallInit) return;
    _canCallInit = false;
    if (AppsFlyerManager::Instance) AppsFlyerManager::Instance->Init();
    auto main = std::make_unique<AdServices::ApplovinService::ApplovinControllerCorvane>(
        _applovinConfig, _firebaseService, nullptr, Game::GDPRScript::HasUserConsent);
    // Both pointers refer to one object. The app-open view is taken before the move empties main,
    // and it is valid only as long as _mainAdMediation keeps that adapter.
    _aoaProvider = main.get();
    _mainAdMediation = std::move(main);
    _backfillMediation = std::make_unique<AdServices::AdmobService::AdmobControllerCorvane>(_admobConfig, _firebaseService);

    // A banner tap counts as a full-screen ad. Since the ad clock is frozen in the background, the
    // gap still holds when the player returns, and no app-open ad greets them.
    _backfillMediation->OnBannerClicked += [this] { _lastTimeShowFullScreenAd = _timer; };
    _backfillMediation->OnAdServiceInitializeFinished += [] {};
    _backfillMediation->Init();
    _backfillMediation->onFinishCollapBannerCycle += [this] { PostToMain([this] { OnFinishCollapBannerCycle(); }); };

    // The handlers go on before the main adapter's Init, so a ready signal or load event raised
    // during Init finds them attached.
    _mainAdMediation->OnAdServiceInitializeFinished += [this] { PostToMain([this] { OnMainReady(); }); };
    SubscribeMainAdapter();
    _mainAdMediation->Init();
}

void AdManager::OnMainReady() {
    IsInit = true;
    _mainAdMediation->LoadReward();
    _mainAdMediation->LoadInterstitial();
    _mainAdMediation->LoadBanner();
    // Hiding right after the load keeps the banner out of sight until a show method asks for it.
    _mainAdMediation->HideBanner();
    if (_aoaProvider) _aoaProvider->LoadAOA();
}

void AdManager::SubscribeMainAdapter() {
    auto& m = *_mainAdMediation;
    m.OnInterLoadRequest += [this] { LogInterEvent("fullads_request", true); };
    m.OnInterLoadedSuccess += [this] {
        LogInterEvent("fullads_request_success", true);
        TrackAttribution("af_inter_successfullyloaded");
    };
    m.OnInterLoadedFail += [this] { LogInterEvent("fullads_request_failed", true); };
    m.OnInterAdDisplay += [this] {
        TrackAttribution("af_inter_displayed");
        LogInterEvent("fullads_show");
        PostToMain([this] {
            DisplayLoading(false);
            auto& prefs = PrefsStore::Default();
            // The flag is stored before the event is raised, so a listener that asks
            // FirstShowInter() already gets true. Later displays find 1 and skip the event, even
            // in another session.
            if (prefs.GetInt("FirstShowInter", 0) != 1) {
                prefs.SetInt("FirstShowInter", 1);
                onFirstShowInter.Invoke();
            }
            onInterDisplayed.Invoke();
        });
    };
    m.OnInterAdDisplayFail += [this] {
        LogInterEvent("fullads_show_failed");
        PostToMain([this] {
            DisplayLoading(false);
            // A failed display still runs the success continuation, because the game flow waiting
            // behind the ad must go on. The exchange empties the slot before the call, so the
            // callback may request another ad and store a new continuation without it being wiped
            // afterwards.
            if (auto cb = std::exchange(_interSuccessCallback, nullptr)) cb();
        });
    };
    m.OnInterAdClose += [this] {
        LogInterEvent("fullads_finish");
        PostToMain([this] {
            DisplayLoading(false);
            if (auto cb = std::exchange(_interSuccessCallback, nullptr)) cb();
            // The total counts closed ads, not displayed ones, and is raised after the
            // continuation has run. A continuation that reads TotalInters() therefore sees the
            // count without this ad.
            int total = TotalInters() + 1;
            PrefsStore::Default().SetInt("TotalInters", total);
            Local::LocalFirebase::Instance().SetUserProperty("total_watched_inter_ads", std::to_string(total));
        });
    };
    m.OnInterClicked += [this] { LogInterEvent("fullads_click", true); };
    m.OnRewardLoadedSuccess += [this] { TrackAttribution("af_rewarded_successfullyloaded"); };
    m.OnRewardAdDisplay += [this] {
        TrackAttribution("af_rewarded_displayed");
        LogRewardEvent("videoads_show");
        PostToMain([this] { DisplayLoading(false); });
    };
    m.OnRewardAdDisplayFail += [this] {
        LogRewardEvent("videoads_show_failed");
        PostToMain([this] {
            DisplayLoading(false);
            // Unlike an interstitial, a rewarded ad that fails to display runs the fail callback,
            // since no reward was earned.
            if (auto cb = std::exchange(_rewardFailCallback, nullptr)) cb();
        });
    };
    // The reward is granted on this event and not on close. The close handler only hides the popup
    // and raises the count, so it grants nothing by itself.
    m.OnRewardReceive += [this] {
        LogRewardEvent("videoads_finish");
        PostToMain([this] {
            DisplayLoading(false);
            if (auto cb = std::exchange(_rewardSuccessCallback, nullptr)) cb();
        });
    };
    m.OnRewardAdClose += [this] {
        PostToMain([this] {
            DisplayLoading(false);
            int total = TotalRewards() + 1;
            PrefsStore::Default().SetInt("TotalRewards", total);
            Local::LocalFirebase::Instance().SetUserProperty("total_watched_reward_ads", std::to_string(total));
        });
    };
    m.OnRewardClicked += [this] { LogRewardEvent("videoads_click"); };
    m.OnBannerClicked += [this] { _lastTimeShowFullScreenAd = _timer; };
    m.OnAdPaid += [this](Core::AdValue v) { OnAdPaidEvent(std::move(v)); };
    m.OnAdNonDeterminePaid += [this](Core::AdValueNonDetermine v) { OnAdNonDeterminePaidEvent(v); };
}

bool AdManager::ShowInterstitial(std::function<void()> successCallback, std::function<void()> failCallback,
                                 const std::string& placement, bool ignoreCapping) {
    // The stored callbacks belong to the ad on screen; a request that is not shown runs
    // its own continuation and leaves them alone, so each continuation runs exactly once.
    _interPlacement = placement;
    // Sent for every request, before any rule is checked, so refused requests are included.
    TrackAttribution("af_inter_logicgame");
    const auto& rc = _remoteConfig ? *_remoteConfig : Defaults();
    // ignoreCapping lifts only the interstitial capping; the block flag and the short full-screen
    // gap still apply. With a capping time of 30 and the last interstitial at 100, a request at
    // 125 is refused and one at 130 passes. A refused request runs the success callback at once so
    // the caller carries on.
    if (isBlockInter || !PassesFullScreenGap() ||
        (!ignoreCapping && _timer - _lastTimeShowInterAd < rc.inter_ad_capping_time)) {
        if (successCallback) successCallback();
        return false;
    }
    LogInterEvent("inters_passed_capping_time");
    if (_mainAdMediation && _mainAdMediation->IsInterstitialReady()) {
        LogInterEvent("fullads_show_ready");
        // A continuation still pending from an earlier ad would otherwise be lost.
        if (auto previous = std::exchange(_interSuccessCallback, nullptr)) previous();
        _interSuccessCallback = std::move(successCallback);
        _interFailCallback = std::move(failCallback);
        // Both marks are set at the request, before the adapter is called. A display that fails
        // afterwards does not put them back, so it uses up the capping time too.
        _lastTimeShowFullScreenAd = _timer;
        _lastTimeShowInterAd = _timer;
        if (_showLoadingAdPopup) DisplayLoading(true);
        _mainAdMediation->ShowInterstitial();
        return true;
    }
    LogInterEvent("fullads_show_notready");
    // The marks are left untouched here, so the next request may try again without waiting for the
    // capping time.
    if (_mainAdMediation) _mainAdMediation->ScheduleReloadInterstitial();
    if (successCallback) successCallback();
    Log::Info("Inters call show but not ready");
    return false;
}

void AdManager::ShowReward(std::function<void()> successCallback, std::function<void()> failCallback,
                           const std::string& placement, const std::string& reward) {
    _rewardPlacement = placement;
    _reward = reward;
    // Inside the gap nothing at all happens: no callback, no toast, no event. No caller
    // waits on the fail callback (a rewarded offer stays on screen to be tapped again).
    if (!PassesFullScreenGap()) return;
    TrackAttribution("af_rewarded_logicgame");
    if (_mainAdMediation && _mainAdMediation->IsRewardReady()) {
        _rewardSuccessCallback = std::move(successCallback);
        _rewardFailCallback = std::move(failCallback);
        // Only the full-screen mark moves: after a rewarded ad an interstitial must respect the
        // short gap, but its own capping time does not start again.
        _lastTimeShowFullScreenAd = _timer;
        if (_showLoadingAdPopup) DisplayLoading(true);
        LogRewardEvent("videoads_show_ready");
        _mainAdMediation->ShowReward();
        return;
    }
    // Neither callback runs on this path. The player gets the notice, if it is enabled and a
    // canvas exists.
    LogRewardEvent("videoads_show_notready");
    if (_notifyIfNoRewardReady && _utilityCanvas) _utilityCanvas->NotifyAdNotReady();
}

void AdManager::ShowAoa() {
    const auto& rc = _remoteConfig ? *_remoteConfig : Defaults();
    // Every condition must hold, and a refusal is silent. Marking the full-screen time below also
    // holds back interstitials and rewarded ads for the length of the gap.
    if (!_aoaProvider || !rc.open_ad_on || !PassesFullScreenGap() || !IsAoaPassedCappingTime() ||
        !_aoaProvider->IsAOAReady())
        return;
    _lastTimeShowAoa = _timer;
    _lastTimeShowFullScreenAd = _timer;
    _aoaProvider->ShowAOA();
}

bool AdManager::IsAoaReady() { return _aoaProvider && _aoaProvider->IsAOAReady(); }
bool AdManager::IsAoaPassedCappingTime() const {
    const auto& rc = _remoteConfig ? *_remoteConfig : Defaults();
    return _timer - _lastTimeShowAoa >= rc.open_ad_capping_time;
}
bool AdManager::IsInterstitialReady() { return _mainAdMediation && _mainAdMediation->IsInterstitialReady(); }
bool AdManager::IsRewardReady() { return _mainAdMediation && _mainAdMediation->IsRewardReady(); }
// Answers for the capping time alone. ShowInterstitial also checks isBlockInter, the full-screen
// gap and readiness, so true here does not promise an ad.
bool AdManager::IsInterstitialPassCapping() const {
    const auto& rc = _remoteConfig ? *_remoteConfig : Defaults();
    return _timer - _lastTimeShowInterAd >= rc.inter_ad_capping_time;
}

// Load events can arrive before the game has named a placement. They are then filed under
// FirstLoad, which stays until ShowInterstitial sets a real one.
void AdManager::LogInterEvent(const std::string& eventName, bool firstLoad) {
    if (firstLoad && _interPlacement.empty()) _interPlacement = "FirstLoad";
    LogAdEvent(eventName, _interPlacement, nullptr);
}

void AdManager::LogRewardEvent(const std::string& eventName) { LogAdEvent(eventName, _rewardPlacement, &_reward); }

// A null reward leaves the parameter out, as for interstitials, while an empty one sends it
// without a value. An empty placement is likewise sent without a value.
void AdManager::LogAdEvent(const std::string& eventName, const std::string& placement, const std::string* reward) {
    if (!_firebaseService) return;
    auto& prefs = PrefsStore::Default();
    const std::string key = eventName + "_count";
    // The count is kept per event name across sessions and starts at 1: the first event sends 1
    // and stores 2, the next sends 2.
    int count = prefs.GetInt(key, 1);
    EventParameters params{
        {"connection", Core::ConnectionState()},
        {"location", placement.empty() ? EventParameter::Value() : EventParameter::Value(placement)},
        {"accumulated_count", std::to_string(count)},
        {"mediation", "applovin"}};
    if (reward) params.emplace_back("reward", reward->empty() ? EventParameter::Value() : EventParameter::Value(*reward));
    _firebaseService->LogEvent(eventName, params);
    prefs.SetInt(key, count + 1);
    if (eventName == "fullads_show") _firebaseService->LogEventFTUEAndAppslfyer("fullads_show_1", params);
}

void AdManager::OnAdPaidEvent(Core::AdValue adValue) {
    // The value is taken as a copy because the placement is filled in here from the last request.
    // Other ad types keep whatever the adapter supplied.
    if (adValue.adType == Core::AdType::reward) adValue.placement = _rewardPlacement;
    else if (adValue.adType == Core::AdType::interstitial) adValue.placement = _interPlacement;
    if (_firebaseService) _firebaseService->LogAdPaidEvent(adValue);
    if (AppsFlyerManager::Instance) AppsFlyerManager::Instance->TrackAdEvent(adValue);
}

void AdManager::OnAdNonDeterminePaidEvent(const Core::AdValueNonDetermine& adValue) {
    // Passed on as received; no placement is filled in, unlike for the paid event.
    if (_firebaseService) _firebaseService->LogAdNonDeterminePaidEvent(adValue);
    if (AppsFlyerManager::Instance) AppsFlyerManager::Instance->TrackAdNonDetermineEvent(adValue);
}

// Checks once per 60 seconds of game time and passes at most one milestone each time, so a player
// far ahead catches up one per minute. With index 2 the target is 5 minutes: 4.2 saved plus 60
// seconds on the watch makes 5.2, which logs FTUE_user_playtime_5m and moves the index to 3. The
// loop has no exit of its own and relies on the token.
Task<void> AdManager::CheckFTUETimeplay(CancellationToken token) {
    while (true) {
        co_await Delay(60.f, TimeKind::Game, token);
        auto& prefs = PrefsStore::Default();
        auto& save = SaveFileStore::Default();
        int index = prefs.GetInt("TimePlayMileStone", 0);
        float m = Milestone(index);
        double total = save.Load<double>("TimePlay", 0.0) + _timeWatch.ElapsedSeconds() / 60.0;
        if (total < m) continue;
        // The watched time moves into the store and the watch begins again from zero, so neither
        // the next check nor a pause counts it twice.
        _timeWatch.Stop();
        save.Save("TimePlay", total);
        _timeWatch.Restart();
        if (_firebaseService)
            _firebaseService->LogEventFTUEAndAppslfyer("FTUE_user_playtime_" + std::to_string(static_cast<int>(m)) + "m");
        prefs.SetInt("TimePlayMileStone", index + 1);
    }
}

void AdManager::ShowMaxBanner() {
    if (_mainAdMediation) _mainAdMediation->ShowBanner();
}

void AdManager::LoadAndShowCollapsibleBanner() {
    const auto& rc = _remoteConfig ? *_remoteConfig : Defaults();
    // A cycle already in progress refuses a new one, so the banner on screen is not torn down by
    // repeated calls.
    if (!rc.banner_collap_on || !_isCompleteCollapBannerCycle) return;
    if (_backfillMediation) {
        _backfillMediation->DestroyBanner();
        _backfillMediation->LoadBanner(true);
        _backfillMediation->ShowBanner();
    }
    // The main banner is hidden while the other adapter's banner has its turn, so the two are not
    // shown together.
    if (_mainAdMediation) _mainAdMediation->HideBanner();
    // An earlier timeout must be stopped first, or it would end the new cycle too soon. The new
    // one brings the main banner back if no finish event arrives.
    _checkBannerCycleTimeout.Stop();
    _checkBannerCycleTimeout = StartRoutine([this](CancellationToken t) { return CheckBannerCycleTimeout(t); });
    _isCompleteCollapBannerCycle = false;
}

Task<void> AdManager::CheckBannerCycleTimeout(CancellationToken token) {
    const auto& rc = _remoteConfig ? *_remoteConfig : Defaults();
    co_await Delay(rc.banner_collapsible_load_timeout, TimeKind::Game, token);
    CompleteCollapCycle();
}

// Shared end of a cycle, reached from the timeout or the finish event. It hands the banner back to
// the main adapter and allows the next cycle.
void AdManager::CompleteCollapCycle() {
    _isCompleteCollapBannerCycle = true;
    if (_backfillMediation) _backfillMediation->DestroyBanner();
    if (_mainAdMediation) _mainAdMediation->ShowBanner();
}

void AdManager::OnFinishCollapBannerCycle() {
    // The timeout is stopped so that it cannot complete the cycle during the two-second delay.
    // Until the delay ends the flag stays false, and a new collapsible banner is still refused.
    _checkBannerCycleTimeout.Stop();
    ActionUtility::StartActionDelay([this] { CompleteCollapCycle(); }, 2.f, GetCancellationTokenOnDestroy());
}

void AdManager::ShowBanner() {
    // Follows the cycle flag, so a caller can hide and show the banner without knowing which
    // adapter owns it.
    if (_isCompleteCollapBannerCycle) {
        if (_mainAdMediation) _mainAdMediation->ShowBanner();
    } else if (_backfillMediation) {
        _backfillMediation->ShowBanner();
    }
}

void AdManager::HideBanner() {
    // Hides both without touching the cycle flag, so a later ShowBanner in the same cycle goes to
    // the same adapter.
    if (_backfillMediation) _backfillMediation->HideBanner();
    if (_mainAdMediation) _mainAdMediation->HideBanner();
}

void AdManager::DestroyBanner() {
    // Marks the cycle as over, which sends the next ShowBanner to the main adapter and lets a new
    // collapsible banner be requested.
    _isCompleteCollapBannerCycle = true;
    if (_backfillMediation) _backfillMediation->DestroyBanner();
    if (_mainAdMediation) {
        _mainAdMediation->HideBanner();
        _mainAdMediation->DestroyBanner();
    }
}

// These ads come from the backfill adapter alone. Before Init the calls do nothing and IsMrecReady
// answers false.
void AdManager::ShowMrec() {
    if (_backfillMediation) _backfillMediation->ShowMrec();
}
void AdManager::HideMrec() {
    if (_backfillMediation) _backfillMediation->HideMrec();
}
bool AdManager::IsMrecReady() { return _backfillMediation && _backfillMediation->IsMrecReady(); }
void AdManager::UpdateMrecPosition(Vector2 dpPos) {
    if (_backfillMediation) _backfillMediation->SetMrecPosition(dpPos);
}

}  // namespace CorvaneSDK::Ads::Runtime
