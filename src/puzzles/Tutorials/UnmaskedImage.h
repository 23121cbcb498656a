#pragma once
// The dimming layer of the tutorial iris: a plain-colour image that leaves the rectangle
// of another object (the hole) uncovered, drawn as up to four strips around it. The hole
// object carries a RectUnmask; while it is inactive the image covers its whole rectangle.
#include "engine/ui/UI.h"

namespace Tessark::Tutorials {

// Marks its object's rectangle as the hole cut out of an UnmaskedImage.
class RectUnmask : public Engine::Cloneable<RectUnmask> {};

class UnmaskedImage : public Engine::Cloneable<UnmaskedImage, Engine::UI::Graphic> {
public:
    const RectUnmask* unmask = nullptr;
    UnmaskedImage() { color = {0, 0, 0, 0.8f}; }
    // The hole in screen pixels, clipped to the image (empty when there is none).
    Engine::Rect HoleIn(const Engine::Rect& screenRect) const;
    void Populate(Engine::UI::DrawList& out, const Engine::Rect& screenRect, float alpha) const override;
    // Touches inside the hole reach what lies under the dimming.
    bool IsRaycastLocationValid(Engine::Vector2 screenPoint, const Engine::Rect& screenRect) const override {
        const Engine::Rect hole = HoleIn(screenRect);
        return !(hole.width > 0 && hole.height > 0 && hole.Contains(screenPoint));
    }
};

}  // namespace Tessark::Tutorials
