#pragma once
// One destruction map: the tile's icon, the picture the world is made from, and how it
// unlocks (by a rewarded ad when isLock, by money when price is above 0, free otherwise).
// Its name is the key under which the player record keeps it owned.
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Texture.h"
#include "sim/PixelWorldSimulator.h"

namespace Tessark {

struct DestructionModeItemData {
    std::string name;
    std::shared_ptr<Engine::Sprite> iconSpr;
    std::shared_ptr<const Simulator::RgbaImage> mapTexture;
    bool isLock = false;
    float price = 0;

    bool IsFreeByDefault() const { return !isLock && price <= 0; }
};

using DestructionModeItemDataPtr = std::shared_ptr<const DestructionModeItemData>;
using DestructionModeItemDataList = std::vector<DestructionModeItemDataPtr>;

}  // namespace Tessark
