/*
 * Runs a check-in calendar from two stored values, the next claim moment and the index of the slot
 * to claim. CheckDailyReward reads both and sets slots, buttons, badge and countdown to match;
 * Start, a finished countdown and a paid claim all end up there. Claims from a slot's button or
 * the popup's button pass through the slot's onClaim into OnClaimReward, which pays, stores the
 * new values and refreshes. InjectFrom supplies the user data and the palette that unlocks
 * elements.
 */
#include "meta/Calendar/DailyRewardHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "meta/Calendar/LocalCalendar.h"
#include "meta/Calendar/MetaAnalytics.h"
#include "meta/Calendar/PaletteRewardPalette.h"

namespace Tessark::Handlers {

using namespace Engine;
using std::chrono::system_clock;

namespace {
SaveFileStore& Store() { return SaveFileStore::Default(); }

// Fractions are dropped, not rounded: 2.9 shows as "2".
std::string WholeTickets(double spin) { return std::to_string(static_cast<long long>(std::trunc(spin))); }
}  // namespace

system_clock::time_point DailyRewardHandler::NextClaimDate() {
    if (!Store().KeyExists(NextClaimDateKey)) {
        // One second back, so that the strict comparison in CheckDailyReward passes at once on a
        // first run.
        auto first = LocalCalendar::Now() - std::chrono::seconds(1);
        Store().SaveDate(NextClaimDateKey, first);
        return first;
    }
    // An unreadable date makes the calendar claimable rather than locking it for good.
    return Store().LoadDate(NextClaimDateKey, LocalCalendar::Now() - std::chrono::seconds(1));
}

int DailyRewardHandler::ClaimIndex() { return Store().Load<int>(ClaimIndexKey, 0); }

void DailyRewardHandler::InjectFrom(DiContainer& container) {
    if (!_elementOptionPanel) _elementOptionPanel = container.TryResolve<IRewardPalette>();
    if (!_elementOptionPanel)
        if (auto* panel = container.TryResolve<Tessark::UI::ElementOptionPanel>()) {
            // _elementOptionPanel does not own what it points to, so _palettePanel keeps the
            // adapter alive.
            _palettePanel = std::make_unique<PaletteRewardPalette>(*panel);
            _elementOptionPanel = _palettePanel.get();
        }
    auto* userData = container.TryResolve<Models::UserData>();
    auto* flags = container.TryResolve<RemoteConfigStaticValueHandler>();
    if (!userData || !flags) {
        Log::Error("DailyRewardHandler: UserData or RemoteConfigStaticValueHandler is not bound");
        return;
    }
    Construct(*userData, *flags);
}

void DailyRewardHandler::Construct(Models::UserData& userData, const RemoteConfigStaticValueHandler& flags) {
    // A repeated Construct must drop the earlier subscription first, while _userData still points
    // to the object that holds it; an id of 0 means there is none.
    if (_userData && _spinSubscription) _userData->onSpinChange.Unsubscribe(_spinSubscription);
    _userData = &userData;
    UpdateSpin(userData.spin);
    _spinSubscription = userData.onSpinChange.Subscribe([this](double spin) { UpdateSpin(spin); });
    if (!_elementOptionPanel) {
        _fallbackPalette = std::make_unique<UserDataRewardPalette>(userData);
        _elementOptionPanel = _fallbackPalette.get();
    }
    if (!flags.IsDailyRewardOn() && _openBtn) _openBtn->gameObject().SetActive(false);
}

void DailyRewardHandler::Start() {
    for (auto* slot : _rewardElements)
        if (slot) slot->onClaim.Subscribe([this](const std::vector<Reward>& r) { OnClaimReward(r); });
    // The spare is not in _rewardElements until CheckReward puts it there, so it gets its own
    // subscription.
    if (_secondWeekSevenReward)
        _secondWeekSevenReward->onClaim.Subscribe([this](const std::vector<Reward>& r) { OnClaimReward(r); });
    CheckDailyReward();
    if (_openBtn) _openBtn->onClick.AddListener([this] { Show(true); });
    if (_closeBtn) _closeBtn->onClick.AddListener([this] { Hide(true); });
    if (_claimBtn) _claimBtn->onClick.AddListener([this] { OnClaimClick(); });
}

void DailyRewardHandler::OnDestroy() {
    CancelCountdown();
    // The callback captures this, so it must not outlive the component.
    if (_userData && _spinSubscription) _userData->onSpinChange.Unsubscribe(_spinSubscription);
    _spinSubscription = 0;
}

// Replaces the seventh slot with the spare once the player owns the element named by the slot's
// first reward. The local seventh is a reference into the list, so the assignment changes the list
// itself, and the next call stops at the comparison with the spare.
void DailyRewardHandler::CheckReward() {
    if (!_userData || !_secondWeekSevenReward) return;
    if (static_cast<int>(_rewardElements.size()) <= SeventhSlot) return;
    DailyRewardElement*& seventh = _rewardElements[SeventhSlot];
    if (!seventh || seventh == _secondWeekSevenReward || seventh->rewards.empty()) return;
    if (!_userData->HasOwnedElementItem(seventh->rewards.front().metadata)) return;
    seventh->gameObject().SetActive(false);
    seventh = _secondWeekSevenReward;
    seventh->gameObject().SetActive(true);
}

void DailyRewardHandler::CheckDailyReward() {
    if (_rewardElements.empty()) {
        // Nothing could ever be claimed: no badge, no claim and no countdown to wait on.
        Log::Error("DailyRewardHandler on " + gameObject().name() + " has no slots");
        _claimable = false;
        CancelCountdown();
        if (_countdownGroup) _countdownGroup->SetActive(false);
        if (_claimGroup) _claimGroup->SetActive(false);
        if (_notifyRewardObj) _notifyRewardObj->SetActive(false);
        return;
    }
    int index = ClaimIndex();
    const auto next = NextClaimDate();
    _claimable = LocalCalendar::Now() > next;
    const int count = static_cast<int>(_rewardElements.size());
    // The wrap waits until a claim is possible. With seven slots the last claim stores 7, so all
    // seven show as claimed until the next claim moment, and only then does the index return to 0.
    if (_claimable) {
        CheckReward();
        // A stored index past the end (or a damaged negative one) starts the calendar over.
        if (index >= count || index < 0) {
            Store().Save(ClaimIndexKey, 0);
            index = 0;
        }
    }
    for (int k = 0; k < count; ++k) {
        DailyRewardElement* slot = _rewardElements[static_cast<size_t>(k)];
        if (!slot) continue;
        // With index 2, slots 0 and 1 are claimed, slot 2 is claimable or, before the claim
        // moment, locked, and later slots are locked.
        auto state = k < index                   ? DailyRewardElement::State::Claimed
                     : k == index && _claimable ? DailyRewardElement::State::Unclaimed
                                                 : DailyRewardElement::State::Locked;
        slot->SwitchState(state);
        if (slot->CountdownText) slot->CountdownText->gameObject().SetActive(false);
    }
    if (_countdownGroup) _countdownGroup->SetActive(false);
    if (_claimGroup) _claimGroup->SetActive(false);
    if (_claimable) {
        if (_claimBtn) _claimBtn->interactable = true;
        if (_claimGroup) _claimGroup->SetActive(true);
        if (_notifyRewardObj) _notifyRewardObj->SetActive(true);
        return;
    }
    StartCountdown();
    if (_claimBtn) _claimBtn->interactable = false;
    if (_countdownGroup) _countdownGroup->SetActive(true);
    if (_notifyRewardObj) _notifyRewardObj->SetActive(false);
}

void DailyRewardHandler::CancelCountdown() {
    if (_countDownCts) _countDownCts->Cancel();
    _countDownCts.reset();
    // Countdown clears the flag itself only after its loop ends, so an interrupted one needs it
    // cleared here.
    _countdownRunning = false;
}

void DailyRewardHandler::StartCountdown() {
    CancelCountdown();
    // Linked to the destroy token, so the wait can end with the component as well as through
    // CancelCountdown.
    _countDownCts = std::make_unique<CancellationTokenSource>(
        CancellationTokenSource::CreateLinked(GetCancellationTokenOnDestroy()));
    Countdown(_countDownCts->Token()).Forget();
}

Task<void> DailyRewardHandler::Countdown(CancellationToken token) {
    _countdownRunning = true;
    const auto next = NextClaimDate();
    // Claimable means strictly later than the stored moment, so wait past it.
    while (!(LocalCalendar::Now() > next)) {
        // The delay only paces the refresh. The time left is worked out anew from the calendar
        // clock each round, so inexact delays do not add up.
        auto wait = Delay(1.f, TimeKind::Game, token);
        co_await wait;
        auto left = std::chrono::floor<std::chrono::seconds>(next - LocalCalendar::Now());
        if (_countdownText) _countdownText->text = LocalCalendar::FormatCountdown(left);
    }
    _countdownRunning = false;
    CheckDailyReward();
}

// Goes through the slot so that both buttons share one path and one check; at most one slot is
// Unclaimed after a refresh.
void DailyRewardHandler::OnClaimClick() {
    for (auto* slot : _rewardElements)
        if (slot && slot->Status() == DailyRewardElement::State::Unclaimed) {
            slot->InvokeClaimReward();
            return;
        }
}

void DailyRewardHandler::OnClaimReward(const std::vector<Reward>& rewards) {
    // One claim per day, whoever raised it.
    if (!(LocalCalendar::Now() > NextClaimDate())) return;
    // Read before paying, because the index stored below already names the next slot.
    const int index = ClaimIndex();
    GameObject* spot = nullptr;
    if (index >= 0 && index < static_cast<int>(_rewardElements.size()) && _rewardElements[static_cast<size_t>(index)])
        spot = &_rewardElements[static_cast<size_t>(index)]->gameObject();
    for (const Reward& reward : rewards) {
        if (reward.name == "money") {
            if (_moneyParticleHandler) _moneyParticleHandler->SpawnReward(reward.amount, spot);
            else Log::Error("DailyRewardHandler has no money fly-in; the money reward is lost");
            MetaAnalytics::LogCashIncome(reward.amount, "daily_reward", "free");
        } else if (reward.name == "spin") {
            if (_spinParticleHandler) _spinParticleHandler->SpawnTicket(reward.amount, spot);
            else Log::Error("DailyRewardHandler has no ticket fly-in; the ticket reward is lost");
        } else if (reward.name == "element") {
            if (_elementOptionPanel) _elementOptionPanel->UnlockElement(reward.metadata);
        }
    }
    // Both values must be stored before CheckDailyReward, which reads them back to mark the slot
    // claimed and start the countdown.
    Store().SaveDate(NextClaimDateKey, LocalCalendar::StartOfNextDay(LocalCalendar::Now()));
    Store().Save(ClaimIndexKey, std::max(index, 0) + 1);
    CheckDailyReward();
    auto& prefs = PrefsStore::Default();
    // Counts claims without wrapping and is sent before it is raised, so the first claim reports
    // 0.
    int claims = prefs.GetInt(ClaimCountKey, 0);
    MetaAnalytics::LogEvent("funtion_daily_checkin", {{"index", std::to_string(claims)}});
    prefs.SetInt(ClaimCountKey, claims + 1);
    MetaAnalytics::LogEventFTUE("FTUE_daily_click");
}

void DailyRewardHandler::UpdateSpin(double spin) {
    if (_spinText) _spinText->text = WholeTickets(spin);
}

}  // namespace Tessark::Handlers
