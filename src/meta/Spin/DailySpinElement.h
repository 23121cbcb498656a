#pragma once
// One slot of the lucky-spin strip: its prize (only the first reward counts), its weight
// in the draw and its position in the editor list, which stays its identity in analytics
// after the strip is shuffled. The visual holder is the part that grows near the centre.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Spins {

class DailySpinElement : public Tessark::Engine::Component {
public:
    struct Reward {
        std::string type;      // "money", "spin" or "element"
        std::string metadata;
        int32_t amount = 0;
        float rate = 0;        // not used by the draw
    };
    static inline const std::vector<std::string> _rewardTypeKeys{"money", "spin", "element"};

    // Editor data.
    std::vector<Reward> rewards;
    Tessark::Engine::GameObject* _visualHolder = nullptr;
    float rate = 1;
    // Set on the strip's first frame, before any shuffle.
    int32_t index = 0;

    void ScaleVisual(float s);
};

}  // namespace Spins
