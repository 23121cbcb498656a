/*
 * Plays music, one-shot effects and a looping brush sound through three audio sources, and follows
 * the player's volume settings. Construct has to run before sounds are asked for: it subscribes to
 * the settings and turns the editor lists into lookups. Named effects pass a time limit per key
 * and then draw a clip at random. For the brush, SwitchBrushSound picks the clip, while
 * StartBrushVolume and StopBrushVolume run two ramps that share _brushVolume, of which at most one
 * may be active.
 */
#include "shared/Audio/AudioManager.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "engine/util/Random.h"
#include "shared/Audio/VibrationManager.h"

namespace Tessark {
namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Returns target itself once it is within maxDelta, so 0.95 towards 1 by 0.1 gives exactly 1 and
// the loops of the ramps can end.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

VibrationManager* HapticsService() { return VibrationManager::Instance(); }
}  // namespace

bool BrushAudioElement::IsMatch(const std::string& searchString) const {
    return Lower(Simulator::ToString(materialId)).find(Lower(searchString)) != std::string::npos;
}

// Only stores the lists; the lookups stay empty until Construct fills them, and lists changed
// later need another Construct.
AudioManager& AudioManager::Create(Engine::GameObject& object, AudioContent content) {
    auto& sfx = object.CreateChild("SFX").AddComponent<Engine::AudioSource>();
    auto& music = object.CreateChild("Music").AddComponent<Engine::AudioSource>();
    music.clip = std::move(content.music);
    auto& brush = object.CreateChild("Brush").AddComponent<Engine::AudioSource>();
    auto& manager = object.AddComponent<AudioManager>();
    manager._sfxSource = &sfx;
    manager._bgSource = &music;
    manager._brushSource = &brush;
    manager._audioConfigs = std::move(content.audioConfigs);
    manager._brushSoundBuffer = std::move(content.brushSoundBuffer);
    manager._elementPages = std::move(content.elementPages);
    manager._categoryClip = std::move(content.categoryClip);
    return manager;
}

// Without a UserData record Construct does not run: on a new manager the lookups stay empty, so
// PlaySFX finds no clip, and the sound setting counts as 1.
void AudioManager::InjectFrom(Engine::DiContainer& container) {
    if (auto* userData = container.TryResolve<Models::UserData>()) Construct(*userData);
    else Engine::Log::Error("AudioManager: no UserData bound; the settings are not followed");
}

void AudioManager::Construct(Models::UserData& userData) {
    // Drops earlier subscriptions first, so a second Construct does not leave two handlers per
    // event.
    Unsubscribe();
    _musicSub = userData.onMusicChange.Subscribe([this](float v) { OnMusicChange(v); });
    _soundSub = userData.onSoundChange.Subscribe([this](float v) { OnSoundChange(v); });
    _vibrateSub = userData.onVibrateChange.Subscribe([this](float v) { OnVibrateChange(v); });
    _userData = &userData;
    if (_bgSource) _bgSource->volume = userData.Music() * 0.6f;
    if (_sfxSource) _sfxSource->volume = userData.Sound();

    // A repeated entry keeps the first one.
    _sfxDictionary.clear();
    for (const auto& e : _audioConfigs)
        if (!_sfxDictionary.try_emplace(e.key, e.values).second)
            Engine::Log::Warning("AudioManager: sound key " + std::to_string(static_cast<int>(e.key)) + " listed twice");
    _brushSfxDictionary.clear();
    for (const auto& e : _brushSoundBuffer)
        if (!_brushSfxDictionary.try_emplace(Simulator::Id(e.materialId), e.audioClip).second)
            Engine::Log::Warning("AudioManager: brush sound of " + std::string(Simulator::ToString(e.materialId)) +
                                 " listed twice");
    _elementCategoryMap.clear();
    for (const auto& page : _elementPages)
        for (int id : page.elementCreateIds) {
            // Spout gets its own brush clip or the fallback, not the clip of its palette page.
            if (id == Simulator::Id(Simulator::PixelMaterialId::Spout)) continue;
            if (!_elementCategoryMap.try_emplace(id, page.category).second)
                Engine::Log::Warning("AudioManager: material " + std::to_string(id) + " is on two palette pages");
        }
}

