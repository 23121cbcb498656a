/*
 * Logs each haptic preset under a readable name and tallies it in the array slot given by its enum
 * value.
 */
#include "shared/Audio/HapticsDevice.h"

#include <string>

#include "engine/Log.h"

namespace Tessark::Haptics {

std::string_view ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::LightImpact: return "light impact";
        case HapticPreset::SoftImpact: return "soft impact";
        case HapticPreset::MediumImpact: return "medium impact";
    }
    return "unknown";
}

void LocalHapticsDevice::Play(HapticPreset preset) {
    // The enum value is the index, unchecked, so a fourth preset needs a larger array.
    ++_counts[static_cast<size_t>(preset)];
    Engine::Log::Info("Haptics: " + std::string(ToString(preset)));
}

LocalHapticsDevice& LocalHapticsDevice::Default() {
    static LocalHapticsDevice device;
    return device;
}

}  // namespace Tessark::Haptics
