#pragma once
// The material asset: one per material, named exactly like its PixelMaterialId, holding
// every authoring field with its default. PixelFactory turns a list of them into the
// runtime table; MaterialLoader reads them from content/materials/*.json.
#include <string>
#include <vector>

#include "sim/PixelTypes.h"
#include "sim/ReactionInfo.h"

namespace Tessark::Simulator {

struct ColorF {
    float r = 0, g = 0, b = 0, a = 1;
};

struct BehaviourActionSO {
    CustomBehaviourType type = CustomBehaviourType::None;
    std::vector<PixelMaterialId> biProductArray;
    std::vector<PixelMaterialId> materialConditionalMap;
    float chance = 0;
};

struct Tile {
    std::vector<BehaviourActionSO> actions;
};

struct Row {
    Tile cols[3];
};

struct PixelMaterialSO {
    std::string name;  // the asset's name: must be a PixelMaterialId name
    ConcreteBehaviourType concreteBehaviourType = ConcreteBehaviourType::None;
    PixelState pixelState = PixelState::Powder;
    std::vector<Row> customBehaviourArray;
    ConcreteBehaviourType poweredConcreteBehaviourType = ConcreteBehaviourType::None;
    std::vector<Row> customBehaviourWhenPoweredArray;
    std::vector<PixelMaterialId> ignoreElements;
    std::vector<PixelMaterialId> breakIntoElements;
    std::vector<ColorF> breakIntoColors;
    bool flipX = false;
    bool flipY = false;
    bool isSoil = false;
    float fortification = 0;
    float density = 0;
    std::vector<ColorF> colors;
    int fluidResistance = 1;
    bool canExtinguishFire = false;
    bool isMovable = true;
    float electricConductivity = 0;
    float startElectricCharge = 0;
    float startTemperature = 0;
    bool isFlammable = false;
    bool isNatureBurn = false;
    int maxBurnTime = 200;
    float flameSensitivity = 0;
    bool isHeatConceal = false;
    int explosion = 0;
    std::vector<PixelMaterialId> hotMaterials;
    float upperAggregateTemperature = 0;
    std::vector<PixelMaterialId> coldMaterials;
    float belowAggregateTemperature = 0;
    std::vector<PixelMaterialId> burnResults;
    std::vector<ReactionInfo> reactions;
    PixelMaterialId fireElement = PixelMaterialId::Empty;
};

// Clamp to [0, 1], scale by 255, round half to even.
Color32 ToColor32(const ColorF& c);

}  // namespace Tessark::Simulator
