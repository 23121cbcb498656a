#pragma once
// The daily free-money block: up to five payments of 100 money per local calendar day,
// the first free and the next four each after a rewarded ad; then a countdown to the next
// local midnight, when the count starts again. It lives inside a host panel and asks the
// panel only whether it is shown, to decide whether the countdown text needs updating.
#include <chrono>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UI.h"
#include "meta/Calendar/IRewardedAds.h"
#include "shared/Rewards/MoneyParticleHandler.h"
#include "shared/UI/PopupBaseUI.h"

namespace Tessark::Handlers {

class ShopClaimFreeMoneyHandler : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* LastResetKey = "LastClaimShopMoneyFree";
    static constexpr const char* ClaimCountKey = "TotalClaimShopMoneyFree";
    static constexpr const char* FirstOpenDateKey = "FirstOpenDate";
    static constexpr int ClaimsPerDay = 5;
    static constexpr int Payment = 100;

    // Editor data.
    Game::Core::Internals::PopupBaseUI* _hostPanel = nullptr;
    Engine::GameObject* _claimGroup = nullptr;
    Engine::GameObject* _countDownGroup = nullptr;
    Engine::GameObject* _claimFreeGroup = nullptr;
    Engine::GameObject* _claimAdsGroup = nullptr;
    Engine::UI::Button* _onClaimFreeBtn = nullptr;
    Engine::UI::Button* _onClaimAdBtn = nullptr;
    Util::MoneyParticleHandler* _moneyParticleHandler = nullptr;
    Engine::GameObject* _spawnTarget = nullptr;
    Engine::UI::Text* _countdownText = nullptr;
    Engine::GameObject* _notiObject = nullptr;
    // The rewarded offer; the ad facade when the scene binds none.
    IRewardedAds* _rewardedAds = nullptr;

    // Takes an IRewardedAds when one is bound, then Construct().
    void InjectFrom(Engine::DiContainer& container) override;
    void Construct();

    void CheckStartUp();
    void SwitchToClaimGroup();
    void SwitchToLockAndCountdownGroup();
    void OnClaimMoney(bool isFree);
    // The ad button's action.
    void OnClaimAdClick();

    int GetDayDiff() const;
    static int GetDayDiff(std::chrono::system_clock::time_point when);
    static int GetDayDiffFromFirstOpen();
    // The stored reset moment; a missing one is stored as now minus 100 days.
    static std::chrono::system_clock::time_point LastReset();
    static int ClaimCount();
    bool IsCountdownRunning() const { return _countdownRunning; }

protected:
    void OnDestroy() override;

private:
    Engine::Task<void> CountdownSequence(Engine::CancellationToken token);
    void StopCountdown();

    std::unique_ptr<Engine::CancellationTokenSource> _countdownCts;
    bool _countdownRunning = false;
    bool _constructed = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tessark::Handlers
