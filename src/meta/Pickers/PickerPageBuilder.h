#pragma once
// Builds the two picker pages' scene objects in code: a scrolling grid holding the item
// views, the item template (icon, select frame) and the clear item in front. The scene
// objects they drive (the trail display, the renderer behind the world) are handed in.
#include "engine/core/GameObject.h"
#include "meta/Pickers/BackgroundContextView.h"
#include "meta/Pickers/DrawVfxContextView.h"

namespace Tessark::Pickers {

class PickerPageBuilder {
public:
    static constexpr Engine::Vector2 ItemSize{180, 180};

    static Brushes::DrawVfxContextView& BuildTrailPage(Engine::GameObject& parent, Brushes::DrawVisual* drawVisual);
    static Background::BackgroundContextView& BuildBackgroundPage(Engine::GameObject& parent,
                                                                  Engine::SpriteRenderer* bgRenderer);
};

}  // namespace Tessark::Pickers
