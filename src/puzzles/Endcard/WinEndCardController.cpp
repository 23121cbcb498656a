/*
 * Runs the win card: shows it, keeps the bonus text in step with the needle and pays the reward
 * before the game flow goes on. The three ways out share one path: lock the card, await the coin
 * fly-in, unlock it, raise a request, hide the card. The bonus way waits for a rewarded ad first,
 * and the ad's callback starts its payout. The _isPaying flag keeps two payouts from overlapping.
 */
#include "puzzles/Endcard/WinEndCardController.h"

#include <string>

#include "engine/Log.h"
#include "engine/di/DiContainer.h"
#include "puzzles/Endcard/CashIncome.h"
#include "sdk/Core/FirebaseService.h"
#include "sdk/Runtime/AdManager.h"

namespace Tessark::Endcard {
using namespace Engine;
using CorvaneSDK::Ads::Core::FirebaseService;
using CorvaneSDK::Ads::Runtime::AdManager;

namespace {
// The first five levels log their choices once per player.
void LogOnceForEarlyLevel(const char* prefix, int levelIndex) {
    // Level indices count from 0: index 4 is the fifth level and is logged with the suffix 5.
    if (levelIndex > 4) return;
    if (auto* firebase = FirebaseService::Instance) firebase->LogEventFTUE(prefix + std::to_string(levelIndex + 1));
}
}  // namespace

void WinEndCardController::InjectFrom(DiContainer& container) { Construct(container.Resolve<Models::UserData>()); }

void WinEndCardController::Construct(Models::UserData& userData) {
    _userData = &userData;
    if (_buttonsWired || !_ui) return;
    _buttonsWired = true;
    if (_ui->nextLevelBtn) _ui->nextLevelBtn->onClick.AddListener([this] { OnNextLevelClick().Forget(); });
    if (_ui->rewardBtn) _ui->rewardBtn->onClick.AddListener([this] { OnRewardClick(); });
    if (_ui->returnHomeBtn) _ui->returnHomeBtn->onClick.AddListener([this] { OnReturnHomeClick().Forget(); });
}

void WinEndCardController::InitEndCard(int currentLevel) {
    if (_moneyBonusIndicator) _moneyBonusIndicator->DoReset();
    if (_ui) _ui->Display(true);
    _currentLevelIndex = currentLevel;
}

void WinEndCardController::LateUpdate() {
    if (!_ui || !_ui->rewardText) return;
    const double bonus = _moneyBonusIndicator ? _moneyBonusIndicator->GetBonus() : 1;
    // After a reset the needle stands at 0, in the 5 zone, so the text reads 1000. Without a
    // needle it shows the plain 200.
    _ui->rewardText->text = AmountText(bonus * BaseReward);
}

void WinEndCardController::BeginPayout() {
    _isPaying = true;
    if (_moneyBonusIndicator) _moneyBonusIndicator->IsPause = true;
    if (_ui && _ui->canvasGroup) _ui->canvasGroup->interactable = false;
}

void WinEndCardController::EndPayout() {
    _isPaying = false;
    if (_ui && _ui->canvasGroup) _ui->canvasGroup->interactable = true;
}

Task<void> WinEndCardController::OnNextLevelClick() {
    // The button starts this task and does not wait for it, so another click could come while the
    // coins still fly; the flag turns it away.
    if (_isPaying) co_return;
    LogOnceForEarlyLevel("FTUE_level_miss_", _currentLevelIndex);
    BeginPayout();
    auto pay = ReceiveMoneySequence(BaseReward, _ui && _ui->nextLevelBtn ? &_ui->nextLevelBtn->gameObject() : nullptr);
    co_await pay;
    EndPayout();
    onNextLevelRequest.Invoke();
    if (_ui) _ui->Display(false);
    ReportCashIncome(BaseReward, "complete_level", "free");
}

Task<void> WinEndCardController::OnReturnHomeClick() {
    if (_isPaying) co_return;
    BeginPayout();
    auto pay =
        ReceiveMoneySequence(BaseReward, _ui && _ui->returnHomeBtn ? &_ui->returnHomeBtn->gameObject() : nullptr);
    co_await pay;
    EndPayout();
    onReturnHomeRequest.Invoke();
    if (_ui) _ui->Display(false);
}

void WinEndCardController::OnRewardClick() {
    if (_isPaying) return;
    if (auto* firebase = FirebaseService::Instance) firebase->LogEvent("btn_claim_ads");
    LogOnceForEarlyLevel("FTUE_level_reward_", _currentLevelIndex);
    AdManager* ads = AdManager::Instance;
    if (!ads) {
        Log::Error("The win card's bonus needs the ad manager, which is missing");
        return;
    }
    // The needle keeps sweeping until the reward arrives; no reward, nothing happens.
    std::weak_ptr<bool> alive = _alive;
    ads->ShowReward(
        [this, alive] {
            // The lock fails once the controller's memory is gone, and the flag is false from
            // OnDestroy on, even if the memory still exists. Only past both checks may this be
            // used.
            if (auto a = alive.lock(); a && *a) OnRewardSuccess().Forget();
        },
        nullptr, RewardPlacement, RewardName);
}

Task<void> WinEndCardController::OnRewardSuccess() {
    // The ad is requested without BeginPayout, so the other buttons stay live and one of them may
    // have started a payout before the reward came.
    if (_isPaying) {
        Log::Warning("A bonus reward arrived while the win card was already paying; it is ignored");
        co_return;
    }
    BeginPayout();
    // Read after BeginPayout has stopped the needle, so the amount paid matches the text shown
    // while the coins fly. In a 4 zone it is 4 * 200 = 800.
    const float multiplier = _moneyBonusIndicator ? _moneyBonusIndicator->GetBonus() : 1.f;
    const float bonus = multiplier * static_cast<float>(BaseReward);
    auto pay = ReceiveMoneySequence(bonus, _ui && _ui->rewardBtn ? &_ui->rewardBtn->gameObject() : nullptr);
    co_await pay;
    EndPayout();
    onNextLevelRequest.Invoke();
    if (_ui) _ui->Display(false);
    ReportCashIncome(bonus, "complete_level", "ad_reward");
}

Task<void> WinEndCardController::ReceiveMoneySequence(double money, GameObject* spawnTarget) {
    Util::MoneyParticleHandler* handler = _ui ? _ui->moneyParticleHandler : nullptr;
    // The task still completes normally, so the caller unlocks the card and moves the flow on
    // instead of leaving the player stuck.
    if (!handler) {
        Log::Error("The win card has no reward fly-in; " + AmountText(money) + " money cannot be paid");
        co_return;
    }
    if (!handler->_moneyParticleTemplate) {
        // The fly-in could not run and would never call back; pay without the coins.
        Log::Error("The win card's reward fly-in has no coin template; paying without it");
        handler->AddMoney(money);
        co_return;
    }
    // Shared, because both the fly-in's callback and the wait below hold the flag, and the
    // callback may run after this coroutine has ended.
    auto done = std::make_shared<bool>(false);
    handler->SpawnReward(money, spawnTarget, [done] { *done = true; });
    // Turns the callback into something to await. The token ties the wait to the component, so it
    // does not go on after the card is destroyed.
    auto arrived = WaitUntil([done] { return *done; }, GetCancellationTokenOnDestroy());
    co_await arrived;
}

}  // namespace Tessark::Endcard
