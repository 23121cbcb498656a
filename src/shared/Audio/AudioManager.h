#pragma once
// Everything the game sounds: the looping music, one-shot effects by SFXKey, the named
// effects the simulation and the brushes raise many times a second (each limited to one
// play per interval of its own, on the game clock) and the looping brush sound, whose clip
// follows the material drawn and whose volume ramps up and down with the finger. It follows
// the sound and music settings of the player record through their change events.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/tasks/Task.h"
#include "shared/Audio/SFXKey.h"
#include "sim/PixelTypes.h"
#include "shared/Models/UserData.h"
#include "shared/Services/IWorldAudio.h"
#include "shared/Util/Singleton.h"

namespace Tessark {

using ClipPtr = std::shared_ptr<Engine::AudioClip>;

// Editor record: the clips of one key; one is drawn at random per play.
struct AudioElement {
    SFXKey key = SFXKey::Explosion;
    std::vector<ClipPtr> values;
};

// Editor record: the looping clip for drawing one material.
struct BrushAudioElement {
    Simulator::PixelMaterialId materialId = Simulator::PixelMaterialId::Empty;
    ClipPtr audioClip;
    // Whether the lower-cased material name contains the lower-cased search text.
    bool IsMatch(const std::string& searchString) const;
};

// What the audio manager needs of a palette page: the numeric value of its category and the
// material ids its items create.
struct ElementPageSounds {
    int category = 0;
    std::vector<int> elementCreateIds;
};

// Editor data of the manager, in one record so a scene (or a test) can hand it over whole.
struct AudioContent {
    ClipPtr music;
    std::vector<AudioElement> audioConfigs;
    std::vector<BrushAudioElement> brushSoundBuffer;
    std::vector<ElementPageSounds> elementPages;
    // Indexed by category number; element 0 is the fallback brush clip.
    std::vector<ClipPtr> categoryClip;
};

class AudioManager : public Util::Singleton<AudioManager>, public IWorldAudio, public Engine::IInjectable {
public:
    AudioManager() = default;

    // Adds the manager with its three sources (child objects "SFX", "Music" and "Brush")
    // and its content to an object.
    static AudioManager& Create(Engine::GameObject& object, AudioContent content);

    Engine::AudioSource* _sfxSource = nullptr;
    Engine::AudioSource* _bgSource = nullptr;
    Engine::AudioSource* _brushSource = nullptr;
    std::vector<AudioElement> _audioConfigs;
    std::vector<BrushAudioElement> _brushSoundBuffer;
    std::vector<ElementPageSounds> _elementPages;
    std::vector<ClipPtr> _categoryClip;

    void InjectFrom(Engine::DiContainer& container) override;
    // Follows the record's settings and builds the lookups from the editor lists.
    void Construct(Models::UserData& userData);

    // One random clip of the key as a one-shot; a key without clips plays nothing.
    void PlaySFX(SFXKey key);

    void PlayExplosion() override;
    void PlayLightning() override;
    void PlayRocket() override;
    void PlayBlaster() override;
    void PlayFirework() override;
    void PlayTsunami() override;
    void PlayTornado() override;
    void PlaySpider() override;
    void PlayFrog() override;
    void PlayRat() override;
    void PlayBone() override;
    void PlayBomb() override;
    void PlayC4() override;
    void PlayColdBomb() override;
    void PlayDirtyBomb() override;
    void PlayCashCollect();
    // A soft haptic and no sound.
    void PlayDrawVibrate() override;

    // The game time of the key's last play; a new key is stored with 0.
    float GetLastPlaySound(const std::string& key);
    void SetLastPlaySoundAuto(const std::string& key);

    void SwitchBrushSound(Simulator::PixelMaterialId materialId);
    void SwitchBrushSound(int materialId) override { SwitchBrushSound(static_cast<Simulator::PixelMaterialId>(materialId)); }
    void StartBrushVolume() override;
    void StopBrushVolume() override;

    void OnMusicChange(float value);
    void OnSoundChange(float value);
    void OnVibrateChange(float value);

    float BrushVolume() const { return _brushVolume; }
    bool IsPlayingBrushSound() const { return _isPlayingBrushSound; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Plays when more than interval seconds of game time passed since the key's last play.
    bool PlayThrottled(const char* key, float interval, SFXKey sfx);
    bool Throttle(const char* key, float interval);
    float SoundSetting() const { return _userData ? _userData->Sound() : 1.0f; }
    Engine::Task<void> RiseBrushVolume(Engine::CancellationToken token);
    Engine::Task<void> FallBrushVolume(Engine::CancellationToken token);
    void StopBrushRoutines();
    void Unsubscribe();

    Models::UserData* _userData = nullptr;
    float _brushVolume = 0;
    bool _isPlayingBrushSound = false;
    Engine::RoutineHandle _startBrushVolumeRoutine;
    Engine::RoutineHandle _stopBrushVolumeRoutine;
    std::map<SFXKey, std::vector<ClipPtr>> _sfxDictionary;
    std::map<int, ClipPtr> _brushSfxDictionary;
    std::map<std::string, float> _lastPlaySoundDictionary;
    std::map<int, int> _elementCategoryMap;
    int _musicSub = 0, _soundSub = 0, _vibrateSub = 0;
};

}  // namespace Tessark
