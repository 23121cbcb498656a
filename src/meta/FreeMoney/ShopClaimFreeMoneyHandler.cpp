/*
 * Pays out the daily free money and switches the block between claiming and waiting. The state
 * lives in two stores: the reset date in the save file and the claim count in the preferences.
 * CheckStartUp compares the date with today, clears the count on a new day and picks the group to
 * show. OnClaimMoney raises the count and, at the limit, starts the countdown, which calls
 * CheckStartUp again once the local day changes.
 */
#include "meta/FreeMoney/ShopClaimFreeMoneyHandler.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"
#include "meta/Calendar/LocalCalendar.h"
#include "meta/Calendar/MetaAnalytics.h"

namespace Tessark::Handlers {

using namespace Engine;
using std::chrono::system_clock;

namespace {
SaveFileStore& Store() { return SaveFileStore::Default(); }
PrefsStore& Prefs() { return PrefsStore::Default(); }
void SetActive(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

system_clock::time_point ShopClaimFreeMoneyHandler::LastReset() {
    // A date this far back makes the first CheckStartUp see a new day and start the count at 0.
    const auto fallback = LocalCalendar::Now() - std::chrono::hours(24 * 100);
    if (!Store().KeyExists(LastResetKey)) {
        Store().SaveDate(LastResetKey, fallback);
        return fallback;
    }
    return Store().LoadDate(LastResetKey, fallback);
}

int ShopClaimFreeMoneyHandler::ClaimCount() { return Prefs().GetInt(ClaimCountKey, 0); }

int ShopClaimFreeMoneyHandler::GetDayDiff(system_clock::time_point when) {
    // A clock set back gives a negative difference, which counts as 0, so no reset happens until
    // the date passes the stored one.
    return std::max(0, LocalCalendar::DayDiff(when, LocalCalendar::Now()));
}

int ShopClaimFreeMoneyHandler::GetDayDiff() const { return GetDayDiff(LastReset()); }

int ShopClaimFreeMoneyHandler::GetDayDiffFromFirstOpen() {
    return GetDayDiff(Store().LoadDate(FirstOpenDateKey, LocalCalendar::Now()));
}

void ShopClaimFreeMoneyHandler::InjectFrom(DiContainer& container) {
    // An offer already set on the component wins over the container's.
    if (!_rewardedAds) _rewardedAds = container.TryResolve<IRewardedAds>();
    Construct();
}

void ShopClaimFreeMoneyHandler::Construct() {
    // Runs on each call, so constructing again refreshes the display without adding second
    // listeners.
    CheckStartUp();
    if (_constructed) return;  // the buttons are wired once
    _constructed = true;
    if (_onClaimFreeBtn) _onClaimFreeBtn->onClick.AddListener([this] { OnClaimMoney(true); });
    if (_onClaimAdBtn) _onClaimAdBtn->onClick.AddListener([this] { OnClaimAdClick(); });
}

void ShopClaimFreeMoneyHandler::OnDestroy() {
    // Expires the weak pointer held by a pending ad callback, which then returns without touching
    // this object.
    _alive.reset();
    StopCountdown();
}

void ShopClaimFreeMoneyHandler::CheckStartUp() {
    // Calendar days count, not 24 hours: a reset at 23:50 is already a day old at 00:10. The date
    // and the count must be reset together, or the old count would block the new day.
    if (GetDayDiff() > 0) {
        Store().SaveDate(LastResetKey, LocalCalendar::Now());
        Prefs().SetInt(ClaimCountKey, 0);
    }
    const int count = ClaimCount();
    if (count == 0) SetActive(_notiObject, true);
    SetActive(_claimGroup, false);
    SetActive(_countDownGroup, false);
    if (count < ClaimsPerDay) SwitchToClaimGroup();
    else SwitchToLockAndCountdownGroup();
}

void ShopClaimFreeMoneyHandler::SwitchToClaimGroup() {
    SetActive(_claimFreeGroup, false);
    SetActive(_claimAdsGroup, false);
    // The count alone chooses the button: 0 shows the free one, 1 to 4 the ad.
    if (ClaimCount() == 0) {
        SetActive(_claimFreeGroup, true);
        SetActive(_notiObject, true);
    } else {
        SetActive(_claimAdsGroup, true);
    }
    SetActive(_claimGroup, true);
}

void ShopClaimFreeMoneyHandler::SwitchToLockAndCountdownGroup() {
    SetActive(_countDownGroup, true);
    // Ends a countdown that is still running, so that two loops never write the text or restart
    // the day together.
    StopCountdown();
    // Bound to destruction only: the day change must be seen while the host is hidden too.
    _countdownCts = std::make_unique<CancellationTokenSource>(
        CancellationTokenSource::CreateLinked(GetCancellationTokenOnDestroy()));
    CountdownSequence(_countdownCts->Token()).Forget();
}

void ShopClaimFreeMoneyHandler::StopCountdown() {
    if (_countdownCts) _countdownCts->Cancel();
    _countdownCts.reset();
    _countdownRunning = false;
}

Task<void> ShopClaimFreeMoneyHandler::CountdownSequence(CancellationToken token) {
    _countdownRunning = true;
    // Read once, as the stored date is only rewritten by CheckStartUp.
    const auto reset = LastReset();
    while (true) {
        // Checked before each wait, so a day that has already changed is handled at once. The flag
        // is cleared first because the loop ends here.
        if (GetDayDiff(reset) > 0) {
            _countdownRunning = false;
            CheckStartUp();
            co_return;
        }
        auto wait = Delay(1.f, TimeKind::Real, token);
        co_await wait;
        if (_hostPanel && _hostPanel->IsDisplay() && _countdownText)
            _countdownText->text = LocalCalendar::FormatCountdown(LocalCalendar::UntilNextMidnight(LocalCalendar::Now()));
    }
}

void ShopClaimFreeMoneyHandler::OnClaimAdClick() {
    IRewardedAds& ads = _rewardedAds ? *_rewardedAds : AdManagerRewardedAds::Shared();
    // One payment per watched ad, even if the network reports the reward twice.
    auto paid = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = _alive;
    ads.ShowReward(
        [this, paid, alive] {
            // alive is tested before this is used, as the ad may finish after the block is
            // destroyed.
            if (*paid || alive.expired()) return;
            *paid = true;
            OnClaimMoney(false);
        },
        "rw_claimShopMoney", "money_100");
}

void ShopClaimFreeMoneyHandler::OnClaimMoney(bool isFree) {
    const int count = ClaimCount();
    // A late ad reward or a stale button must not pay past the day's five claims, and the
    // free claim is the first one only.
    if (count >= ClaimsPerDay || (isFree && count != 0)) {
        Log::Warning("Free-money claim refused: " + std::to_string(count) + " claims made today");
        return;
    }
    if (_moneyParticleHandler) _moneyParticleHandler->SpawnReward(Payment, _spawnTarget);
    else Log::Error("ShopClaimFreeMoneyHandler has no money fly-in; the payment is lost");
    Prefs().SetInt(ClaimCountKey, count + 1);
    SetActive(_notiObject, false);
    // The fifth claim has count 4, and 5 > 4 locks the block; after claims one to four the ad
    // button is shown.
    if (count + 1 > ClaimsPerDay - 1) {
        SetActive(_claimGroup, false);
        SwitchToLockAndCountdownGroup();
    } else {
        SetActive(_claimFreeGroup, false);
        SetActive(_claimAdsGroup, false);
        SetActive(_claimAdsGroup, true);
    }
    // The index is the count before this claim, so the day's claims are logged as 0 to 4.
    MetaAnalytics::LogEvent("btn_get_cash", {{"index", std::to_string(count)}});
    MetaAnalytics::LogCashIncome(Payment, "shop_claim_free_money", isFree ? "free" : "ad_reward");
}

}  // namespace Tessark::Handlers
