#pragma once
// Sound: clips (mono float samples), audio sources on scene objects (one-shot effects,
// a looping music clip, a looping brush sound whose volume follows the source) and the
// mixer that sums the playing voices. A window run pulls the mix from the sound device;
// headless runs and tests advance the mixer silently, so playback state stays the same.
// Clips are made by a small synthesizer or read from WAV files in the content.
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Tessark::Engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0; }

    enum class Wave { Sine, Square, Triangle, Noise };
    // A note that starts at freq and slides to endFreq, with a short attack and an
    // exponential decay (decay 0 keeps the level).
    static std::shared_ptr<AudioClip> Tone(std::string name, Wave wave, float freq, float endFreq, float seconds,
                                           float decay = 4, float level = 0.5f, uint32_t seed = 1);
    // Notes played one after the other (a melody or a loop), frequencies in Hz, 0 = rest.
    static std::shared_ptr<AudioClip> Sequence(std::string name, Wave wave, std::span<const float> notes,
                                               float noteSeconds, float level = 0.3f);
    // 16-bit or float PCM WAV, mono or stereo (mixed down).
    static std::expected<std::shared_ptr<AudioClip>, std::string> FromWav(std::string name,
                                                                          std::span<const uint8_t> bytes);
    std::vector<uint8_t> ToWav() const;
};

class AudioMixer {
public:
    static int Play(std::shared_ptr<AudioClip> clip, float volume, bool loop);
    static void Stop(int voice);
    static void SetVolume(int voice, float volume);
    static bool IsPlaying(int voice);
    static void StopAll();
    static size_t VoiceCount();
    static void SetMuted(bool muted);
    static bool IsMuted();
    static inline int outputRate = 44100;
    // Sound device side: fills frames mono samples (any thread).
    static void Mix(float* out, int frames);
    // Headless side: moves every voice on by this much time without producing sound.
    static void Advance(float seconds);
};

class AudioSource : public Cloneable<AudioSource> {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

    AudioSource() = default;
    AudioSource(const AudioSource& o)
        : Cloneable<AudioSource>(o), clip(o.clip), volume(o.volume), loop(o.loop), mute(o.mute), playOnAwake(o.playOnAwake) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    int _voice = 0;
};

}  // namespace Tessark::Engine
