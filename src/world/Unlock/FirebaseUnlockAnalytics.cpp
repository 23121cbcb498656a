/*
 * Sends the popup's analytics to two places: events go to the Firebase service and are dropped
 * while it has no instance, whereas user properties go straight to the local Firebase object.
 */
#include "sdk/local/LocalFirebase.h"
#include "world/Unlock/IUnlockAnalytics.h"

namespace Tessark::UI {

void FirebaseUnlockAnalytics::LogEvent(const std::string& eventName,
                                       const CorvaneSDK::Ads::Core::EventParameters& parameters) {
    if (auto* service = CorvaneSDK::Ads::Core::FirebaseService::Instance) service->LogEvent(eventName, parameters);
}

void FirebaseUnlockAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    CorvaneSDK::Local::LocalFirebase::Instance().SetUserProperty(name, value);
}

}  // namespace Tessark::UI
