#pragma once
// One slot of the daily check-in calendar: the rewards it pays, its own claim button, and
// three looks (claimed, claimable now, locked) of which exactly one shows. Its button
// raises onClaim with the slot's rewards only while the slot is claimable.
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "sdk/Core/Event.h"

namespace Tessark::Handlers {

class DailyRewardElement : public Engine::Component {
public:
    struct Reward {
        std::string name;      // "money", "spin" or "element"
        std::string metadata;  // for "element": the palette item's asset name
        int32_t amount = 0;    // money or tickets
    };
    enum class State { Claimed = 0, Unclaimed = 1, Locked = 2 };

    // Editor data.
    std::vector<Reward> rewards;
    Engine::UI::Button* _claimBtn = nullptr;
    std::array<Engine::GameObject*, 3> _stateGroups{};
    Engine::UI::Text* CountdownText = nullptr;

    CorvaneSDK::Ads::Core::Event<const std::vector<Reward>&> onClaim;

    static inline const std::vector<std::string> reward_keys{"money", "spin", "element"};

    State Status() const { return _state; }
    void SwitchState(State state);
    // Raises onClaim with the rewards when the slot is claimable.
    void InvokeClaimReward();

protected:
    void Awake() override;

private:
    State _state = State::Locked;
};

}  // namespace Tessark::Handlers
