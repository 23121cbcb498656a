#pragma once
// What the unlock popup needs to know of a palette item: its asset name (the key of the
// owned-items set and of the purchase analytics), icon, the material it paints and, for a
// spout, the material the spout emits, the word key of its name and its price. The palette
// fills one from its own item and finds its item again by the asset name.
#include <memory>
#include <string>

#include "engine/graphics/Texture.h"
#include "sim/PixelTypes.h"

namespace Tessark::UI {

struct ElementSellingItem {
    std::string name;
    std::shared_ptr<Engine::Sprite> icon;
    Simulator::PixelMaterialId elementCreateId = Simulator::PixelMaterialId::Empty;
    Simulator::PixelMaterialId spoutSpawnId = Simulator::PixelMaterialId::Empty;
    std::string languageKey;
    int price = 0;
};

}  // namespace Tessark::UI
