#pragma once
// The analytics service every event of the game goes through (FirebaseService::Instance):
// event and revenue logging, typed access to the remote-configuration record, and the
// rules all implementations share: once-only events marked in the preferences store
// under the event's own name, their copy to attribution, and the throttled
// element-selection event.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "sdk/Core/AdService.h"
#include "sdk/Core/Event.h"

namespace CorvaneSDK::Ads::Core {

// One analytics parameter. The value is "any object": text, 64-bit integer and double
// are the native kinds; the narrower kinds are widened when sent.
struct EventParameter {
    using Value = std::variant<std::monostate, std::string, int64_t, double, int32_t, float, bool>;
    std::string eventName;
    Value eventValue;
    EventParameter(std::string name, Value value) : eventName(std::move(name)), eventValue(std::move(value)) {}
    EventParameter(std::string name, const char* value) : eventName(std::move(name)), eventValue(std::string(value)) {}
    // ("default_event", "defaultEvent"); writes a log line.
    static EventParameter Default();
    bool HasValue() const { return !std::holds_alternative<std::monostate>(eventValue); }
    std::string ValueText() const;
};
using EventParameters = std::vector<EventParameter>;

class FirebaseService {
public:
    virtual ~FirebaseService() = default;
    static inline FirebaseService* Instance = nullptr;

    bool IsInit = false;
    bool HasFetchedRemoteConfigs = false;
    float _lastLogButtonSelect = 0;
    Event<> onRemoteFetchCompleted;
    Event<> onRemoteConfigUpdate;

    virtual void Init() = 0;
    virtual void LogEvent(const std::string& eventName, const EventParameters& parameters = {}) = 0;
    virtual void LogAdPaidEvent(const AdValue& adValue) = 0;
    virtual void LogAdNonDeterminePaidEvent(const AdValueNonDetermine& adValue) = 0;

    // The record when T is exactly its type; otherwise logs and yields nullptr.
    template <class T>
    T* GetRemoteConfig() {
        return static_cast<T*>(GetRemoteConfigRecord(typeid(T)));
    }

    void LogEventFTUE(const std::string& eventName, const EventParameters& parameters = {});
    void LogOneTimeEvent(const std::string& eventName, const EventParameters& parameters = {});
    void LogEventFTUEAndAppslfyer(const std::string& eventName, const EventParameters& parameters = {});
    static std::optional<std::map<std::string, std::string>> ToDictionary(const EventParameters& parameters);
    void LogUniqueButtonElementSelect(const std::string& elementName, const std::string& location,
                                      const std::string& type, const std::string& size, const std::string& intensive,
                                      const std::string& gravity, const std::string& time);

protected:
    virtual void* GetRemoteConfigRecord(const std::type_info& type) = 0;
};

// "online" when the network is reachable, else "offline".
std::string ConnectionState();

}  // namespace CorvaneSDK::Ads::Core