void AudioManager::Start() {
    // The music runs for the life of the scene; a music setting of 0 only silences it.
    if (!_bgSource) return;
    _bgSource->loop = true;
    _bgSource->Play();
}

void AudioManager::OnDestroy() {
    Unsubscribe();
    Util::Singleton<AudioManager>::OnDestroy();
}

void AudioManager::Unsubscribe() {
    // _userData doubles as the mark that subscriptions exist, so a repeated call does nothing. The
    // record must stay alive until this has run.
    if (!_userData) return;
    _userData->onMusicChange.Unsubscribe(_musicSub);
    _userData->onSoundChange.Unsubscribe(_soundSub);
    _userData->onVibrateChange.Unsubscribe(_vibrateSub);
    _userData = nullptr;
}

void AudioManager::OnMusicChange(float value) {
    // Only the set-up applies the 0.6 factor: a changed setting is taken as it is.
    if (_bgSource) _bgSource->volume = value;
}

void AudioManager::OnSoundChange(float value) {
    if (_sfxSource) _sfxSource->volume = value;
    // The ramp level is scaled by the setting: level 0.5 with setting 0.8 gives 0.4. It is needed
    // here because a finished ramp no longer writes the volume.
    if (_brushSource) _brushSource->volume = _brushVolume * value;
}

void AudioManager::OnVibrateChange(float) {}

void AudioManager::PlaySFX(SFXKey key) {
    auto it = _sfxDictionary.find(key);
    if (it == _sfxDictionary.end()) return;
    const auto& clips = it->second;
    const int index = Engine::Random::Range(0, static_cast<int>(clips.size()));
    if (clips.empty()) return;
    const ClipPtr& clip = clips[static_cast<size_t>(index)];
    if (!clip || !_sfxSource) return;
    _sfxSource->PlayOneShot(clip);
}

float AudioManager::GetLastPlaySound(const std::string& key) {
    return _lastPlaySoundDictionary.try_emplace(key, 0.0f).first->second;
}

void AudioManager::SetLastPlaySoundAuto(const std::string& key) { _lastPlaySoundDictionary[key] = Engine::Time::time(); }

// The limit is strict, and a refused call leaves the stored time alone. With interval 0.5 and a
// play at 10.0, a call at 10.5 is refused and one at 10.6 passes. A new key counts as played at 0,
// so it is refused until game time exceeds the interval.
bool AudioManager::Throttle(const char* key, float interval) {
    if (!(Engine::Time::time() - GetLastPlaySound(key) > interval)) return false;
    SetLastPlaySoundAuto(key);
    return true;
}

bool AudioManager::PlayThrottled(const char* key, float interval, SFXKey sfx) {
    if (!Throttle(key, interval)) return false;
    PlaySFX(sfx);
    return true;
}

void AudioManager::PlayExplosion() {
    // The haptic shares the sound's limit, so from here it too comes at most once per half second.
    if (PlayThrottled("Explosion", 0.5f, SFXKey::Explosion))
        if (auto* h = HapticsService()) h->VibrateMedium();
}
// Each effect has a key of its own, so lightning does not hold back a rocket. The intervals run
// from 0.1 for Bone to 0.6 for Blaster.
void AudioManager::PlayLightning() { PlayThrottled("Lightning", 0.5f, SFXKey::Lightning); }
void AudioManager::PlayRocket() { PlayThrottled("Rocket", 0.3f, SFXKey::Rocket); }
void AudioManager::PlayBlaster() { PlayThrottled("Blaster", 0.6f, SFXKey::Blaster); }
void AudioManager::PlayFirework() { PlayThrottled("Firework", 0.4f, SFXKey::Firework); }
void AudioManager::PlayTsunami() { PlayThrottled("Tsunami", 0.4f, SFXKey::Tsunami); }
void AudioManager::PlayTornado() { PlayThrottled("Tornado", 0.25f, SFXKey::Tornado); }
void AudioManager::PlaySpider() { PlayThrottled("Spider", 0.25f, SFXKey::Spider); }
void AudioManager::PlayFrog() { PlayThrottled("Frog", 0.4f, SFXKey::Frog); }
void AudioManager::PlayRat() { PlayThrottled("Rat", 0.25f, SFXKey::Rat); }
void AudioManager::PlayBone() { PlayThrottled("Bone", 0.1f, SFXKey::Bone); }
void AudioManager::PlayBomb() { PlayThrottled("Bomb", 0.5f, SFXKey::Bomb); }
void AudioManager::PlayC4() { PlayThrottled("C4", 0.5f, SFXKey::C4); }
void AudioManager::PlayColdBomb() { PlayThrottled("ColdBomb", 0.5f, SFXKey::ColdBomb); }
void AudioManager::PlayDirtyBomb() { PlayThrottled("DirtyBomb", 0.5f, SFXKey::DirtyBomb); }
void AudioManager::PlayCashCollect() { PlayThrottled("CashCollect", 0.2f, SFXKey::CashCollect); }

