#pragma once
// Builds the free-money block's scene objects in code inside its host: the claim group
// with its free and watch-ad variants, the countdown group with the countdown text, and
// the badge handed in (or none).
#include "engine/core/GameObject.h"
#include "meta/FreeMoney/ShopClaimFreeMoneyHandler.h"

namespace Tessark::Handlers {

class FreeMoneyBlockBuilder {
public:
    // The block on a new child of parent, not yet constructed: the scene's container
    // injects it when it activates.
    static ShopClaimFreeMoneyHandler& Build(Engine::GameObject& parent, Game::Core::Internals::PopupBaseUI* host,
                                            Util::MoneyParticleHandler* money, Engine::GameObject* badge = nullptr);
};

}  // namespace Tessark::Handlers
