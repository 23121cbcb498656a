#pragma once
// The analytics calls the daily rewards share: plain and once-only events through the
// analytics service (skipped with a log line when none is running), and the money-earned
// bookkeeping every paying screen does: the "cash_income" event, the "TotalCashIncome"
// preferences counter and its mirror in the "total_cash_income" user property.
#include <string>

#include "sdk/Core/FirebaseService.h"

namespace Tessark::Handlers {

class MetaAnalytics {
public:
    static constexpr const char* TotalCashIncomeKey = "TotalCashIncome";

    static void LogEvent(const std::string& eventName, const CorvaneSDK::Ads::Core::EventParameters& parameters = {});
    static void LogEventFTUE(const std::string& eventName);
    // Logs "cash_income" (amount, location, type), adds the amount to the counter and
    // sets the user property to the new total.
    static void LogCashIncome(int amount, const std::string& location, const std::string& type);
};

}  // namespace Tessark::Handlers
