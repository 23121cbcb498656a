/*
 * Imitates Firebase inside the process, with one lazily created instance holding the analytics,
 * configuration and identity state. Events and user properties go both to an in-memory recorder
 * and to a JSON-lines file. Configuration moves in two steps: a fetch copies the server values to
 * a fetched set, activation copies that to the active set, and reads try the active set before the
 * defaults. Most answers come on the next frame, while the dependency check answers from a worker
 * thread.
 */
#include "sdk/local/LocalFirebase.h"

#include <chrono>
#include <fstream>
#include <memory>

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "engine/store/Files.h"
#include "engine/tasks/Task.h"
#include "engine/util/Resources.h"

namespace CorvaneSDK::Local {
using namespace Tessark::Engine;

namespace {
std::unique_ptr<LocalFirebase> g_instance;

std::string ValueText(const AnalyticsValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    return nlohmann::json(std::get<double>(v)).dump();
}

// Takes then by value so the callable lives in the coroutine frame across the wait. If the wait is
// cancelled, then is never called, so a caller's done may not arrive.
Task<void> NextFrameThen(std::function<void()> then) {
    try {
        co_await NextFrame();
    } catch (const OperationCanceledException&) {
        co_return;
    }
    then();
}
}  // namespace

const AnalyticsParameter* RecordedEvent::Find(const std::string& parameter) const {
    for (auto& p : parameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

std::string RecordedEvent::Text(const std::string& parameter) const {
    auto* p = Find(parameter);
    return p ? ValueText(p->value) : std::string();
}

void AnalyticsRecorder::Add(RecordedEvent e) {
    std::lock_guard lock(_mutex);
    _events.push_back(std::move(e));
}
void AnalyticsRecorder::SetUserProperty(const std::string& name, const std::string& value) {
    std::lock_guard lock(_mutex);
    _userProperties[name] = value;
}
std::vector<RecordedEvent> AnalyticsRecorder::Events() const {
    std::lock_guard lock(_mutex);
    return _events;
}
std::vector<RecordedEvent> AnalyticsRecorder::EventsNamed(const std::string& name) const {
    std::lock_guard lock(_mutex);
    std::vector<RecordedEvent> out;
    for (auto& e : _events)
        if (e.name == name) out.push_back(e);
    return out;
}
// Takes no lock itself, because EventsNamed locks the same non-recursive mutex.
int AnalyticsRecorder::Count(const std::string& name) const { return static_cast<int>(EventsNamed(name).size()); }
std::optional<std::string> AnalyticsRecorder::UserProperty(const std::string& name) const {
    std::lock_guard lock(_mutex);
    auto it = _userProperties.find(name);
    if (it == _userProperties.end()) return std::nullopt;
    return it->second;
}
void AnalyticsRecorder::Clear() {
    std::lock_guard lock(_mutex);
    _events.clear();
    _userProperties.clear();
}

std::string ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        default: return "UnavailableOther";
    }
}

// Booleans become 1 or 0; null, arrays and objects become 0. std::stod reads a leading number, so
// "12abc" gives 12 while "abc" throws.
double ConfigValue::DoubleValue() const {
    if (raw.is_number()) return raw.get<double>();
    if (raw.is_boolean()) return raw.get<bool>() ? 1 : 0;
    if (raw.is_string()) return std::stod(raw.get<std::string>());  // throws on bad text
    return 0;
}
// Text must match exactly: "1" is true, an empty string is false and "True" throws. Any non-zero
// number is true, 0.5 included.
bool ConfigValue::BooleanValue() const {
    if (raw.is_boolean()) return raw.get<bool>();
    if (raw.is_number()) return raw.get<double>() != 0;
    if (raw.is_string()) {
        auto s = raw.get<std::string>();
        if (s == "true" || s == "1") return true;
        if (s == "false" || s == "0" || s.empty()) return false;
        throw std::invalid_argument("not a boolean: " + s);
    }
    return false;
}
std::string ConfigValue::StringValue() const {
    if (raw.is_string()) return raw.get<std::string>();
    if (raw.is_null()) return "";
    return raw.dump();
}

LocalFirebase::LocalFirebase() {
    _server = LoadSettings("remote_config");
    // Both start as empty objects, so activating before the first fetch finds no difference and
    // reports false.
    _fetched = _active = nlohmann::json::object();
}

LocalFirebase& LocalFirebase::Instance() {
    if (!g_instance) g_instance.reset(new LocalFirebase());
    return *g_instance;
}
void LocalFirebase::Reset() { g_instance.reset(); }

void LocalFirebase::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    auto status = dependencyStatus;
    // Capturing by reference works because Deliver joins its thread before returning, so done has
    // run by then.
    Deliver(Delivery::WorkerThread, [&] { done(status); });
}

