#pragma once
// What the game flow needs of a puzzle level object: the component on the root of a level
// template implements it, so the flow finds it on the template's copy. The flow builds the
// level's world through CreateMap, polls the lose and win tests and disposes it.
#include <span>

#include "sim/Pixel.h"

namespace Tessark {

class PixelWorld;

class ILevelController {
public:
    virtual ~ILevelController() = default;
    virtual int LevelIndex() const = 0;
    // Builds the level's world and starts it; false (logged by the level) when it could not.
    virtual bool CreateMap(PixelWorld& pixelWorld) = 0;
    virtual void Dispose() = 0;
    virtual void TurnOffHintUI() = 0;
    virtual void ToggleUI() = 0;
    virtual bool CheckLoseCondition() = 0;
    virtual bool CheckWinCondition(std::span<const Simulator::Pixel> pixelBuffer) = 0;
};

}  // namespace Tessark
