/*
 * Sends events to the analytics service and keeps a running total of money earned. The two event
 * methods check for a service first and catch its standard exceptions, so a failed log call
 * doesn't interrupt the payment that triggered it. LogCashIncome goes through LogEvent and then
 * updates the stored counter, whether or not the event was sent.
 */
#include "meta/Calendar/MetaAnalytics.h"

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"
#include "sdk/local/LocalFirebase.h"

namespace Tessark::Handlers {

using CorvaneSDK::Ads::Core::FirebaseService;

void MetaAnalytics::LogEvent(const std::string& eventName, const CorvaneSDK::Ads::Core::EventParameters& parameters) {
    if (!FirebaseService::Instance) {
        Engine::Log::Warning("No analytics service; event " + eventName + " is not sent");
        return;
    }
    try {
        FirebaseService::Instance->LogEvent(eventName, parameters);
    } catch (const std::exception& e) {
        Engine::Log::Error("Logging " + eventName + " failed: " + e.what());
    }
}

void MetaAnalytics::LogEventFTUE(const std::string& eventName) {
    if (!FirebaseService::Instance) {
        Engine::Log::Warning("No analytics service; event " + eventName + " is not sent");
        return;
    }
    try {
        FirebaseService::Instance->LogEventFTUE(eventName);
    } catch (const std::exception& e) {
        Engine::Log::Error("Logging " + eventName + " failed: " + e.what());
    }
}

void MetaAnalytics::LogCashIncome(int amount, const std::string& location, const std::string& type) {
    LogEvent("cash_income", {{"amount", std::to_string(amount)}, {"location", location}, {"type", type}});
    auto& prefs = Engine::PrefsStore::Default();
    // A missing counter starts at 0; with 400 stored, a payment of 100 makes 500. It is saved
    // before the user property is set, so a failure there doesn't lose the amount.
    int total = prefs.GetInt(TotalCashIncomeKey, 0) + amount;
    prefs.SetInt(TotalCashIncomeKey, total);
    try {
        CorvaneSDK::Local::LocalFirebase::Instance().SetUserProperty("total_cash_income", std::to_string(total));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Setting total_cash_income failed: ") + e.what());
    }
}

}  // namespace Tessark::Handlers
