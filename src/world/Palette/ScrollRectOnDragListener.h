#pragma once
// A scroll view that also reports the start of a drag, so the palette can stop its own
// animation of the content as soon as the player takes hold of it. One drag handler per
// object receives the pointer, hence a scroll view rather than a second component.
#include <functional>

#include "engine/ui/UI.h"

namespace Tessark::UI {

class ScrollRectOnDragListener : public Engine::Cloneable<ScrollRectOnDragListener, Engine::UI::ScrollRect> {
public:
    std::function<void()> OnDrag;

    void OnBeginDrag(const Engine::UI::PointerEventData& e) override {
        if (OnDrag) OnDrag();
        Engine::UI::ScrollRect::OnBeginDrag(e);
    }
};

}  // namespace Tessark::UI
