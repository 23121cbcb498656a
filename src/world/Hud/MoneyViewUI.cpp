/*
 * Keeps a text in step with the player's money by subscribing to the record and formatting each
 * announced amount.
 */
#include "world/Hud/MoneyViewUI.h"

#include <cmath>
#include <cstdio>

#include "engine/Log.h"

namespace Tessark::UI {

std::string MoneyViewUI::FormatMoney(double money) {
    if (std::isnan(money)) return "0";
    double whole = std::round(money);
    if (whole == 0) whole = 0;  // no "-0" for a small debt
    // The largest double has 309 digits, so 400 characters hold any value with its sign and
    // terminator.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", whole);
    return text;
}

void MoneyViewUI::InjectFrom(Engine::DiContainer& container) {
    if (auto* userData = container.TryResolve<Models::UserData>()) Construct(*userData);
    else Engine::Log::Error("MoneyViewUI: no UserData is bound");
}

void MoneyViewUI::Construct(Models::UserData& userData) {
    // Dropping the old subscription first keeps one view from following two records.
    Unsubscribe();
    _userData = &userData;
    _subscription = userData.onMoneyChange.Subscribe([this, alive = _alive](double money) {
        if (*alive) OnMoneyChange(money);
    });
    // Shows the present amount at once instead of waiting for the first change.
    OnMoneyChange(userData.money);
}

void MoneyViewUI::OnMoneyChange(double money) {
    if (_moneyText) _moneyText->text = FormatMoney(money);
}

void MoneyViewUI::Unsubscribe() {
    if (_userData && _subscription) _userData->onMoneyChange.Unsubscribe(_subscription);
    _userData = nullptr;
    _subscription = 0;
}

void MoneyViewUI::OnDestroy() { Unsubscribe(); }

}  // namespace Tessark::UI
