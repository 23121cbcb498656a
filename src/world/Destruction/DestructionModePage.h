#pragma once
// One page of the maps panel: where its tiles go and the tile template they are copied from.
#include "engine/core/GameObject.h"

namespace Tessark {

class DestructionModePage : public Engine::Component {
public:
    Engine::GameObject* contentHolder = nullptr;
    Engine::GameObject* itemViewPrefab = nullptr;
};

}  // namespace Tessark