void AudioManager::PlayDrawVibrate() {
    if (Throttle("DrawVibrate", 0.25f))
        if (auto* h = HapticsService()) h->VibrateSuperLight();
}

// Looks for the material's own clip, then that of its palette category, then the fallback. It sets
// only the clip and looping; playing and volume belong to the ramps.
void AudioManager::SwitchBrushSound(Simulator::PixelMaterialId materialId) {
    if (!_brushSource) return;
    const int id = Simulator::Id(materialId);
    const ClipPtr fallback = _categoryClip.empty() ? nullptr : _categoryClip[0];
    if (auto it = _brushSfxDictionary.find(id); it != _brushSfxDictionary.end()) {
        _brushSource->clip = it->second;
    } else if (auto cat = _elementCategoryMap.find(id); cat != _elementCategoryMap.end()) {
        // A category without a slot leaves the previous clip in place, whereas an empty slot uses
        // the fallback.
        if (cat->second < 0 || cat->second >= static_cast<int>(_categoryClip.size()))
            Engine::Log::Error("AudioManager: no brush clip slot for category " + std::to_string(cat->second));
        else
            _brushSource->clip = _categoryClip[static_cast<size_t>(cat->second)] ? _categoryClip[static_cast<size_t>(cat->second)]
                                                                                 : fallback;
    } else {
        _brushSource->clip = fallback;
    }
    _brushSource->loop = true;
}

// Ends both ramps, because a rise and a fall running together would push _brushVolume in opposite
// directions and might never finish.
void AudioManager::StopBrushRoutines() {
    _startBrushVolumeRoutine.Stop();
    _stopBrushVolumeRoutine.Stop();
    _startBrushVolumeRoutine = {};
    _stopBrushVolumeRoutine = {};
}

void AudioManager::StartBrushVolume() {
    if (_isPlayingBrushSound) return;
    _isPlayingBrushSound = true;
    StopBrushRoutines();
    _startBrushVolumeRoutine = StartRoutine([this](Engine::CancellationToken t) { return RiseBrushVolume(t); });
}

void AudioManager::StopBrushVolume() {
    if (!_isPlayingBrushSound) return;
    // The flag drops at release, although the sound goes on until the fall ends.
    _isPlayingBrushSound = false;
    StopBrushRoutines();
    _stopBrushVolumeRoutine = StartRoutine([this](Engine::CancellationToken t) { return FallBrushVolume(t); });
}

Engine::Task<void> AudioManager::RiseBrushVolume(Engine::CancellationToken token) {
    // After an interrupted fall the source is still playing, and its loop goes on without a
    // restart.
    if (_brushSource && !_brushSource->isPlaying()) _brushSource->Play();
    while (_brushVolume < 1) {
        _brushVolume = MoveTowards(_brushVolume, 1, Engine::Time::deltaTime() * 2);
        if (_brushSource) _brushSource->volume = _brushVolume * SoundSetting();
        co_await Engine::EndOfFrame(token);
    }
}

Engine::Task<void> AudioManager::FallBrushVolume(Engine::CancellationToken token) {
    while (_brushVolume > 0) {
        _brushVolume = MoveTowards(_brushVolume, 0, Engine::Time::deltaTime() * 2);
        if (_brushSource) _brushSource->volume = _brushVolume * SoundSetting();
        co_await Engine::EndOfFrame(token);
    }
    // Reached only at level 0; a fall cut short by a new stroke leaves the source playing for the
    // next rise.
    if (_brushSource && _brushSource->isPlaying()) _brushSource->Stop();
}

}  // namespace Tessark
