#pragma once
// The runtime material record: flat values copied from the asset plus the converted action
// tables, reactions and small lookup sets. Read-only during a step; looked up by id.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "sim/Pixel.h"
#include "sim/PixelTypes.h"
#include "sim/ReactionInfo.h"

namespace Tessark::Simulator {

// A small set of material ids, sorted; lookups never allocate.
class MaterialSet {
public:
    MaterialSet() = default;
    explicit MaterialSet(std::vector<int32_t> ids) : _ids(std::move(ids)) {
        std::sort(_ids.begin(), _ids.end());
        _ids.erase(std::unique(_ids.begin(), _ids.end()), _ids.end());
    }
    bool Contains(int32_t id) const { return std::binary_search(_ids.begin(), _ids.end(), id); }
    bool Empty() const { return _ids.empty(); }
    size_t Size() const { return _ids.size(); }

private:
    std::vector<int32_t> _ids;
};

struct BehaviourAction {
    CustomBehaviourType type = CustomBehaviourType::None;
    std::vector<int32_t> biProductArray;
    MaterialSet materialConditionalMap;
    float chance = 0;
};

// A second container of actions; the table itself does not use it.
struct BehaviourTile {
    std::vector<BehaviourAction> actions;
    void Dispose() { actions.clear(); }
};

// Nine tile lists; index (dx + 1) + 3 * (dy + 1) with upright gravity. Empty when absent.
using ActionTable = std::vector<std::vector<BehaviourAction>>;

struct PixelMaterial {
    int32_t id = 0;
    PixelState state = PixelState::Powder;
    float density = 0;
    float fluidResistance = 1;
    float fortification = 0;
    float startTemperature = 0;
    int32_t maxBurnTime = 200;
    uint8_t isFlammable = 0;
    float flameSensitivity = 0;
    uint8_t isNatureBurn = 0;
    uint8_t isHeatConceal = 0;
    uint8_t movable = 1;
    float electricConductivity = 0;
    float startElectricCharge = 0;
    float upperAggregateTemperature = 0;
    uint8_t hasHotState = 0;
    float belowAggregateTemperature = 0;
    uint8_t hasColdState = 0;
    uint8_t canExtinguishFire = 0;
    uint8_t flipX = 0;
    uint8_t flipY = 0;
    int32_t explosion = 0;
    int32_t streamPass = 1;
    ConcreteBehaviourType concreteBehaviourType = ConcreteBehaviourType::None;
    std::vector<Color32> colors;
    ActionTable methodMap;
    ActionTable methodPoweredMap;
    ConcreteBehaviourType methodPoweredConcreteBehaviourType = ConcreteBehaviourType::None;
    std::vector<ReactionInfo> reactions;
    // (target id, index into reactions), sorted by target; the first reaction of a target wins.
    std::vector<std::pair<int32_t, int32_t>> reactionMap;
    MaterialSet behaviourIgnoreMap;
    std::vector<int32_t> breakIntoBuffer;
    std::vector<Color32> breakIntoColorBuffer;
    int32_t fireElement = 0;
    // 100 / fluidResistance^0.25 in double precision: the liquid movers' spread limit,
    // worked out once instead of on every step of every liquid cell.
    double liquidSpreadLimit = 100.0;

    bool IsMovable() const { return movable == 1; }
    int CompareTo(const PixelMaterial& other) const { return id < other.id ? -1 : (id > other.id ? 1 : 0); }

    // Index into reactions of the reaction with this target, or -1.
    int FindReaction(int32_t targetId) const {
        auto it = std::lower_bound(reactionMap.begin(), reactionMap.end(), std::pair<int32_t, int32_t>{targetId, INT32_MIN});
        return it != reactionMap.end() && it->first == targetId ? it->second : -1;
    }
};

}  // namespace Tessark::Simulator