void LocalFirebase::SetAnalyticsCollectionEnabled(bool enabled) { _collection = enabled; }

void LocalFirebase::WriteLine(const nlohmann::json& line) {
    // Keeps lines from different threads from mixing. dump() escapes line breaks inside strings,
    // so each record stays on one line.
    std::lock_guard lock(_fileMutex);
    std::ofstream out(DataFolder::Path() / "analytics.jsonl", std::ios::app);
    if (!out) return;
    out << line.dump() << '\n';
}

void LocalFirebase::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    _recorder.Add({name, parameters});
    nlohmann::json params = nlohmann::json::object();
    // visit stores each value with its own type, so a number stays a number. A repeated name keeps
    // its last value here, while the recorder keeps both and Find returns the first.
    for (auto& p : parameters) std::visit([&](auto& v) { params[p.name] = v; }, p.value);
    WriteLine({{"kind", "event"}, {"name", name}, {"params", params}, {"time", Time::unscaledTimeAsDouble()}});
}

void LocalFirebase::SetUserProperty(const std::string& name, const std::string& value) {
    _recorder.SetUserProperty(name, value);
    WriteLine({{"kind", "user_property"}, {"name", name}, {"value", value}});
}

void LocalFirebase::GetAnalyticsInstanceIdAsync(std::function<void(bool, std::string)> done) {
    bool fails = instanceIdFails;
    NextFrameThen([fails, done = std::move(done)] {
        if (fails) done(false, {});
        else done(true, LocalStore::GetOrCreateId("firebase_instance_id"));
    }).Forget();
}

void LocalFirebase::SetDefaults(const std::map<std::string, nlohmann::json>& defaults, std::function<void()> done) {
    // Replaces the earlier defaults as a whole, and GetValue sees them at once; only done waits a
    // frame.
    _defaults = defaults;
    NextFrameThen(std::move(done)).Forget();
}

// The outcome is settled at the call, but the state changes a frame later, just before done, so
// done can read the new status.
void LocalFirebase::FetchAsync(double, std::function<void(FetchTaskState)> done) {
    ++_fetches;
    FetchOutcome outcome = FetchOutcome::Success;
    if (!fetchOutcomes.empty()) {
        outcome = fetchOutcomes.front();
        fetchOutcomes.pop_front();
    }
    // Being offline turns only a Success into a Failure; a scripted Throttled or Pending stays.
    if (!Network::IsReachable() && outcome == FetchOutcome::Success) outcome = FetchOutcome::Failure;
    NextFrameThen([this, outcome, done = std::move(done)] {
        FetchTaskState state = FetchTaskState::Completed;
        switch (outcome) {
            case FetchOutcome::Success:
                _lastStatus = LastFetchStatus::Success;
                _fetched = _server.is_object() ? _server : nlohmann::json::object();
                break;
            case FetchOutcome::Throttled:
                _lastStatus = LastFetchStatus::Failure;
                _lastReason = FetchFailureReason::Throttled;
                state = FetchTaskState::Faulted;
                break;
            case FetchOutcome::Failure:
                _lastStatus = LastFetchStatus::Failure;
                _lastReason = FetchFailureReason::Error;
                state = FetchTaskState::Faulted;
                break;
            // Reports Completed although the status is Pending, and leaves the fetched values as
            // they were.
            case FetchOutcome::Pending: _lastStatus = LastFetchStatus::Pending; break;
        }
        done(state);
    }).Forget();
}

void LocalFirebase::ActivateAsync(std::function<void(bool)> done) {
    // Compared before the copy, which makes both sides equal. GetValue returns the new values at
    // once, even before done runs.
    bool changed = _active != _fetched;
    _active = _fetched;
    NextFrameThen([changed, done = std::move(done)] { done(changed); }).Forget();
}

// An active key wins even when its value is null. A key in neither set gives a static value whose
// raw is null, read as 0, false or "".
ConfigValue LocalFirebase::GetValue(const std::string& key) const {
    if (_active.contains(key)) return {ValueSource::RemoteValue, _active[key]};
    if (auto it = _defaults.find(key); it != _defaults.end()) return {ValueSource::DefaultValue, it->second};
    return {};
}

void LocalFirebase::SubscribeTokenReceived(std::function<void(const std::string&)> handler) {
    if (handler) handler(LocalStore::GetOrCreateId("messaging_token"));
}

}  // namespace CorvaneSDK::Local
