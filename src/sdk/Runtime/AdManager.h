/*
 * Shares one ad clock between all requests: each compares _timer with the mark of the last ad, and
 * the Mark and Shift methods let other code move those marks. Settings enter through the
 * constructor, and Awake looks up whatever components they leave null. The object owns both
 * adapters through unique pointers, while the analytics, canvas, app-open and configuration
 * pointers are borrowed. Adapter pointers are null until Init has run, and the methods that use
 * them check for that.
 */
#pragma once
// The one entry point through which the game asks for ads (AdManager::Instance): start-up
// of analytics and of the two mediation adapters, the ad clock on which every capping
// rule runs (real time, frozen while paused), interstitial, rewarded and app-open ads,
// the normal and collapsible banners, the play-time stopwatches and milestones, and the
// analytics event of every step of a full-screen ad.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "sdk/Core/AdService.h"
#include "sdk/Core/FirebaseService.h"
#include "sdk/Runtime/AdServices/AdConfigs.h"
#include "sdk/Runtime/FirebaseServices/RemoteConfig.h"

namespace CorvaneSDK::Ads::Runtime {

class AnalyticController;
class UtilityCanvas;
namespace AdServices::AdmobService {
class AdmobControllerCorvane;
}

// A stopwatch on real time.
class Stopwatch {
public:
    // Continues from the time already accumulated; Restart is the call that begins again from
    // zero.
    void Start();
    void Stop();
    void Reset();
    void Restart() { Reset(); Start(); }
    bool IsRunning() const { return _running; }
    double ElapsedSeconds() const;
    // The fraction is cut off, not rounded: 1.2345 seconds gives 1234.
    int64_t ElapsedMilliseconds() const { return static_cast<int64_t>(ElapsedSeconds() * 1000.0); }

private:
    // _startedAt has meaning only while _running is true; _accumulated holds the finished spans.
    double _accumulated = 0, _startedAt = 0;
    bool _running = false;
};

class AdManager : public Tessark::Engine::Component {
public:
    struct Settings {
        AdServices::ApplovinConfig applovinConfig;
        std::optional<AdServices::AdmobConfig> admobConfig;
        AnalyticController* analyticController = nullptr;  // default: the one on this object
        UtilityCanvas* utilityCanvas = nullptr;            // default: the one on this object
        bool showLoadingAdPopup = true;
        bool notifyIfNoRewardReady = true;
    };
    // Settings from content/config/ (applovin.json, admob.json).
    static Settings LoadSettings();

    AdManager();
    explicit AdManager(Settings settings);
    // Defined in the source file, where AdmobControllerCorvane is a complete type. The unique
    // pointer to it could not be destroyed from this header, which only declares the class.
    ~AdManager() override;

    static inline AdManager* Instance = nullptr;

    void Init();
    // True means the ad was handed to the adapter and successCallback will wait for its close or
    // display failure. False means no ad was started and successCallback has already run.
    bool ShowInterstitial(std::function<void()> successCallback, std::function<void()> failCallback,
                          const std::string& placement, bool ignoreCapping = false);
    // successCallback runs when the adapter reports the reward, failCallback when the display
    // fails. There is no return value, so a caller must not count on either being run.
    void ShowReward(std::function<void()> successCallback, std::function<void()> failCallback,
                    const std::string& placement, const std::string& reward);
    void ShowAoa();
    bool IsAoaReady();
    bool IsAoaPassedCappingTime() const;
    bool IsInterstitialReady();
    bool IsRewardReady();
    bool IsInterstitialPassCapping() const;
    // Positive seconds lengthen the wait and negative ones shorten it. With the mark at 100 and a
    // capping time of 30, a shift of 10 moves the next allowed time from 130 to 140.
    void ShiftLastShowInterCapping(float seconds) { _lastTimeShowInterAd += seconds; }
    // Holds back interstitial, rewarded and app-open ads for the next FullScreenGap, just as if an
    // ad had been shown now.
    void MarkLastTimeShowFullScreenAds() { _lastTimeShowFullScreenAd = _timer; }
    void MarkLastTimeShowAOA() { _lastTimeShowAoa = _timer; }

    // Banners.
    void ShowMaxBanner();
    void LoadAndShowCollapsibleBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowMrec();
    void HideMrec();
    bool IsMrecReady();
    void UpdateMrecPosition(Tessark::Engine::Vector2 dpPos);

