#pragma once
// The HUD's money counter: it shows the player's money as a whole number and follows
// every change the record announces until it is destroyed.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/ui/UI.h"
#include "shared/Models/UserData.h"

namespace Tessark::UI {

class MoneyViewUI : public Engine::Component, public Engine::IInjectable {
public:
    // Scene reference.
    Engine::UI::Text* _moneyText = nullptr;

    // Construct with the bound record (logged when there is none).
    void InjectFrom(Engine::DiContainer& container) override;
    // Shows the current money and follows the record's money changes.
    void Construct(Models::UserData& userData);
    void OnMoneyChange(double money);

    // Rounded to a whole number (halves away from zero), no separators.
    static std::string FormatMoney(double money);

    MoneyViewUI() = default;
    MoneyViewUI(const MoneyViewUI&) = delete;
    ~MoneyViewUI() override { *_alive = false; }

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();
    Models::UserData* _userData = nullptr;
    int _subscription = 0;
    // Cleared when the view is freed: a record that outlives a view that never woke (and
    // so never unsubscribed) then calls a handler that does nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tessark::UI
