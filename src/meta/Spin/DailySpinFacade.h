#pragma once
// The lucky-spin popup: one free spin per local calendar day, further spins for one ticket
// each, or, without tickets, for a rewarded ad. Analytics are logged when the strip starts
// to move and the prize (money or tickets) flies to the wallet when it stops. While the
// free spin is used the popup counts down to the next local midnight.
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UI.h"
#include "meta/Calendar/IRewardedAds.h"
#include "meta/Spin/DailySpinHandler.h"
#include "sdk/RemoteConfigStaticValueHandler.h"
#include "shared/Rewards/MoneyParticleHandler.h"
#include "shared/UI/PopupBaseUI.h"
#include "shared/Models/UserData.h"

namespace Tessark::Handlers {

class DailySpinFacade : public Game::Core::Internals::PopupBaseUI, public Engine::IInjectable {
public:
    using Reward = Spins::DailySpinElement::Reward;
    static constexpr const char* NextFreeSpinDateKey = "NextFreeSpinDate";

    // Editor data.
    Engine::UI::Button* _openBtn = nullptr;
    Engine::UI::Button* _closeBtn = nullptr;
    Spins::DailySpinHandler* _dailySpinHandler = nullptr;
    Util::MoneyParticleHandler* _moneyParticleHandler = nullptr;
    Util::MoneyParticleHandler* _spinParticleHandler = nullptr;
    Engine::GameObject* _rewardSpawnTarget = nullptr;
    Engine::UI::Text* _spinAmountText = nullptr;
    Engine::UI::Text* _countdownText = nullptr;
    Engine::GameObject* _freeSpinGroup = nullptr;
    Engine::GameObject* _spinGroup = nullptr;
    Engine::UI::Button* _freeSpinBtn = nullptr;
    Engine::UI::Button* _spinBtn = nullptr;
    Engine::UI::Button* _rewardSpinBtn = nullptr;
    Engine::GameObject* _screenBlocker = nullptr;
    Engine::GameObject* _notifyFreeSpinObj = nullptr;
    // The rewarded offer; the ad facade when the scene binds none.
    IRewardedAds* _rewardedAds = nullptr;

    // Resolves UserData, the frozen flags and, when bound, an IRewardedAds.
    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(Models::UserData& userData, const RemoteConfigStaticValueHandler& flags);

    bool IsFreeSpin() const;
    void UpdateView();
    void UpdateSpinView(double spin);
    void OnFreeSpin();
    void OnSpin();
    void OnClaimRewardSpin();
    void OnClaimReward(const std::vector<Reward>& rewards);
    Engine::Task<void> NextFreeCountdown(Engine::CancellationToken token);

    // The stored moment after which the free spin is back; a missing one is stored as now
    // minus one second.
    static std::chrono::system_clock::time_point NextFreeSpinDate();
    bool IsSpinInProgress() const { return _spinning; }

protected:
    void OnDestroy() override;

private:
    // Spins the strip and logs the start; analyticsType names the spin in "funtion_spin",
    // cashType the prize in "cash_income".
    void Spin(const std::string& analyticsType, const std::string& cashType, bool firstUse);
    void StartCountdown();

    Models::UserData* _userData = nullptr;
    int _spinSubscription = 0;
    bool _spinning = false;
    bool _constructed = false;
    std::unique_ptr<Engine::CancellationTokenSource> _countdownCts;
    // Callbacks that may outlive the popup (ads, fly-ins, the scroll) check it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tessark::Handlers
