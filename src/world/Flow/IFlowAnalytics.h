#pragma once
// The analytics calls of the game flow: events, once-only events (with or without the
// attribution copy), user properties and the live remote values. SdkFlowAnalytics sends
// them through FirebaseService::Instance, sets user properties on the analytics stand-in
// and reads the record of AnalyticController (its defaults when there is none).
#include <string>

#include "sdk/Core/FirebaseService.h"
#include "sdk/Runtime/FirebaseServices/RemoteConfig.h"

namespace Tessark {

class IFlowAnalytics {
public:
    using EventParameters = CorvaneSDK::Ads::Core::EventParameters;
    using RemoteConfig = CorvaneSDK::Ads::Runtime::FirebaseServices::RemoteConfig;
    virtual ~IFlowAnalytics() = default;
    virtual void LogEvent(const std::string& eventName, const EventParameters& parameters = {}) = 0;
    virtual void LogEventFTUE(const std::string& eventName, const EventParameters& parameters = {}) = 0;
    virtual void LogEventFTUEAndAppslfyer(const std::string& eventName, const EventParameters& parameters = {}) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // Read at each use, so fetched values apply at once.
    virtual const RemoteConfig& RemoteValues() const = 0;
};

class SdkFlowAnalytics final : public IFlowAnalytics {
public:
    void LogEvent(const std::string& eventName, const EventParameters& parameters = {}) override;
    void LogEventFTUE(const std::string& eventName, const EventParameters& parameters = {}) override;
    void LogEventFTUEAndAppslfyer(const std::string& eventName, const EventParameters& parameters = {}) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    const RemoteConfig& RemoteValues() const override;

private:
    RemoteConfig _defaults;
};

}  // namespace Tessark
