#pragma once
// One icon of a view-icon strip.
#include "engine/ui/UI.h"

namespace Tessark::UI {

class ViewIcon : public Engine::Cloneable<ViewIcon> {
public:
    Engine::UI::Image* iconImage = nullptr;

    ViewIcon() = default;
    // A copy's image is found again on its own object (or its first image below it).
    ViewIcon(const ViewIcon& o) : Engine::Cloneable<ViewIcon>(o) {}
};

}  // namespace Tessark::UI
