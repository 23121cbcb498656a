/*
 * Turns the game's vibration calls into device presets, all passing through PlayPreset, which
 * checks the player's setting first.
 */
#include "shared/Audio/VibrationManager.h"

using Tessark::Haptics::HapticPreset;

void VibrationManager::InjectFrom(Tessark::Engine::DiContainer& container) {
    // When no record is found, an earlier one stays in use.
    if (auto* userData = container.TryResolve<Tessark::Models::UserData>()) Construct(*userData);
}

void VibrationManager::VibrateLight() { PlayPreset(HapticPreset::LightImpact); }
void VibrationManager::VibrateSuperLight() { PlayPreset(HapticPreset::SoftImpact); }
void VibrationManager::VibrateMedium() { PlayPreset(HapticPreset::MediumImpact); }

void VibrationManager::SetDevice(Tessark::Haptics::IHapticsDevice* device) {
    _device = device ? device : &Tessark::Haptics::LocalHapticsDevice::Default();
}

void VibrationManager::PlayPreset(HapticPreset preset) {
    // Without a player record there is no setting to honour, so nothing plays.
    if (!_dataManager || _dataManager->Vibrate() < 1) return;
    // Needs no null check: the initializer and SetDevice both fall back to the default device.
    _device->Play(preset);
}
