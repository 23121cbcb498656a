#pragma once
// Stand-in for an ad mediation SDK (one instance plays AppLovin MAX, another AdMob). Every
// ad unit has a scriptable outcome: fill or no fill per load, display or display failure
// per show, latency in real seconds, revenue and network name; callbacks arrive on the
// main thread or on a worker thread. Shown full-screen ads stay open until the view (or a
// test) closes them; banners are strips shown, hidden and destroyed by id.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "sdk/local/AdViews.h"
#include "sdk/local/LocalServices.h"

namespace CorvaneSDK::Local {

enum class LoadOutcome { Fill, NoFill };
enum class ShowOutcome { Display, DisplayFail };

struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    double revenue = 0;          // per impression, in currency units
    std::string responseInfo;    // free text of the load
};

struct AdError {
    int code = 0;
    std::string message;
};

// Callbacks of one ad unit; empty ones are skipped.
struct AdUnitListener {
    std::function<void(const AdInfo&)> loaded;
    std::function<void(const AdError&)> loadFailed;
    std::function<void(const AdInfo&)> displayed;
    std::function<void(const AdError&)> displayFailed;
    std::function<void(const AdInfo&)> clicked;
    std::function<void(const AdInfo&)> hidden;
    std::function<void(const AdInfo&)> revenuePaid;
    std::function<void(const AdInfo&)> rewardReceived;
    std::function<void(const AdInfo&)> impression;
    std::function<void(const AdInfo&)> expanded;   // full-screen content opened
    std::function<void(const AdInfo&)> collapsed;  // full-screen content closed
};

struct AdUnitScript {
    std::deque<LoadOutcome> loads;  // consumed one per load; then `loadFallback`
    LoadOutcome loadFallback = LoadOutcome::Fill;
    std::deque<ShowOutcome> shows;
    ShowOutcome showFallback = ShowOutcome::Display;
    float latency = 0;              // real seconds before a load answers
    double revenue = 0.0125;
    std::string networkName = "local_network";
    float countdownSeconds = 5;     // of the full-screen panel
    bool paysOnDisplay = true;      // full-screen ads report revenue when displayed
};

class AdNetwork {
public:
    explicit AdNetwork(std::string name);
    ~AdNetwork();
    const std::string& name() const { return _name; }

    // SDK side.
    void Initialize(std::function<void()> onInitialized);
    bool IsInitialized() const { return _initialized; }
    void SetUserId(const std::string& id) { _userId = id; }
    void SetSdkKey(const std::string& key) { _sdkKey = key; }
    void SetHasUserConsent(bool consent) { _hasUserConsent = consent; _consentSet = true; }
    void SetListener(const std::string& adUnitId, AdUnitListener listener);
    void Load(const std::string& adUnitId, AdKind kind, std::map<std::string, std::string> extras = {});
    bool IsReady(const std::string& adUnitId) const;
    void Show(const std::string& adUnitId);
    void CreateBanner(const std::string& adUnitId, bool top);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void DestroyBanner(const std::string& adUnitId);

    // Driving (tests and views).
    AdUnitScript& Script(const std::string& adUnitId) { return _units[adUnitId].script; }
    void SetDelivery(Delivery d) { _delivery = d; }
    void SetInitializes(bool initializes) { _initializes = initializes; }
    void SetFullScreenView(IFullScreenAdView* view) { _fullScreenView = view; }
    void SetBannerView(IBannerView* view) { _bannerView = view; }
    IFullScreenAdView* fullScreenView() const { return _fullScreenView; }
    IBannerView* bannerView() const { return _bannerView; }
    // Headless program: an open full-screen ad closes itself, watched, after its countdown.
    void SetAutoCloseWithoutView(bool autoClose) { _autoClose = autoClose; }
    // Closes the open full-screen ad of this unit (a rewarded one pays when watched).
    void Close(const std::string& adUnitId, bool watchedToEnd = true);
    void Click(const std::string& adUnitId);
    void Expand(const std::string& adUnitId);
    void Collapse(const std::string& adUnitId);
    void ReportImpression(const std::string& adUnitId);
    void ReportPaid(const std::string& adUnitId);

    // Inspection.
    int LoadCount(const std::string& adUnitId) const;
    int ShowCount(const std::string& adUnitId) const;
    bool IsOpen(const std::string& adUnitId) const;
    bool BannerExists(const std::string& adUnitId) const;
    bool BannerVisible(const std::string& adUnitId) const;
    std::map<std::string, std::string> LastExtras(const std::string& adUnitId) const;
    const std::string& userId() const { return _userId; }
    const std::string& sdkKey() const { return _sdkKey; }
    bool hasUserConsent() const { return _hasUserConsent; }
    bool consentSet() const { return _consentSet; }
    bool PendingLoad(const std::string& adUnitId) const;

    // The two program-wide instances.
    static AdNetwork& Max();
    static AdNetwork& Admob();
    static void ResetAll();

private:
    struct Unit {
        AdUnitScript script;
        AdUnitListener listener;
        AdKind kind = AdKind::Interstitial;
        bool loaded = false, loading = false, open = false;
        bool bannerExists = false, bannerVisible = false, bannerTop = false;
        int loads = 0, shows = 0;
        std::map<std::string, std::string> extras;
    };
    AdInfo InfoOf(const std::string& id, const Unit& u) const;
    void Finish(const std::string& adUnitId, bool watchedToEnd);
    void Emit(const std::function<void()>& f) const { Deliver(_delivery, f); }

    std::string _name;
    std::map<std::string, Unit> _units;
    Delivery _delivery = Delivery::MainThread;
    bool _initialized = false, _initializes = true;
    std::string _userId, _sdkKey;
    bool _hasUserConsent = false, _consentSet = false;
    IFullScreenAdView* _fullScreenView = nullptr;
    IBannerView* _bannerView = nullptr;
    bool _autoClose = false;
    std::shared_ptr<bool> _alive;
};

}  // namespace CorvaneSDK::Local
