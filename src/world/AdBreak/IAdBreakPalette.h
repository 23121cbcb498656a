#pragma once
// What the idle ad break reads of the element palette: whether it is open.

namespace Tessark {

class IAdBreakPalette {
public:
    virtual ~IAdBreakPalette() = default;
    virtual bool IsDisplay() const = 0;
};

}  // namespace Tessark
