#include "sdk/local/AdNetwork.h"

#include "engine/tasks/Task.h"
#include "sdk/local/BannerLayout.h"

namespace CorvaneSDK::Local {
using namespace Tessark::Engine;

namespace {
Task<void> AfterRealSeconds(float seconds, std::weak_ptr<bool> alive, std::function<void()> then) {
    try {
        co_await Delay(seconds, TimeKind::Real);
    } catch (const OperationCanceledException&) {
        co_return;
    }
    if (alive.lock()) then();
}
}  // namespace

AdNetwork::AdNetwork(std::string name) : _name(std::move(name)), _alive(std::make_shared<bool>(true)) {}
AdNetwork::~AdNetwork() = default;

void AdNetwork::Initialize(std::function<void()> onInitialized) {
    if (!_initializes) return;
    AfterRealSeconds(0, _alive, [this, cb = std::move(onInitialized)] {
        _initialized = true;
        Emit(cb);
    }).Forget();
}

void AdNetwork::SetListener(const std::string& adUnitId, AdUnitListener listener) {
    _units[adUnitId].listener = std::move(listener);
}

AdInfo AdNetwork::InfoOf(const std::string& id, const Unit& u) const {
    return {id, u.script.networkName, u.script.revenue, "local response of " + _name};
}

void AdNetwork::Load(const std::string& adUnitId, AdKind kind, std::map<std::string, std::string> extras) {
    Unit& u = _units[adUnitId];
    u.kind = kind;
    u.extras = std::move(extras);
    ++u.loads;
    u.loading = true;
    LoadOutcome outcome = u.script.loadFallback;
    if (!u.script.loads.empty()) {
        outcome = u.script.loads.front();
        u.script.loads.pop_front();
    }
    AfterRealSeconds(u.script.latency, _alive, [this, adUnitId, outcome] {
        Unit& unit = _units[adUnitId];
        unit.loading = false;
        if (outcome == LoadOutcome::Fill) {
            unit.loaded = true;
            auto info = InfoOf(adUnitId, unit);
            if (unit.listener.loaded) Emit([&] { unit.listener.loaded(info); });
        } else {
            unit.loaded = false;
            AdError error{204, "No fill"};
            if (unit.listener.loadFailed) Emit([&] { unit.listener.loadFailed(error); });
        }
    }).Forget();
}

bool AdNetwork::IsReady(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.loaded && !it->second.open;
}

bool AdNetwork::PendingLoad(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.loading;
}

void AdNetwork::Show(const std::string& adUnitId) {
    Unit& u = _units[adUnitId];
    auto info = InfoOf(adUnitId, u);
    if (!u.loaded || u.open) {
        AdError error{-24, "Ad not ready"};
        if (u.listener.displayFailed) Emit([&] { u.listener.displayFailed(error); });
        return;
    }
    ShowOutcome outcome = u.script.showFallback;
    if (!u.script.shows.empty()) {
        outcome = u.script.shows.front();
        u.script.shows.pop_front();
    }
    u.loaded = false;
    if (outcome == ShowOutcome::DisplayFail) {
        AdError error{-23, "Display failed"};
        if (u.listener.displayFailed) Emit([&] { u.listener.displayFailed(error); });
        return;
    }
    u.open = true;
    ++u.shows;
    if (u.listener.displayed) Emit([&] { u.listener.displayed(info); });
    if (u.script.paysOnDisplay && u.listener.revenuePaid) Emit([&] { u.listener.revenuePaid(info); });
    if (_fullScreenView) {
        _fullScreenView->Open(u.kind, adUnitId, u.script.countdownSeconds,
                              [this, adUnitId, alive = std::weak_ptr<bool>(_alive)](bool watched) {
                                  if (alive.lock()) Close(adUnitId, watched);
                              });
    } else if (_autoClose) {
        AfterRealSeconds(u.script.countdownSeconds, _alive, [this, adUnitId] { Close(adUnitId, true); }).Forget();
    }
}

void AdNetwork::Close(const std::string& adUnitId, bool watchedToEnd) { Finish(adUnitId, watchedToEnd); }

void AdNetwork::Finish(const std::string& adUnitId, bool watchedToEnd) {
    auto it = _units.find(adUnitId);
    if (it == _units.end() || !it->second.open) return;
    Unit& u = it->second;
    u.open = false;
    auto info = InfoOf(adUnitId, u);
    if (u.kind == AdKind::Rewarded && watchedToEnd && u.listener.rewardReceived)
        Emit([&] { u.listener.rewardReceived(info); });
    if (u.listener.hidden) Emit([&] { u.listener.hidden(info); });
}

void AdNetwork::CreateBanner(const std::string& adUnitId, bool top) {
    Unit& u = _units[adUnitId];
    u.kind = AdKind::Banner;
    u.bannerExists = true;
    u.bannerTop = top;
    u.bannerVisible = false;
    if (_bannerView) _bannerView->SetBanner(adUnitId, top, BannerAspect(), false);
}

void AdNetwork::ShowBanner(const std::string& adUnitId) {
    Unit& u = _units[adUnitId];
    if (!u.bannerExists) return;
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
    if (_bannerView) _bannerView->RemoveBanner(adUnitId);
}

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
std::map<std::string, std::string> AdNetwork::LastExtras(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it == _units.end() ? std::map<std::string, std::string>{} : it->second.extras;
}

namespace {
std::unique_ptr<AdNetwork> g_max, g_admob;
}
AdNetwork& AdNetwork::Max() {
    if (!g_max) g_max = std::make_unique<AdNetwork>("AppLovin MAX (local)");
    return *g_max;
}
AdNetwork& AdNetwork::Admob() {
    if (!g_admob) g_admob = std::make_unique<AdNetwork>("AdMob (local)");
    return *g_admob;
}
void AdNetwork::ResetAll() {
    g_max.reset();
    g_admob.reset();
}

}  // namespace CorvaneSDK::Local
