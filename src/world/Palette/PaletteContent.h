#pragma once
// The palette's content: every item, the category pages in their order with the items of
// each, and the order in which the All page shows its first items. It is read from one
// JSON file; faulty entries are logged and left out, so a bad file never stops the game.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/Palette/Category.h"
#include "world/Palette/ElementShopItemSO.h"

namespace Tessark::Data {

using ElementItemPtr = std::shared_ptr<const ElementShopItemSO>;

struct ElementPageData {
    UI::Category category = UI::Category::Other;
    std::vector<ElementItemPtr> items;
};

struct PaletteContent {
    static constexpr const char* DefaultPath = "palette/Palette";

    std::vector<ElementItemPtr> items;
    std::vector<ElementPageData> pages;
    std::vector<ElementItemPtr> defaultBaseLine;
    // How many entries were left out as faulty.
    int errorCount = 0;

    ElementItemPtr FindItem(std::string_view name) const;

    // Items need a unique "name" and a known "elementCreateId"; a spout item also a known
    // "spoutSpawnId". Pages need a known "category" other than All and name only known
    // items. Every fault is logged with the source's name and the entry left out.
    static PaletteContent Parse(const nlohmann::json& document, std::string_view source);
    // A missing or unreadable file is logged and gives empty content.
    static PaletteContent Load(std::string_view path = DefaultPath);
};

}  // namespace Tessark::Data
