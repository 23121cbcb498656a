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
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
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
    // Share of the fallback loads that fill and of the fallback shows that fail, spread
    // evenly over the attempts (0.5: every second one), so a run is repeatable.
    double fillRate = 1;
    double displayFailureRate = 0;
    float latency = 0;              // real seconds before a load answers
    double revenue = 0.0125;
    std::string networkName = "local_network";
    float countdownSeconds = 5;     // of the full-screen panel
    bool paysOnDisplay = true;      // full-screen ads report revenue when displayed
    // Banners: real seconds after a loaded banner is first on screen until the network
    // reports an impression and a paid impression; none when unset.
    std::optional<float> impressionAfter, paidAfter;
    // Collapsible banners (loaded with the "collapsible" extra): a simulated tap expands
    // the banner, and a later one collapses it, these real seconds after it is on screen.
    std::optional<float> expandAfter, collapseAfter;
};

// Per-format behaviour of a network from content/config/local_ad_networks.json: the
// object under the network's key ("max", "admob") holds one object per format
// ("interstitial", "rewarded", "banner", "mrec", "app_open"). Missing values keep the
// script defaults above (every load fills at once, every show displays, no reports).
AdUnitScript ProfileFromSettings(const nlohmann::json& format, const std::string& where);

class AdNetwork {
public:
    // settingsKey: this network's object in the settings; empty for no profiles.
    explicit AdNetwork(std::string name, std::string settingsKey = "");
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
    // A banner (or MREC) view at the top or bottom edge, or at a custom position in
    // density-independent points.
    void CreateBanner(const std::string& adUnitId, bool top,
                      std::optional<Tessark::Engine::Vector2> position = std::nullopt);
    void MoveBanner(const std::string& adUnitId, Tessark::Engine::Vector2 position);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void DestroyBanner(const std::string& adUnitId);

    // Driving (tests and views).
    // A test's own script of the unit; the format profile is then not applied.
    AdUnitScript& Script(const std::string& adUnitId) {
        Unit& u = _units[adUnitId];
        u.scripted = true;
        return u.script;
    }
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
    bool BannerTop(const std::string& adUnitId) const;
    std::optional<Tessark::Engine::Vector2> BannerPosition(const std::string& adUnitId) const;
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
    // Settings the instances made after this call use instead of the settings file; an
    // empty object gives plain stand-ins, nullopt goes back to the file.
    static void UseSettings(std::optional<nlohmann::json> settings);
    // The adapters behind this network and whether each is ready, as its start-up reports.
    const std::map<std::string, bool>& adapterStatus() const { return _adapterStatus; }
    void SetAdapterStatus(std::map<std::string, bool> status) { _adapterStatus = std::move(status); }

private:
    struct Unit {
        AdUnitScript script;
        AdUnitListener listener;
        AdKind kind = AdKind::Interstitial;
        bool loaded = false, loading = false, open = false;
        bool bannerExists = false, bannerVisible = false, bannerTop = false;
        std::optional<Tessark::Engine::Vector2> bannerPosition;
        int loads = 0, shows = 0;
        int fallbackLoads = 0, fallbackShows = 0;
        int generation = 0;  // a new load or a destroy ends the reports of the last load
        bool scripted = false;
        std::map<std::string, std::string> extras;
    };
    void ApplyProfile(Unit& u, AdKind kind);
    void PlayBanner(const std::string& adUnitId, int generation);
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
    std::map<AdKind, AdUnitScript> _profiles;
    std::map<std::string, bool> _adapterStatus;
    std::shared_ptr<bool> _alive;
};

}  // namespace CorvaneSDK::Local
