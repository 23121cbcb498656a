#pragma once
// What the world asks of the audio manager: the looping brush sound, the per-material
// drawing sounds, the soft drawing haptic and the simulation's sound flags. The silent
// stand-in counts calls, so the world runs (and can be tested) before the real manager.
#include "sim/SimulationServices.h"

namespace Tessark {

class IWorldAudio : public Simulator::ISimulationSoundPlayer {
public:
    virtual void SwitchBrushSound(int materialId) = 0;
    virtual void StartBrushVolume() = 0;
    virtual void StopBrushVolume() = 0;
    // A soft haptic, at most every 0.25 s.
    virtual void PlayDrawVibrate() = 0;
    virtual void PlaySpider() = 0;
    virtual void PlayFrog() = 0;
    virtual void PlayRat() = 0;
    virtual void PlayBone() = 0;
};

class SilentWorldAudio final : public IWorldAudio {
public:
    int brushStarts = 0, brushStops = 0, drawVibrates = 0, lightnings = 0, creatureSounds = 0, flagSounds = 0;
    int lastBrushMaterial = -1;

    void SwitchBrushSound(int materialId) override { lastBrushMaterial = materialId; }
    void StartBrushVolume() override { ++brushStarts; }
    void StopBrushVolume() override { ++brushStops; }
    void PlayDrawVibrate() override { ++drawVibrates; }
    void PlaySpider() override { ++creatureSounds; }
    void PlayFrog() override { ++creatureSounds; }
    void PlayRat() override { ++creatureSounds; }
    void PlayBone() override { ++creatureSounds; }
    void PlayLightning() override { ++lightnings; }
    void PlayExplosion() override { ++flagSounds; }
    void PlayRocket() override { ++flagSounds; }
    void PlayBlaster() override { ++flagSounds; }
    void PlayFirework() override { ++flagSounds; }
    void PlayTsunami() override { ++flagSounds; }
    void PlayTornado() override { ++flagSounds; }
    void PlayBomb() override { ++flagSounds; }
    void PlayC4() override { ++flagSounds; }
    void PlayColdBomb() override { ++flagSounds; }
    void PlayDirtyBomb() override { ++flagSounds; }
};

}  // namespace Tessark
