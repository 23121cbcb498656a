#pragma once
// The background picker page as placed in the scene: the item template, where item views
// are created, the clear item, and the sprite renderer behind the world.
#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "meta/Pickers/BackgroundItemView.h"

namespace Tessark::Background {

class BackgroundContextView : public Engine::Component {
public:
    BackgroundItemView* itemViewTemplate = nullptr;
    Engine::GameObject* bgPageContentHolder = nullptr;
    BackgroundItemView* itemViewClear = nullptr;
    Engine::SpriteRenderer* bgRenderer = nullptr;
};

}  // namespace Tessark::Background
