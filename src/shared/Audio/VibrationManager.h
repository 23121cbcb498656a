#pragma once
// The game's three haptic presets behind one scene component of the gameplay scene. Each
// play reads the vibration setting of the player record, so switching vibration off takes
// effect at once; there is no throttling here (callers limit themselves). The world reaches
// it as its haptics service, everything else through the static instance.
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "shared/Audio/HapticsDevice.h"
#include "shared/Models/UserData.h"
#include "shared/Services/IWorldHaptics.h"
#include "shared/Util/Singleton.h"

class VibrationManager : public Tessark::Util::Singleton<VibrationManager>,
                         public Tessark::IWorldHaptics,
                         public Tessark::Engine::IInjectable {
public:
    void Construct(Tessark::Models::UserData& userData) { _dataManager = &userData; }
    void InjectFrom(Tessark::Engine::DiContainer& container) override;

    // Light impact: button clicks, a lightning stroke.
    void VibrateLight() override;
    // Soft impact: while drawing.
    void VibrateSuperLight() override;
    // Medium impact: explosions, weapon stamps, a nuke.
    void VibrateMedium() override;
    // Custom haptics are not used by the game.
    void Vibrate(float intensity, float sharpness) { (void)intensity, (void)sharpness; }

    // The device that plays the presets; null restores the logging stand-in.
    void SetDevice(Tessark::Haptics::IHapticsDevice* device);

private:
    void PlayPreset(Tessark::Haptics::HapticPreset preset);

    Tessark::Models::UserData* _dataManager = nullptr;
    Tessark::Haptics::IHapticsDevice* _device = &Tessark::Haptics::LocalHapticsDevice::Default();
};