    // Play time.
    double IngameTimeElapsed() const { return _ingameStopWatch.ElapsedSeconds(); }
    double IngameNoAdTimeElapsed() const { return _ingameNoAdStopwatch.ElapsedSeconds(); }
    int64_t IngameTimeElapsedMillisecond() const { return _ingameStopWatch.ElapsedMilliseconds(); }
    int64_t IngameNoAdTimeElapsedMillisecond() const { return _ingameNoAdStopwatch.ElapsedMilliseconds(); }
    static int TotalInters();
    static int TotalRewards();
    static bool FirstShowInter();
    // Google Mobile Ads' foreground/background notification (the stand-in follows the
    // engine's pause notification).
    void OnAppStateChanged(bool foreground);
    void OnAdPaidEvent(Core::AdValue adValue);
    void OnAdNonDeterminePaidEvent(const Core::AdValueNonDetermine& adValue);

    // Consulted by ShowInterstitial only; rewarded and app-open ads are not affected.
    bool isBlockInter = false;
    // Becomes true when the main adapter has reported that it is ready, which can be later than
    // the return of Init.
    bool IsInit = false;
    Core::Event<> onInterDisplayed;
    // On the very first interstitial this is raised just before onInterDisplayed.
    Core::Event<> onFirstShowInter;

    // Inspection.
    float timer() const { return _timer; }
    bool isPause() const { return _isPause; }
    bool isCompleteCollapBannerCycle() const { return _isCompleteCollapBannerCycle; }
    const std::string& interPlacement() const { return _interPlacement; }
    // A borrowed pointer, null before Init; the manager keeps ownership.
    Core::AdService* mainAdMediation() const { return _mainAdMediation.get(); }
    AdServices::AdmobService::AdmobControllerCorvane* backfillMediation() const { return _backfillMediation.get(); }
    Core::FirebaseService* firebaseService() const { return _firebaseService; }
    // Measured in seconds of the ad clock. After an ad at 10.0 a request at 11.0 is refused and
    // one at 11.3 passes.
    static constexpr float FullScreenGap = 1.2f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    bool PassesFullScreenGap() const { return _timer - _lastTimeShowFullScreenAd >= FullScreenGap; }
    void ReadRemoteConfig();
    void OnMainReady();
    void SubscribeMainAdapter();
    void PostToMain(std::function<void()> action);
    void LogInterEvent(const std::string& eventName, bool firstLoad = false);
    void LogRewardEvent(const std::string& eventName);
    void LogAdEvent(const std::string& eventName, const std::string& placement, const std::string* reward);
    void TrackAttribution(const std::string& eventName);
    void DisplayLoading(bool display);
    void CompleteCollapCycle();
    void OnFinishCollapBannerCycle();
    Tessark::Engine::Task<void> CheckFTUETimeplay(Tessark::Engine::CancellationToken token);
    Tessark::Engine::Task<void> CheckBannerCycleTimeout(Tessark::Engine::CancellationToken token);

    UtilityCanvas* _utilityCanvas = nullptr;
    bool _showLoadingAdPopup = true;
    bool _notifyIfNoRewardReady = true;
    AnalyticController* _analyticController = nullptr;
    AdServices::ApplovinConfig _applovinConfig;
    std::optional<AdServices::AdmobConfig> _admobConfig;
    std::unique_ptr<Core::AdService> _mainAdMediation;
    std::unique_ptr<AdServices::AdmobService::AdmobControllerCorvane> _backfillMediation;
    Core::IAOAProvider* _aoaProvider = nullptr;
    Core::FirebaseService* _firebaseService = nullptr;
    // Null until a record has been read, so readers must fall back to the defaults. The record
    // belongs to the service.
    FirebaseServices::RemoteConfig* _remoteConfig = nullptr;
    // _timeWatch holds only play time not yet saved and is reset at each save. _ingameStopWatch
    // stops in the background but keeps its total for the whole session.
    Stopwatch _ingameNoAdStopwatch, _ingameStopWatch, _timeWatch;
    float _timer = 0;
    // The marks start at -100 so that the first ad need not wait: at time 0 the difference is
    // already 100, enough for the gap and for any capping time up to 100 seconds.
    float _lastTimeShowFullScreenAd = -100;
    float _lastTimeShowInterAd = -100;
    float _lastTimeShowAoa = -100;
    // Set by the latest request and read by the events that follow, since the adapter's events
    // carry no placement.
    std::string _interPlacement;
    std::string _rewardPlacement, _reward;
    std::function<void()> _interSuccessCallback, _rewardSuccessCallback, _interFailCallback, _rewardFailCallback;
    // Cleared by the first Init and not set again.
    bool _canCallInit = true;
    bool _isPause = false;
    // True while the main adapter owns the banner, false from the request for a collapsible banner
    // until its cycle ends.
    bool _isCompleteCollapBannerCycle = true;
    Tessark::Engine::RoutineHandle _checkBannerCycleTimeout;
    Tessark::Engine::CancellationTokenSource _resumeSteps;  // the delayed steps of the last resume
    // Stays false on a duplicate that is about to be destroyed.
    bool _isPublished = false;
};

}  // namespace CorvaneSDK::Ads::Runtime
