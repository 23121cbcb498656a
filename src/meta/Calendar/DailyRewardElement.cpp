/*
 * Shows one of three looks for a calendar slot and raises its claim event, with _state deciding
 * whether a claim goes through.
 */
#include "meta/Calendar/DailyRewardElement.h"

namespace Tessark::Handlers {

void DailyRewardElement::Awake() {
    if (_claimBtn) _claimBtn->onClick.AddListener([this] { InvokeClaimReward(); });
}

void DailyRewardElement::SwitchState(State state) {
    for (auto* group : _stateGroups)
        if (group) group->SetActive(false);
    // The state's number is the index into _stateGroups, so both must keep the same order.
    if (auto* group = _stateGroups[static_cast<size_t>(state)]) group->SetActive(true);
    _state = state;
}

void DailyRewardElement::InvokeClaimReward() {
    if (_state != State::Unclaimed) return;
    // A copy: the handler may swap slots while paying.
    auto paid = rewards;
    onClaim.Invoke(paid);
}

}  // namespace Tessark::Handlers
