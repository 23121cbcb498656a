#pragma once
// One reaction of a material (its owner) with a partner material, the same record in the
// asset and in the runtime table. The simulation job applies it on contact.
#include <cstdint>
#include <string_view>

#include "sim/Pixel.h"
#include "sim/PixelTypes.h"

namespace Tessark::Simulator {

struct ReactionInfo {
    uint8_t isDirect = 0;  // 1: applies only when the owner is the cell that moves
    PixelMaterialId target = PixelMaterialId::Empty;
    PixelMaterialId elem1 = PixelMaterialId::Empty;  // what the owner becomes
    PixelMaterialId elem2 = PixelMaterialId::Empty;  // what the partner becomes
    float chance = 0;      // 0: always
    uint8_t skyLayer = 0;  // 1: mover above row 251; 2..4: above row 256
    uint8_t needPower = 0;
    float temp1 = 0;
    float temp2 = 0;
    uint8_t conditionTempMin = 0;
    float tempMin = 0;
    uint8_t conditionTempMax = 0;
    float tempMax = 0;
    uint8_t func = 0;  // 1: the owner feeds afterwards
    uint8_t attributeType1 = 0;
    uint16_t attributeValue1 = 0;
    uint8_t attributeType2 = 0;
    uint16_t attributeValue2 = 0;

    bool IsMatch(std::string_view searchString) const { return ToString(target) == searchString; }
};

}  // namespace Tessark::Simulator
