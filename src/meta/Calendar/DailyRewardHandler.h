#pragma once
// The daily check-in calendar popup: one slot may be claimed per local calendar day, in
// calendar order, wrapping to the first after the last; days without a claim are not
// lost. A slot pays money and tickets through the reward fly-ins and can unlock a palette
// item; while nothing is claimable the popup counts down to the stored claim moment. The
// progress lives in the save-file store ("NextClaimDailyRewardDate", "DailyRewardClaimIndex").
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UI.h"
#include "meta/Calendar/DailyRewardElement.h"
#include "meta/Calendar/IRewardPalette.h"
#include "sdk/RemoteConfigStaticValueHandler.h"
#include "shared/Rewards/MoneyParticleHandler.h"
#include "shared/UI/PopupBaseUI.h"
#include "shared/Models/UserData.h"

namespace Tessark::Handlers {

class DailyRewardHandler : public Game::Core::Internals::PopupBaseUI, public Engine::IInjectable {
public:
    using Reward = DailyRewardElement::Reward;
    static constexpr const char* NextClaimDateKey = "NextClaimDailyRewardDate";
    static constexpr const char* ClaimIndexKey = "DailyRewardClaimIndex";
    static constexpr const char* ClaimCountKey = "DailyRewardCount";
    // The slot whose element, once owned, is replaced by the spare slot.
    static constexpr int SeventhSlot = 6;

    // Editor data.
    Engine::UI::Button* _openBtn = nullptr;
    Engine::UI::Button* _closeBtn = nullptr;
    Engine::UI::Button* _claimBtn = nullptr;
    Engine::GameObject* _claimGroup = nullptr;
    Engine::GameObject* _countdownGroup = nullptr;
    Engine::UI::Text* _countdownText = nullptr;
    std::vector<DailyRewardElement*> _rewardElements;
    IRewardPalette* _elementOptionPanel = nullptr;
    Util::MoneyParticleHandler* _moneyParticleHandler = nullptr;
    Util::MoneyParticleHandler* _spinParticleHandler = nullptr;
    Engine::GameObject* _notifyRewardObj = nullptr;
    Engine::UI::Text* _spinText = nullptr;
    DailyRewardElement* _secondWeekSevenReward = nullptr;

    // Resolves UserData, the frozen flags and, when no palette is set, a bound
    // IRewardPalette or else the scene's ElementOptionPanel.
    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(Models::UserData& userData, const RemoteConfigStaticValueHandler& flags);

    void CheckDailyReward();
    void OnClaimClick();
    void OnClaimReward(const std::vector<Reward>& rewards);
    void UpdateSpin(double spin);
    // The seventh-slot replacement alone.
    void CheckReward();

    // The stored claim moment; a missing one is stored as now minus one second.
    static std::chrono::system_clock::time_point NextClaimDate();
    static int ClaimIndex();
    bool IsClaimable() const { return _claimable; }
    bool IsCountdownRunning() const { return _countdownRunning; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<void> Countdown(Engine::CancellationToken token);
    void StartCountdown();
    void CancelCountdown();

    Models::UserData* _userData = nullptr;
    std::unique_ptr<IRewardPalette> _palettePanel;
    std::unique_ptr<UserDataRewardPalette> _fallbackPalette;
    std::unique_ptr<Engine::CancellationTokenSource> _countDownCts;
    int _spinSubscription = 0;
    bool _claimable = false;
    bool _countdownRunning = false;
};

}  // namespace Tessark::Handlers
