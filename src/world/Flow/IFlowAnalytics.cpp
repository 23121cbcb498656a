/*
 * Hands the game flow's events to the Firebase service, dropping them while there is no instance,
 * and its user properties to the local Firebase object. Remote values are looked up anew on each
 * call.
 */
#include "world/Flow/IFlowAnalytics.h"

#include "sdk/Runtime/AnalyticController.h"
#include "sdk/local/LocalFirebase.h"

namespace Tessark {

using CorvaneSDK::Ads::Core::FirebaseService;

void SdkFlowAnalytics::LogEvent(const std::string& eventName, const EventParameters& parameters) {
    if (FirebaseService::Instance) FirebaseService::Instance->LogEvent(eventName, parameters);
}

void SdkFlowAnalytics::LogEventFTUE(const std::string& eventName, const EventParameters& parameters) {
    if (FirebaseService::Instance) FirebaseService::Instance->LogEventFTUE(eventName, parameters);
}

void SdkFlowAnalytics::LogEventFTUEAndAppslfyer(const std::string& eventName, const EventParameters& parameters) {
    if (FirebaseService::Instance) FirebaseService::Instance->LogEventFTUEAndAppslfyer(eventName, parameters);
}

void SdkFlowAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    CorvaneSDK::Local::LocalFirebase::Instance().SetUserProperty(name, value);
}

// The reference is to the live record or to this object's own defaults, and the next call may
// choose the other, so read it at once and don't keep it.
const IFlowAnalytics::RemoteConfig& SdkFlowAnalytics::RemoteValues() const {
    const RemoteConfig* live = CorvaneSDK::Ads::Runtime::AnalyticController::Current();
    return live ? *live : _defaults;
}

}  // namespace Tessark
