/*
 * Checks which kind of spin the player may take, charges for it, runs the strip and hands the
 * prize to a fly-in. InjectFrom leads to Construct, which wires the buttons and the strip's
 * completion event; the three spin buttons all end in Spin once their own checks pass. The stored
 * date chooses between the free and the paid view. _spinning bars a second spin until the strip's
 * callback, and _alive tells late callbacks that the popup is gone.
 */
#include "meta/Spin/DailySpinFacade.h"

#include <cmath>
#include <memory>

#include "engine/Log.h"
#include "meta/Calendar/LocalCalendar.h"
#include "meta/Calendar/MetaAnalytics.h"

namespace Tessark::Handlers {

using namespace Engine;
using std::chrono::system_clock;

namespace {
SaveFileStore& Store() { return SaveFileStore::Default(); }
}  // namespace

// Reading can also write: the first call on a new save stores a moment one second in the past, so
// the strict comparison in IsFreeSpin holds at once and the first spin is free.
system_clock::time_point DailySpinFacade::NextFreeSpinDate() {
    if (!Store().KeyExists(NextFreeSpinDateKey)) {
        auto first = LocalCalendar::Now() - std::chrono::seconds(1);
        Store().SaveDate(NextFreeSpinDateKey, first);
        return first;
    }
    return Store().LoadDate(NextFreeSpinDateKey, LocalCalendar::Now() - std::chrono::seconds(1));
}

bool DailySpinFacade::IsFreeSpin() const { return LocalCalendar::Now() > NextFreeSpinDate(); }

void DailySpinFacade::InjectFrom(DiContainer& container) {
    // An offer set beforehand is kept, and a missing one is no error because OnClaimRewardSpin has
    // a fallback. Without user data or flags, Construct is not reached and no button gets a
    // listener.
    if (!_rewardedAds) _rewardedAds = container.TryResolve<IRewardedAds>();
    auto* userData = container.TryResolve<Models::UserData>();
    auto* flags = container.TryResolve<RemoteConfigStaticValueHandler>();
    if (!userData || !flags) {
        Log::Error("DailySpinFacade: UserData or RemoteConfigStaticValueHandler is not bound");
        return;
    }
    Construct(*userData, *flags);
}

void DailySpinFacade::Construct(Models::UserData& userData, const RemoteConfigStaticValueHandler& flags) {
    // A second Construct must not pay each prize twice or wire the buttons again.
    if (!_constructed) {
        _constructed = true;
        std::weak_ptr<bool> alive = _alive;
        if (_dailySpinHandler)
            _dailySpinHandler->onCompleteSpin.Subscribe([this, alive](const std::vector<Reward>& r) {
                if (!alive.expired()) OnClaimReward(r);
            });
        if (_openBtn) _openBtn->onClick.AddListener([this] { Show(true); });
        if (_closeBtn) _closeBtn->onClick.AddListener([this] { Hide(true); });
        if (_freeSpinBtn) _freeSpinBtn->onClick.AddListener([this] { OnFreeSpin(); });
        if (_spinBtn) _spinBtn->onClick.AddListener([this] { OnSpin(); });
        if (_rewardSpinBtn) _rewardSpinBtn->onClick.AddListener([this] { OnClaimRewardSpin(); });
    }
    // This part runs on every call: the old user data must lose its subscription before the
    // pointer is replaced, or its ticket changes would still reach the text.
    if (_userData && _spinSubscription) _userData->onSpinChange.Unsubscribe(_spinSubscription);
    _userData = &userData;
    _spinSubscription = userData.onSpinChange.Subscribe([this](double spin) { UpdateSpinView(spin); });
    UpdateView();
    UpdateSpinView(userData.spin);
    if (!IsFreeSpin()) StartCountdown();
    if (!flags.IsLuckySpinOn() && _openBtn) _openBtn->gameObject().SetActive(false);
}

void DailySpinFacade::OnDestroy() {
    _alive.reset();
    if (_countdownCts) _countdownCts->Cancel();
    if (_userData && _spinSubscription) _userData->onSpinChange.Unsubscribe(_spinSubscription);
    _spinSubscription = 0;
}

// Both groups go off first so that the free and the paid view never show together. In the paid
// view 3 tickets bring up the ticket button, 0 the ad button.
void DailySpinFacade::UpdateView() {
    if (_freeSpinGroup) _freeSpinGroup->SetActive(false);
    if (_spinGroup) _spinGroup->SetActive(false);
    if (IsFreeSpin()) {
        if (_freeSpinGroup) _freeSpinGroup->SetActive(true);
        if (_notifyFreeSpinObj) _notifyFreeSpinObj->SetActive(true);
        return;
    }
    const bool hasTickets = _userData && _userData->spin > 0;
    if (_spinBtn) _spinBtn->gameObject().SetActive(hasTickets);
    if (_rewardSpinBtn) _rewardSpinBtn->gameObject().SetActive(!hasTickets);
    if (_spinGroup) _spinGroup->SetActive(true);
    if (_notifyFreeSpinObj) _notifyFreeSpinObj->SetActive(false);
}

void DailySpinFacade::UpdateSpinView(double spin) {
    if (_spinAmountText) _spinAmountText->text = std::to_string(static_cast<long long>(std::trunc(spin)));
}

void DailySpinFacade::StartCountdown() {
    if (_countdownCts) _countdownCts->Cancel();
    _countdownCts = std::make_unique<CancellationTokenSource>(
        CancellationTokenSource::CreateLinked(GetCancellationTokenOnDestroy()));
    NextFreeCountdown(_countdownCts->Token()).Forget();
}

Task<void> DailySpinFacade::NextFreeCountdown(CancellationToken token) {
    // Read once, since OnFreeSpin starts a new countdown after it stores a new date.
    const auto next = NextFreeSpinDate();
    while (true) {
        // Game time only paces the checks; the decision below compares calendar time, so halted
        // game time delays the refresh without moving the deadline.
        auto wait = Delay(1.f, TimeKind::Game, token);
        co_await wait;
        // While the spin group is off nothing is checked, not even the deadline; the loop just
        // waits for the next second.
        if (!_spinGroup || !_spinGroup->activeSelf()) continue;
        const auto now = LocalCalendar::Now();
        // The free spin is back only strictly after the stored moment.
        if (now > next) {
            UpdateView();
            co_return;
        }
        if (_countdownText) _countdownText->text = LocalCalendar::FormatCountdown(LocalCalendar::UntilNextMidnight(now));
    }
}

void DailySpinFacade::OnFreeSpin() {
    if (_spinning || !IsFreeSpin()) return;
    // The date must move before the two calls below, as both read it; UpdateView would otherwise
    // show the free group again.
    Store().SaveDate(NextFreeSpinDateKey, LocalCalendar::StartOfNextDay(LocalCalendar::Now()));
    UpdateView();
    StartCountdown();
    Spin("free", "free", true);
}

void DailySpinFacade::OnSpin() {
    if (_spinning || !_userData || _userData->spin < 1) return;
    _userData->AddSpin(-1, true);
    Spin("spend", "free", false);
}

void DailySpinFacade::OnClaimRewardSpin() {
    if (_spinning) return;
    IRewardedAds& ads = _rewardedAds ? *_rewardedAds : AdManagerRewardedAds::Shared();
    // One spin per watched ad, even if the network reports the reward twice.
    auto paid = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = _alive;
    ads.ShowReward(
        [this, paid, alive] {
            if (*paid || alive.expired()) return;
            *paid = true;
            // Another spin may have begun while the ad was shown, and two must not run on one
            // strip.
            if (_spinning) return;
            Spin("ads", "ad_reward", false);
        },
        "rw_spin", "spin");
}

void DailySpinFacade::Spin(const std::string& analyticsType, const std::string& cashType, bool firstUse) {
    if (!_dailySpinHandler) {
        Log::Error("DailySpinFacade on " + gameObject().name() + " has no strip");
        return;
    }
    // Set before DoSpin, because a strip with nothing to scroll runs the callback before DoSpin
    // returns; setting it later would leave the popup locked.
    _spinning = true;
    if (_screenBlocker) _screenBlocker->SetActive(true);
    Spins::DailySpinElement* chosen = nullptr;
    std::weak_ptr<bool> alive = _alive;
    _dailySpinHandler->DoSpin(chosen, [this, alive] {
        if (alive.expired()) return;
        _spinning = false;
        if (_screenBlocker) _screenBlocker->SetActive(false);
        UpdateView();
    });
    // DoSpin fills chosen at the draw, so logging need not wait for the scroll. With no slot it is
    // null, and the callback has already lifted the lock.
    if (!chosen) return;
    MetaAnalytics::LogEvent("funtion_spin", {{"type", analyticsType}, {"index", std::to_string(chosen->index)}});
    if (firstUse) MetaAnalytics::LogEventFTUE("FTUE_spin_click");
    if (!chosen->rewards.empty() && chosen->rewards.front().type == "money")
        MetaAnalytics::LogCashIncome(chosen->rewards.front().amount, "spin_daily", cashType);
}

void DailySpinFacade::OnClaimReward(const std::vector<Reward>& rewards) {
    if (rewards.empty()) return;
    const Reward& prize = rewards.front();
    if (prize.type == "money") {
        if (_moneyParticleHandler) _moneyParticleHandler->SpawnReward(prize.amount, _rewardSpawnTarget);
        else Log::Error("DailySpinFacade has no money fly-in; the prize is lost");
    } else if (prize.type == "spin") {
        if (_spinParticleHandler) {
            std::weak_ptr<bool> alive = _alive;
            // The refresh at the spin's end may come before the tickets are counted, so the
            // buttons are chosen again here.
            _spinParticleHandler->SpawnTicket(prize.amount, _rewardSpawnTarget, [this, alive] {
                if (!alive.expired()) UpdateView();
            });
        } else {
            Log::Error("DailySpinFacade has no ticket fly-in; the prize is lost");
        }
    } else if (prize.type == "element") {
        // The strip pays money and tickets only; an element prize in the content is a slip.
        Log::Warning("A spin prize of type element (" + prize.metadata + ") pays nothing");
    }
}

}  // namespace Tessark::Handlers
