#pragma once
// The events of the destruction mode's bus: playing a map hands its picture on.
#include <memory>

#include "sim/PixelWorldSimulator.h"

namespace Tessark {

struct DestructionModeEvent {
    virtual ~DestructionModeEvent() = default;
};

struct PlayDestructionMapEvent : DestructionModeEvent {
    std::shared_ptr<const Simulator::RgbaImage> MapTexture;
};

}  // namespace Tessark
