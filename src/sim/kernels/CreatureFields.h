#pragma once
// Named views of the cell fields that the creature behaviours reuse as state: a walker's
// heading and its forward and side steps, a flyer's facing, a bird's flight mode and a
// snake's heading signature. The cell record stays as it is; these only say what a field
// means while the cell is one of these creatures.
#include <cstdint>

#include "sim/Pixel.h"

namespace Tessark::Simulator::Kernels {

// Ants and spiders: heading 0 to 3 in attributeValue.
inline int WalkerHeading(const Pixel& p) { return p.attributeValue; }
inline void SetWalkerHeading(Pixel& p, int heading) { p.attributeValue = static_cast<int16_t>(heading); }

// The step a walker takes and the side on which it expects a surface; an unknown heading
// stands still.
struct WalkerAxes {
    int2 forward;
    int2 side;
};
inline WalkerAxes AxesOfHeading(int heading) {
    switch (heading) {
        case 0: return {{1, 0}, {0, -1}};
        case 1: return {{0, -1}, {1, 0}};
        case 2: return {{-1, 0}, {0, -1}};
        case 3: return {{0, 1}, {1, 0}};
        default: return {{0, 0}, {0, 0}};
    }
}

// Flies, bees, fireflies and birds: flipX 1 faces -x.
inline int FacingDx(const Pixel& p) { return p.flipX == 1 ? -1 : 1; }
inline void ToggleFacing(Pixel& p) { p.flipX = p.flipX == 1 ? 0 : 1; }

// Birds: the flight mode lives in growStep, the steps climbed in attributeValue.
enum class BirdMode : uint8_t { Ground = 0, Gliding = 1, Flying = 2, Climbing = 3 };
inline uint8_t BirdModeOf(const Pixel& p) { return p.growStep; }
inline void SetBirdMode(Pixel& p, BirdMode mode) { p.growStep = static_cast<uint8_t>(mode); }

// Snakes: the heading as a direction signature in attributeValue (1 right, 2 down, 3 left,
// anything else up).
inline int SnakeSignature(const Pixel& p) { return p.attributeValue; }
inline void SetSnakeSignature(Pixel& p, int signature) { p.attributeValue = static_cast<int16_t>(signature); }

}  // namespace Tessark::Simulator::Kernels
