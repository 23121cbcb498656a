#pragma once
// The win card of a puzzle level: it pays the level reward through the reward fly-in and
// then asks the game flow to go on. 200 money for the next level or for going home, or,
// after a rewarded ad, 200 times the multiplier under the sweeping bonus needle. While
// the coins fly the needle stands and the card ignores touches. The card never loads a
// level or writes the wallet itself.
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"
#include "puzzles/Endcard/MoneyBonusIndicator.h"
#include "puzzles/Endcard/WinEndcardUI.h"
#include "sdk/Core/Event.h"
#include "shared/Models/UserData.h"

namespace Tessark::Endcard {

class WinEndCardController : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr double BaseReward = 200;
    static constexpr const char* RewardPlacement = "reward_bonusMoneyWin";
    static constexpr const char* RewardName = "level_bonus_money";

    // Editor data.
    UI::WinEndcardUI* _ui = nullptr;
    UI::MoneyBonusIndicator* _moneyBonusIndicator = nullptr;

    CorvaneSDK::Ads::Core::Event<> onNextLevelRequest;
    CorvaneSDK::Ads::Core::Event<> onReturnHomeRequest;

    void InjectFrom(Engine::DiContainer& container) override;
    // Keeps the record and attaches the card's buttons (once).
    void Construct(Models::UserData& userData);
    // Needle back to 0 and sweeping, card shown, level index kept.
    void InitEndCard(int currentLevel);

    Engine::Task<void> OnNextLevelClick();
    Engine::Task<void> OnReturnHomeClick();
    void OnRewardClick();
    Engine::Task<void> OnRewardSuccess();
    // Pays money through the card's fly-in; completes when the coins have arrived.
    Engine::Task<void> ReceiveMoneySequence(double money, Engine::GameObject* spawnTarget);

    int CurrentLevelIndex() const { return _currentLevelIndex; }
    bool IsPaying() const { return _isPaying; }

protected:
    // After the updates, so the text matches the needle drawn in the same frame.
    void LateUpdate() override;
    void OnDestroy() override { *_alive = false; }

private:
    void BeginPayout();
    void EndPayout();

    Models::UserData* _userData = nullptr;
    int32_t _currentLevelIndex = 0;
    bool _buttonsWired = false;
    bool _isPaying = false;
    // Read by ad callbacks, which may arrive after the card is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tessark::Endcard
