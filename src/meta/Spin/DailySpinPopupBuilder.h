#pragma once
// Builds the lucky-spin popup's scene objects in code from its content: a dimmed, hidden
// popup with a title, the masked prize strip with one slot per prize and a centre marker,
// the ticket count, the free-spin group, the ticket and ad buttons with the countdown,
// the input blocker shown while the strip moves, and a close button. The objects it
// drives outside the popup are handed in.
#include "engine/core/GameObject.h"
#include "meta/Spin/DailySpinFacade.h"
#include "meta/Spin/SpinPrizeTable.h"

namespace Tessark::Handlers {

struct DailySpinHudParts {
    Engine::UI::Button* openBtn = nullptr;
    Engine::GameObject* badge = nullptr;
    Util::MoneyParticleHandler* money = nullptr;
    Util::MoneyParticleHandler* tickets = nullptr;
};

class DailySpinPopupBuilder {
public:
    // The popup on a new child of parent, hidden, not yet constructed: the scene's
    // container injects it (UserData, the frozen flags, the rewarded offer) when it activates.
    static DailySpinFacade& Build(Engine::GameObject& parent, const Spins::SpinPrizeTable& content,
                                  const DailySpinHudParts& hud = {});
};

}  // namespace Tessark::Handlers
