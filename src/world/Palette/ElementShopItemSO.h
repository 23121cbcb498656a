#pragma once
// One palette item: the material it paints (or, for a spout, the material the spout
// emits), its icon, the word-table key of its name and its unlock price. Items are
// identified everywhere by their asset name, which is what the player record stores.
#include <memory>
#include <string>

#include "engine/graphics/Texture.h"
#include "sim/PixelTypes.h"

namespace Tessark::Data {

struct ElementShopItemSO {
    using PixelMaterialId = Simulator::PixelMaterialId;

    std::string name;
    std::shared_ptr<Engine::Sprite> icon;
    PixelMaterialId elementCreateId = PixelMaterialId::Empty;
    PixelMaterialId spoutSpawnId = PixelMaterialId::Empty;
    std::string languageKey;
    // In-game money to unlock; 0 is free, and a free item counts as owned.
    int price = 0;

    bool IsSpout() const { return elementCreateId == PixelMaterialId::Spout; }
    // "spout_" and the emitted material for a spout, else the created material's name.
    std::string AnalyticsName() const;
    // "money" for a priced item, else "free".
    std::string AnalyticsType() const { return price > 0 ? "money" : "free"; }
    // The name a button shows before any translation: "Spout Water", "Sand".
    std::string DefaultDisplayName() const;
};

}  // namespace Tessark::Data
