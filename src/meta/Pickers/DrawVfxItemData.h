#pragma once
// One trail effect of the picker: the key stored as the player's choice, the scene object
// that shows the effect under the finger, and the picker icon.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"

namespace Tessark::Brushes {

struct DrawVfxItemData {
    std::string key;
    Engine::GameObject* go = nullptr;
    std::shared_ptr<Engine::Sprite> icon;
};

}  // namespace Tessark::Brushes
