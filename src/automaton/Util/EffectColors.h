#pragma once
// The colours of burning elements. The picker always answers the first entry, red; the
// other entries are kept as the palette the fire look was designed with.
#include <array>

#include "engine/core/Math.h"

namespace Tessark::Util {

class EffectColors {
public:
    static constexpr std::array<Engine::Color, 6> fireColors{
        Engine::Color{1, 0, 0, 1},
        Engine::Color{1, 0.9215686f, 0.01568628f, 1},
        Engine::Color{1, 0.9215686f, 0.01568628f, 1},
        Engine::Color{1, 0.65f, 0, 1},
        Engine::Color{1, 0.65f, 0, 1},
        Engine::Color{1, 0.65f, 0, 1},
    };
    static Engine::Color GetRandomFireColor() { return fireColors[0]; }
};

}  // namespace Tessark::Util
