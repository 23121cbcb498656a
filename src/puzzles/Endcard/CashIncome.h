#pragma once
// The analytics side of a money reward the player has been paid: the "cash_income" event
// and the running total of income in the preferences store ("TotalCashIncome"), mirrored
// in the analytics user property "total_cash_income".
#include <string>

namespace Tessark::Endcard {

// Logs "cash_income" with "amount", "location" and "type", adds the amount to the stored
// total and sets the user property to the new total.
void ReportCashIncome(double amount, const std::string& location, const std::string& type);
// A money amount as text without decimals ("1000"), rounded to the nearest whole unit.
std::string AmountText(double amount);

}  // namespace Tessark::Endcard
