#pragma once
// Stand-in for Firebase: analytics events with typed parameters and user properties,
// written as JSON lines to "analytics.jsonl" in the data folder and kept in an in-memory
// recorder for tests; remote configuration whose server values come from
// content/config/remote_config.json with scriptable fetch outcomes; the dependency
// check, the analytics instance id and the messaging token (generated and stored).
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>
#include <nlohmann/json.hpp>

#include "sdk/local/LocalServices.h"

namespace CorvaneSDK::Local {

using AnalyticsValue = std::variant<std::string, int64_t, double>;
struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

struct RecordedEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    // The parameter's value as text ("" when absent).
    std::string Text(const std::string& parameter) const;
    const AnalyticsParameter* Find(const std::string& parameter) const;
};

// Everything sent to analytics and attribution in this run, in order.
class AnalyticsRecorder {
public:
    void Add(RecordedEvent e);
    void SetUserProperty(const std::string& name, const std::string& value);
    std::vector<RecordedEvent> Events() const;
    std::vector<RecordedEvent> EventsNamed(const std::string& name) const;
    int Count(const std::string& name) const;
    std::optional<std::string> UserProperty(const std::string& name) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<RecordedEvent> _events;
    std::map<std::string, std::string> _userProperties;
};

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
std::string ToString(DependencyStatus status);

enum class FetchOutcome { Success, Throttled, Failure, Pending };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class FetchTaskState { Completed, Faulted, Canceled };
enum class ValueSource { StaticValue, RemoteValue, DefaultValue };

struct ConfigValue {
    ValueSource source = ValueSource::StaticValue;
    nlohmann::json raw;  // null when static
    double DoubleValue() const;
    bool BooleanValue() const;
    std::string StringValue() const;
};

class LocalFirebase {
public:
    static LocalFirebase& Instance();
    static void Reset();  // a fresh stand-in (tests)

    // Dependencies: the answer arrives on a worker thread.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    DependencyStatus dependencyStatus = DependencyStatus::Available;

    // Analytics.
    void SetAnalyticsCollectionEnabled(bool enabled);
    bool collectionEnabled() const { return _collection; }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
    void SetUserProperty(const std::string& name, const std::string& value);
    // The instance id, asynchronously (false when scripted to fail).
    void GetAnalyticsInstanceIdAsync(std::function<void(bool ok, std::string id)> done);
    bool instanceIdFails = false;
    AnalyticsRecorder& recorder() { return _recorder; }
    // The JSON-lines file events go to (attribution lines too).
    void WriteLine(const nlohmann::json& line);

    // Remote configuration.
    void SetDefaults(const std::map<std::string, nlohmann::json>& defaults, std::function<void()> done);
    // Answers on the main thread's next frame; outcomes are consumed in order, then Success.
    void FetchAsync(double cacheAgeSeconds, std::function<void(FetchTaskState)> done);
    void ActivateAsync(std::function<void(bool)> done);
    ConfigValue GetValue(const std::string& key) const;
    LastFetchStatus lastFetchStatus() const { return _lastStatus; }
    FetchFailureReason lastFailureReason() const { return _lastReason; }
    std::string throttledEndTime() const { return "in 60 s"; }
    std::deque<FetchOutcome> fetchOutcomes;
    // Replaces the server values (default: content/config/remote_config.json).
    void SetServerValues(nlohmann::json values) { _server = std::move(values); }
    int fetchCount() const { return _fetches; }

    // Messaging: the token is generated once and stored; subscribers get it at once.
    void SubscribeTokenReceived(std::function<void(const std::string&)> handler);

private:
    LocalFirebase();
    AnalyticsRecorder _recorder;
    bool _collection = false;
    std::map<std::string, nlohmann::json> _defaults;
    nlohmann::json _server, _fetched, _active;
    LastFetchStatus _lastStatus = LastFetchStatus::Pending;
    FetchFailureReason _lastReason = FetchFailureReason::Invalid;
    int _fetches = 0;
    std::mutex _fileMutex;
};

}  // namespace CorvaneSDK::Local
