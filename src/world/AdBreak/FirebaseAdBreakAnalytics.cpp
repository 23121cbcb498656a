/*
 * Sends events and user properties by two separate routes, so a property is still set while the
 * analytics service is absent and events are being dropped.
 */
#include "sdk/local/LocalFirebase.h"
#include "world/AdBreak/IAdBreakAnalytics.h"

namespace Tessark {

void FirebaseAdBreakAnalytics::LogEvent(const std::string& eventName,
                                        const CorvaneSDK::Ads::Core::EventParameters& parameters) {
    if (auto* service = CorvaneSDK::Ads::Core::FirebaseService::Instance) service->LogEvent(eventName, parameters);
}

void FirebaseAdBreakAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    CorvaneSDK::Local::LocalFirebase::Instance().SetUserProperty(name, value);
}

}  // namespace Tessark
