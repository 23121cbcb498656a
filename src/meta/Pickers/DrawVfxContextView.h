#pragma once
// The trail-effect picker page as placed in the scene: the item template, where item
// views are created, the clear item, and the scene's trail display.
#include "engine/core/GameObject.h"
#include "meta/Pickers/DrawVfxItemView.h"
#include "meta/Pickers/DrawVisual.h"

namespace Tessark::Brushes {

class DrawVfxContextView : public Engine::Component {
public:
    DrawVfxItemView* itemViewTemplate = nullptr;
    Engine::GameObject* drawPageContentHolder = nullptr;
    DrawVfxItemView* itemViewClear = nullptr;
    DrawVisual* drawVisual = nullptr;
};

}  // namespace Tessark::Brushes
