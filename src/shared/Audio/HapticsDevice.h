#pragma once
// The device's haptics as the game sees them: three impact presets. The phone's haptics
// library is a platform service; the local stand-in logs each preset it would play and
// counts them, so headless runs and tests can see what a player would feel.
#include <array>
#include <string_view>

namespace Tessark::Haptics {

enum class HapticPreset { LightImpact, SoftImpact, MediumImpact };

std::string_view ToString(HapticPreset preset);

class IHapticsDevice {
public:
    virtual ~IHapticsDevice() = default;
    virtual void Play(HapticPreset preset) = 0;
};

class LocalHapticsDevice final : public IHapticsDevice {
public:
    void Play(HapticPreset preset) override;
    int Count(HapticPreset preset) const { return _counts[static_cast<size_t>(preset)]; }
    int Total() const { return _counts[0] + _counts[1] + _counts[2]; }
    // The program-wide stand-in used when no device is given.
    static LocalHapticsDevice& Default();

private:
    std::array<int, 3> _counts{};
};

}  // namespace Tessark::Haptics
