/*
 * Sends a paid reward to analytics and adds it to a running total in the preferences store.
 * Without an analytics service only the event is skipped; the stored total and the user property
 * are still brought up to date.
 */
#include "puzzles/Endcard/CashIncome.h"

#include <cmath>
#include <cstdint>

#include "engine/store/KeyValueStore.h"
#include "sdk/Core/FirebaseService.h"
#include "sdk/local/LocalFirebase.h"

namespace Tessark::Endcard {
using CorvaneSDK::Ads::Core::FirebaseService;

std::string AmountText(double amount) { return std::to_string(static_cast<int64_t>(std::llround(amount))); }

void ReportCashIncome(double amount, const std::string& location, const std::string& type) {
    if (auto* firebase = FirebaseService::Instance)
        firebase->LogEvent("cash_income", {{"amount", AmountText(amount)}, {"location", location}, {"type", type}});
    auto& prefs = Engine::PrefsStore::Default();
    // A missing key counts as 0. With 1000 stored, a reward of 200 gives 1200.
    const int total = prefs.GetInt("TotalCashIncome", 0) + static_cast<int>(std::llround(amount));
    prefs.SetInt("TotalCashIncome", total);
    // The game sets this property straight on analytics, not through the service.
    CorvaneSDK::Local::LocalFirebase::Instance().SetUserProperty("total_cash_income", std::to_string(total));
}

}  // namespace Tessark::Endcard
