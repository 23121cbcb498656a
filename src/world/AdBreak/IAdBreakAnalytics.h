#pragma once
// The analytics of the idle ad break: events through the analytics service and the
// "total_cash_income" user property, set on Firebase Analytics directly.
#include <string>

#include "sdk/Core/FirebaseService.h"

namespace Tessark {

class IAdBreakAnalytics {
public:
    virtual ~IAdBreakAnalytics() = default;
    virtual void LogEvent(const std::string& eventName, const CorvaneSDK::Ads::Core::EventParameters& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

// FirebaseService::Instance for events (skipped while there is none) and the Firebase
// stand-in for the user property.
class FirebaseAdBreakAnalytics final : public IAdBreakAnalytics {
public:
    void LogEvent(const std::string& eventName, const CorvaneSDK::Ads::Core::EventParameters& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
};

}  // namespace Tessark
