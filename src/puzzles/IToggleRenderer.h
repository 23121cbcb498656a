#pragma once
// The switch through which a level shows or hides every visual under it at once. Guides
// and goal widgets implement it; hiding only turns the drawing off, so whatever the
// visual was doing (a looping animation, a count) goes on behind it.

namespace Tessark {

class IToggleRenderer {
public:
    virtual ~IToggleRenderer() = default;
    virtual void SetActiveRenderer(bool isActive) = 0;
};

}  // namespace Tessark
