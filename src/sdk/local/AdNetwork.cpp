/*
 * Plays an ad network locally: loads, shows, closes and banner reports change per-unit state and
 * end in listener callbacks. Load picks its outcome at once but reports it after the scripted
 * latency; Show uses up the loaded ad, and Finish ends the display. Queued outcomes come first,
 * then the unit's fallback and rates, which count attempts instead of drawing random numbers, so
 * runs repeat. Timed work holds a weak reference to _alive and stops once the network is gone.
 * Settings are read in the constructor, so an override must be set before a network is created.
 */
#include "sdk/local/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/tasks/Task.h"
#include "sdk/local/BannerLayout.h"

namespace CorvaneSDK::Local {
using namespace Tessark::Engine;

namespace {
// When set, it replaces the settings file for networks built afterwards; those already built keep
// their profiles.
std::optional<nlohmann::json> g_settingsOverride;

// Attempt n of a run at this rate succeeds when the running count of successes steps up,
// so a rate of 0.25 succeeds at the 4th, 8th, ... attempt.
bool Hits(double rate, int n) {
    rate = std::clamp(rate, 0.0, 1.0);
    // A rate of 0.4 hits at n = 2 (floor of 1.2 against floor of 0.8) and at n = 4 (floor of 2.0
    // against floor of 1.6), so two of the first five attempts succeed.
    return std::floor((n + 1) * rate) > std::floor(n * rate);
}

// An unknown name gives nullopt, which lets the constructor warn and skip the entry instead of
// assuming a kind.
std::optional<AdKind> KindOf(const std::string& format) {
    if (format == "interstitial") return AdKind::Interstitial;
    if (format == "rewarded") return AdKind::Rewarded;
    if (format == "banner") return AdKind::Banner;
    if (format == "mrec") return AdKind::Mrec;
    if (format == "app_open") return AdKind::AppOpen;
    return std::nullopt;
}

enum class BannerStep { Expand, Impression, Paid, Collapse };

// Waits for the banner to become visible, then runs the steps at their times in real seconds
// counted from that moment. The id is taken by value because the coroutine outlives the call that
// started it.
Task<void> PlayBannerSteps(AdNetwork* self, std::string id, std::weak_ptr<bool> alive, std::function<bool()> current,
                           std::vector<std::pair<float, BannerStep>> steps) {
    try {
        while (true) {
            // The order matters: current reads through the network, so alive has to be tested
            // first, and again after each wait.
            if (!alive.lock() || !current()) co_return;
            // Visibility only gates the start; hiding the banner later does not stop the steps.
            if (self->BannerVisible(id)) break;
            co_await NextFrame();
        }
        float at = 0;
        for (auto [time, step] : steps) {
            // Step times are absolute, so each wait covers only the gap since the previous step:
            // steps at 1 s and 3 s wait 1 s and then 2 s.
            co_await Delay(time - at, TimeKind::Real);
            at = time;
            if (!alive.lock() || !current()) co_return;
            switch (step) {
                case BannerStep::Expand: self->Expand(id); break;
                case BannerStep::Impression: self->ReportImpression(id); break;
                case BannerStep::Paid: self->ReportPaid(id); break;
                case BannerStep::Collapse: self->Collapse(id); break;
            }
        }
    } catch (const OperationCanceledException&) {
    }
}

Task<void> AfterRealSeconds(float seconds, std::weak_ptr<bool> alive, std::function<void()> then) {
    try {
        co_await Delay(seconds, TimeKind::Real);
    } catch (const OperationCanceledException&) {
        co_return;
    }
    // Tested after the wait, which is why the callbacks passed in may capture the network as a
    // bare pointer.
    if (alive.lock()) then();
}
}  // namespace

// Starts from the default script and overwrites only what the settings hold in usable form, so a
// bad entry costs no more than itself. The where text only names the place in log messages.
AdUnitScript ProfileFromSettings(const nlohmann::json& format, const std::string& where) {
    AdUnitScript p;
    if (!format.is_object()) {
        Log::Error("Ad network settings " + where + " is not an object; using the defaults");
        return p;
    }
    // A missing, null or non-numeric setting gives nullopt and leaves the default; a number
    // outside the limits is pulled to the nearer one, so a fill_rate of 1.5 becomes 1.
    auto number = [&](const char* key, double lo, double hi) -> std::optional<double> {
        if (!format.contains(key) || format[key].is_null()) return std::nullopt;
        if (!format[key].is_number()) {
            Log::Error("Ad network setting " + where + "." + key + " is not a number; ignored");
            return std::nullopt;
        }
        double v = format[key].get<double>();
        // The negated test also catches NaN, for which both comparisons are false. A value that is
        // not finite has no useful nearest limit and becomes lo.
        if (!(v >= lo && v <= hi)) {
            Log::Error("Ad network setting " + where + "." + key + " = " + std::to_string(v) + " is out of range; clamped");
            v = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
        }
        return v;
    };
    constexpr double kLongest = 3600;
    if (auto v = number("fill_rate", 0, 1)) p.fillRate = *v;
    if (auto v = number("display_failure_rate", 0, 1)) p.displayFailureRate = *v;
    if (auto v = number("load_latency_seconds", 0, kLongest)) p.latency = static_cast<float>(*v);
    if (auto v = number("revenue", 0, 1000)) p.revenue = *v;
    if (auto v = number("countdown_seconds", 0, kLongest)) p.countdownSeconds = static_cast<float>(*v);
    if (auto v = number("impression_after_seconds", 0, kLongest)) p.impressionAfter = static_cast<float>(*v);
    if (auto v = number("paid_after_seconds", 0, kLongest)) p.paidAfter = static_cast<float>(*v);
    if (auto v = number("tap_expand_after_seconds", 0, kLongest)) p.expandAfter = static_cast<float>(*v);
    if (auto v = number("tap_collapse_after_seconds", 0, kLongest)) p.collapseAfter = static_cast<float>(*v);
    if (format.contains("network_name") && format["network_name"].is_string())
        p.networkName = format["network_name"].get<std::string>();
    return p;
}

AdNetwork::AdNetwork(std::string name, std::string settingsKey)
    : _name(std::move(name)), _alive(std::make_shared<bool>(true)) {
    // The network counts as its own ready adapter unless the settings bring a list of adapters.
    _adapterStatus[_name] = true;
    if (settingsKey.empty()) return;
    nlohmann::json all = g_settingsOverride ? *g_settingsOverride : LoadSettings("local_ad_networks");
    if (!all.is_object() || !all.contains(settingsKey)) return;
    const nlohmann::json& mine = all[settingsKey];
    if (!mine.is_object()) {
        Log::Error("Ad network settings " + settingsKey + " is not an object; using plain stand-ins");
        return;
    }
    for (auto& [key, value] : mine.items()) {
        if (key == "adapters") {
            if (!value.is_object()) continue;
            // The configured list replaces the default entry, and an adapter is ready only if its
            // value is the boolean true; a 1 or a text counts as not ready.
            _adapterStatus.clear();
            for (auto& [adapter, ready] : value.items()) _adapterStatus[adapter] = ready.is_boolean() && ready.get<bool>();
            continue;
        }
        auto kind = KindOf(key);
        if (!kind) {
            Log::Warning("Ad network settings " + settingsKey + " has an unknown format \"" + key + "\"; ignored");
            continue;
        }
        _profiles[*kind] = ProfileFromSettings(value, settingsKey + "." + key);
    }
}

void AdNetwork::UseSettings(std::optional<nlohmann::json> settings) { g_settingsOverride = std::move(settings); }

void AdNetwork::ApplyProfile(Unit& u, AdKind kind) {
    // The profile is applied at most once per unit, so a later load does not bring back queued
    // outcomes already used or undo changes to the script. A unit already marked as scripted keeps
    // its own script.
    if (u.scripted) return;
    u.scripted = true;
    if (auto it = _profiles.find(kind); it != _profiles.end()) u.script = it->second;
}
// The members take the only lasting reference to _alive with them, which is what stops the waits
// still running.
AdNetwork::~AdNetwork() = default;

void AdNetwork::Initialize(std::function<void()> onInitialized) {
    // With _initializes off the callback never comes, which imitates a network that does not
    // start.
    if (!_initializes) return;
    AfterRealSeconds(0, _alive, [this, cb = std::move(onInitialized)] {
        // Set before the callback, so code running in it already finds the network initialized.
        _initialized = true;
        Emit(cb);
    }).Forget();
}

void AdNetwork::SetListener(const std::string& adUnitId, AdUnitListener listener) {
    // Creates the unit if needed, so a listener can be set before the first load; an earlier
    // listener is replaced as a whole.
    _units[adUnitId].listener = std::move(listener);
}

AdInfo AdNetwork::InfoOf(const std::string& id, const Unit& u) const {
    return {id, u.script.networkName, u.script.revenue, "local response of " + _name};
}

// Chooses the outcome when the load is requested and applies it after the latency. Queued outcomes
// and counters therefore follow the order of the requests, not of the answers.
void AdNetwork::Load(const std::string& adUnitId, AdKind kind, std::map<std::string, std::string> extras) {
    Unit& u = _units[adUnitId];
    ApplyProfile(u, kind);
    u.kind = kind;
    u.extras = std::move(extras);
    ++u.loads;
    // A new generation ends the banner steps still playing for an earlier load.
    ++u.generation;
    u.loading = true;
    LoadOutcome outcome = u.script.loadFallback;
    // A queued outcome bypasses the fill rate and does not advance its counter. At a rate of 0.5
    // the first fallback load gets no fill and the second one fills.
    if (!u.script.loads.empty()) {
        outcome = u.script.loads.front();
        u.script.loads.pop_front();
    } else if (outcome == LoadOutcome::Fill && !Hits(u.script.fillRate, u.fallbackLoads++)) {
        outcome = LoadOutcome::NoFill;
    }
    AfterRealSeconds(u.script.latency, _alive, [this, adUnitId, outcome, generation = u.generation] {
        Unit& unit = _units[adUnitId];
        unit.loading = false;
        if (outcome == LoadOutcome::Fill) {
            unit.loaded = true;
            auto info = InfoOf(adUnitId, unit);
            if (unit.listener.loaded) Emit([&] { unit.listener.loaded(info); });
            // Runs after the loaded callback and with the generation of this load, so an answer
            // overtaken by a newer load or a destroy plays no steps.
            if (unit.kind == AdKind::Banner || unit.kind == AdKind::Mrec) PlayBanner(adUnitId, generation);
        } else {
            // A failed load also discards an ad that an earlier load had delivered.
            unit.loaded = false;
            AdError error{204, "No fill"};
            if (unit.listener.loadFailed) Emit([&] { unit.listener.loadFailed(error); });
        }
    }).Forget();
}

bool AdNetwork::IsReady(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    // An ad on screen makes the unit not ready, even if another load has filled meanwhile.
    return it != _units.end() && it->second.loaded && !it->second.open;
}

bool AdNetwork::PendingLoad(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.loading;
}

void AdNetwork::Show(const std::string& adUnitId) {
    Unit& u = _units[adUnitId];
    auto info = InfoOf(adUnitId, u);
    // This refusal leaves the unit untouched: no queued outcome is used and the failure counter
    // does not move.
    if (!u.loaded || u.open) {
        AdError error{-24, "Ad not ready"};
        if (u.listener.displayFailed) Emit([&] { u.listener.displayFailed(error); });
        return;
    }
    ShowOutcome outcome = u.script.showFallback;
    if (!u.script.shows.empty()) {
        outcome = u.script.shows.front();
        // The rate counts failures here, so a hit turns a display into an error: at 0.25 the
        // fourth fallback show fails.
        u.script.shows.pop_front();
    } else if (outcome == ShowOutcome::Display && Hits(u.script.displayFailureRate, u.fallbackShows++)) {
        outcome = ShowOutcome::DisplayFail;
    }
    // The ad is used up whether or not it displays, so a failed display needs a new load too.
    u.loaded = false;
    if (outcome == ShowOutcome::DisplayFail) {
        AdError error{-23, "Display failed"};
        if (u.listener.displayFailed) Emit([&] { u.listener.displayFailed(error); });
        return;
    }
    // Set before the callbacks, so a listener that asks IsOpen or IsReady gets the state of the ad
    // on screen.
    u.open = true;
    ++u.shows;
    if (u.listener.displayed) Emit([&] { u.listener.displayed(info); });
    if (u.script.paysOnDisplay && u.listener.revenuePaid) Emit([&] { u.listener.revenuePaid(info); });
    if (_fullScreenView) {
        // The view may answer after the network is gone, so its callback checks a weak reference
        // before touching this.
        _fullScreenView->Open(u.kind, adUnitId, u.script.countdownSeconds,
                              [this, adUnitId, alive = std::weak_ptr<bool>(_alive)](bool watched) {
                                  if (alive.lock()) Close(adUnitId, watched);
                              });
    } else if (_autoClose) {
        // Without a view the ad closes itself after the countdown and counts as watched to the
        // end. With _autoClose off as well, it stays open until Close is called.
        AfterRealSeconds(u.script.countdownSeconds, _alive, [this, adUnitId] { Close(adUnitId, true); }).Forget();
    }
}

void AdNetwork::Close(const std::string& adUnitId, bool watchedToEnd) { Finish(adUnitId, watchedToEnd); }

void AdNetwork::Finish(const std::string& adUnitId, bool watchedToEnd) {
    auto it = _units.find(adUnitId);
    // An unknown or already closed unit is ignored, so a second close cannot grant the reward or
    // report hidden again.
    if (it == _units.end() || !it->second.open) return;
    Unit& u = it->second;
    // Cleared before the callbacks, so a listener may show another loaded ad from within them
    // without being refused.
    u.open = false;
    auto info = InfoOf(adUnitId, u);
    // The reward is reported before hidden, so a listener knows the result when the ad goes away.
    // A rewarded ad closed early reports only hidden.
    if (u.kind == AdKind::Rewarded && watchedToEnd && u.listener.rewardReceived)
        Emit([&] { u.listener.rewardReceived(info); });
    if (u.listener.hidden) Emit([&] { u.listener.hidden(info); });
}

void AdNetwork::CreateBanner(const std::string& adUnitId, bool top, std::optional<Vector2> position) {
    Unit& u = _units[adUnitId];
    u.kind = AdKind::Banner;
    u.bannerExists = true;
    u.bannerTop = top;
    u.bannerPosition = position;
    // A created banner starts hidden, even if the same unit was visible before; ShowBanner has to
    // follow.
    u.bannerVisible = false;
    if (_bannerView) _bannerView->SetBanner(adUnitId, top, BannerAspect(), false);
}

void AdNetwork::MoveBanner(const std::string& adUnitId, Vector2 position) {
    auto it = _units.find(adUnitId);
    // Moving a banner that was not created does nothing and adds no unit.
    if (it == _units.end() || !it->second.bannerExists) return;
    it->second.bannerPosition = position;
}

void AdNetwork::ShowBanner(const std::string& adUnitId) {
    Unit& u = _units[adUnitId];
    if (!u.bannerExists) return;
    // This flag is what PlayBannerSteps waits for, so showing a loaded banner sets its steps
    // going.
    u.bannerVisible = true;
    if (_bannerView) _bannerView->SetBanner(adUnitId, u.bannerTop, BannerAspect(), true);
}

void AdNetwork::HideBanner(const std::string& adUnitId) {
    Unit& u = _units[adUnitId];
    if (!u.bannerExists) return;
    u.bannerVisible = false;
    if (_bannerView) _bannerView->SetBanner(adUnitId, u.bannerTop, BannerAspect(), false);
}

void AdNetwork::DestroyBanner(const std::string& adUnitId) {
    Unit& u = _units[adUnitId];
    u.bannerExists = u.bannerVisible = u.loaded = false;
    // Ends steps that are still playing, even if the banner is created again before they next
    // check.
    ++u.generation;
    if (_bannerView) _bannerView->RemoveBanner(adUnitId);
}

// What a live banner does by itself once it is on screen: impression and paid reports,
// and for a collapsible one a tap that expands it and a later tap that collapses it.
// A new load or a destroy of the banner ends the play.
void AdNetwork::PlayBanner(const std::string& adUnitId, int generation) {
    const Unit& u = _units[adUnitId];
    // Only the presence of the key counts; its value is not read.
    const bool collapsible = u.extras.contains("collapsible");
    using Step = BannerStep;
    std::vector<std::pair<float, Step>> steps;
    if (collapsible && u.script.expandAfter) steps.emplace_back(*u.script.expandAfter, Step::Expand);
    if (u.script.impressionAfter) steps.emplace_back(*u.script.impressionAfter, Step::Impression);
    if (u.script.paidAfter) steps.emplace_back(*u.script.paidAfter, Step::Paid);
    if (collapsible && u.script.collapseAfter) steps.emplace_back(*u.script.collapseAfter, Step::Collapse);
    if (steps.empty()) return;
    // The waits are gaps between neighbours, so the list must be in time order. A stable sort
    // keeps steps with equal times in the order added above: expand, impression, paid, collapse.
    std::stable_sort(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // The banner has to exist by the time its load is answered, otherwise the play ends at its
    // first check.
    auto current = [this, adUnitId, generation] {
        auto it = _units.find(adUnitId);
        return it != _units.end() && it->second.generation == generation && it->second.bannerExists;
    };
    PlayBannerSteps(this, adUnitId, _alive, std::move(current), std::move(steps)).Forget();
}

// Forms the whole body of the methods below, since it declares names and may return. An unknown
// unit is ignored instead of created, and the report goes out whatever state the unit is in.
#define TESSARK_EMIT(field)                                   \
    auto it = _units.find(adUnitId);                          \
    if (it == _units.end()) return;                           \
    Unit& u = it->second;                                     \
    auto info = InfoOf(adUnitId, u);                          \
    if (u.listener.field) Emit([&] { u.listener.field(info); })

void AdNetwork::Click(const std::string& adUnitId) { TESSARK_EMIT(clicked); }
void AdNetwork::Expand(const std::string& adUnitId) { TESSARK_EMIT(expanded); }
void AdNetwork::Collapse(const std::string& adUnitId) { TESSARK_EMIT(collapsed); }
void AdNetwork::ReportImpression(const std::string& adUnitId) { TESSARK_EMIT(impression); }
void AdNetwork::ReportPaid(const std::string& adUnitId) { TESSARK_EMIT(revenuePaid); }
#undef TESSARK_EMIT

// This and the queries below use find, because operator[] would add a unit merely by asking; an
// unknown unit answers 0, false or empty.
int AdNetwork::LoadCount(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it == _units.end() ? 0 : it->second.loads;
}
int AdNetwork::ShowCount(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it == _units.end() ? 0 : it->second.shows;
}
bool AdNetwork::IsOpen(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.open;
}
bool AdNetwork::BannerExists(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.bannerExists;
}
bool AdNetwork::BannerVisible(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.bannerVisible;
}
bool AdNetwork::BannerTop(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.bannerTop;
}
std::optional<Vector2> AdNetwork::BannerPosition(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it == _units.end() ? std::nullopt : it->second.bannerPosition;
}
std::map<std::string, std::string> AdNetwork::LastExtras(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it == _units.end() ? std::map<std::string, std::string>{} : it->second.extras;
}

namespace {
std::unique_ptr<AdNetwork> g_max, g_admob;
}
AdNetwork& AdNetwork::Max() {
    // Built on first use, so settings passed to UseSettings before that still take effect.
    if (!g_max) g_max = std::make_unique<AdNetwork>("AppLovin MAX (local)", "max");
    return *g_max;
}
AdNetwork& AdNetwork::Admob() {
    if (!g_admob) g_admob = std::make_unique<AdNetwork>("AdMob (local)", "admob");
    return *g_admob;
}
// The next call of Max or Admob builds a fresh network and reads the settings again. References
// obtained earlier are no longer valid, and waits of the old networks end without effect.
void AdNetwork::ResetAll() {
    g_max.reset();
    g_admob.reset();
}

}  // namespace CorvaneSDK::Local
