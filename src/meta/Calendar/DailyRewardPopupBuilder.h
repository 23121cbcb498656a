#pragma once
// Builds the calendar popup's scene objects in code from its content: a dimmed, hidden
// popup with a title, one tile per slot (day number, prize, claimed / claimable / locked
// looks and its own claim button), the spare seventh tile, the claim and countdown
// groups, the count of spin tickets and a close button. The objects it drives outside
// the popup are handed in.
#include "engine/core/GameObject.h"
#include "meta/Calendar/DailyRewardHandler.h"
#include "meta/Calendar/DailyRewardTable.h"

namespace Tessark::Handlers {

struct DailyRewardHudParts {
    Engine::UI::Button* openBtn = nullptr;
    Engine::GameObject* badge = nullptr;
    Util::MoneyParticleHandler* money = nullptr;
    Util::MoneyParticleHandler* tickets = nullptr;
};

class DailyRewardPopupBuilder {
public:
    static constexpr Engine::Vector2 TileSize{220, 260};

    // The popup on a new child of parent, hidden, not yet constructed: the scene's
    // container injects it (UserData, the frozen flags, the palette) when it activates.
    static DailyRewardHandler& Build(Engine::GameObject& parent, const DailyRewardTable& content,
                                     const DailyRewardHudParts& hud = {});
};

}  // namespace Tessark::Handlers
