#pragma once
// The ad break's view of the element palette: open or closed.
#include "world/AdBreak/IAdBreakPalette.h"
#include "world/Palette/ElementOptionPanel.h"

namespace Tessark {

class PaletteAdBreakLink final : public IAdBreakPalette {
public:
    explicit PaletteAdBreakLink(const UI::ElementOptionPanel& panel) : _panel(&panel) {}
    bool IsDisplay() const override { return _panel->IsDisplay(); }

private:
    const UI::ElementOptionPanel* _panel;
};

}  // namespace Tessark
