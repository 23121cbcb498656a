#pragma once
// The haptic presets the brushes play; the stand-in only counts them.

namespace Tessark {

class IWorldHaptics {
public:
    virtual ~IWorldHaptics() = default;
    virtual void VibrateLight() = 0;
    virtual void VibrateSuperLight() = 0;
    virtual void VibrateMedium() = 0;
};

class NoWorldHaptics final : public IWorldHaptics {
public:
    int light = 0, superLight = 0, medium = 0;
    void VibrateLight() override { ++light; }
    void VibrateSuperLight() override { ++superLight; }
    void VibrateMedium() override { ++medium; }
};

}  // namespace Tessark
