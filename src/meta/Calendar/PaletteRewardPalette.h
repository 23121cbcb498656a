#pragma once
// The calendar's element rewards through the scene's element palette: unlocking there
// marks the item owned in the player record and opens its palette entry.
#include <string_view>

#include "meta/Calendar/IRewardPalette.h"
#include "world/Palette/ElementOptionPanel.h"

namespace Tessark::Handlers {

class PaletteRewardPalette final : public IRewardPalette {
public:
    explicit PaletteRewardPalette(UI::ElementOptionPanel& panel) : _panel(&panel) {}
    void UnlockElement(std::string_view itemName) override { _panel->UnlockElement(itemName); }

private:
    UI::ElementOptionPanel* _panel;
};

}  // namespace Tessark::Handlers
