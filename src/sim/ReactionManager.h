#pragma once
// Stand-alone reaction records keyed by their two inputs. An older way of describing
// reactions; the step uses the per-material reaction lists instead, so nothing in the
// simulation reads these.
#include <string>
#include <unordered_map>
#include <vector>

#include "sim/PixelTypes.h"

namespace Tessark::Simulator {

enum class ReactType : int32_t { Combine = 0, OneWay = 1, TwoWay = 2 };

struct Reaction {
    ReactType type = ReactType::Combine;
    PixelMaterialId input1 = PixelMaterialId::Empty;
    PixelMaterialId input2 = PixelMaterialId::Empty;
    PixelMaterialId outputTarget = PixelMaterialId::Empty;
    PixelMaterialId outputSource = PixelMaterialId::Empty;
    float percentPerTick = 0;
};

struct ReactionSO {
    Reaction reaction;
};

class ReactionManager {
public:
    // Builds the map; a key met twice is logged and the first reaction kept.
    explicit ReactionManager(const std::vector<ReactionSO>& reactions);

    // The two input ids as decimal text; for Combine the smaller id first.
    static std::string Key(const Reaction& reaction);
    bool TryGetReaction(const std::string& key, Reaction& reaction) const;
    void Dispose() { _map.clear(); }

private:
    std::unordered_map<std::string, Reaction> _map;
};

}  // namespace Tessark::Simulator
