/*
 * Makes clips by synthesis or from WAV bytes and plays them as voices in one shared table. An
 * AudioSource keeps only the integer id of its voice and reaches the table through AudioMixer,
 * whose methods take the same mutex, so a device thread can mix while another starts and stops
 * sounds. Mix and Advance both move the voice positions on and drop finished voices, but only Mix
 * writes samples.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <numbers>

namespace Tessark::Engine {
namespace {
// A voice shares ownership of its clip, so the samples stay valid until the voice is erased. The
// position is fractional because the clip's rate may differ from the output rate.
struct Voice {
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // in clip samples
    float volume = 1;
    bool loop = false;
};
std::mutex g_mutex;
std::map<int, Voice> g_voices;
// Ids start at 1 because 0 stands for no voice, both in what Play returns and in AudioSource.
int g_nextVoice = 1;
bool g_muted = false;

// Phase counts cycles, and only its fraction selects the point of the wave. Noise ignores the
// phase and advances the caller's state once per sample instead.
float WaveAt(AudioClip::Wave w, double phase, uint32_t& noise) {
    double f = phase - std::floor(phase);
    switch (w) {
        case AudioClip::Wave::Sine: return static_cast<float>(std::sin(2 * std::numbers::pi * f));
        case AudioClip::Wave::Square: return f < 0.5 ? 0.8f : -0.8f;
        // Rises from -1 at f = 0 through 0 at 0.25 to 1 at 0.5, then falls back through 0 at 0.75.
        case AudioClip::Wave::Triangle: return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
        case AudioClip::Wave::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // Dividing the 32-bit state by 2^31 gives 0 to 2, and subtracting 1 centres it on
            // silence.
            return static_cast<float>(noise) / 2147483648.f - 1;
    }
    return 0;
}

void Put16(std::vector<uint8_t>& v, uint16_t x) { v.push_back(x & 0xFF); v.push_back(x >> 8); }
void Put32(std::vector<uint8_t>& v, uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF); }
// Little-endian, as WAV stores its numbers. The caller must make sure that four bytes exist at
// this offset. The top byte is widened to unsigned first so that its shift cannot reach a sign
// bit.
uint32_t Get32(std::span<const uint8_t> b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t Get16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, Wave wave, float freq, float endFreq, float seconds,
                                           float decay, float level, uint32_t seed) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    // At least one sample, even for a length of zero, so the division by n below is defined.
    int n = std::max(1, static_cast<int>(seconds * clip->sampleRate));
    clip->samples.resize(n);
    double phase = 0;
    // A zero xorshift state would stay zero and give a constant instead of noise.
    uint32_t noise = seed ? seed : 1;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / clip->sampleRate;
        float f = freq + (endFreq - freq) * (static_cast<float>(i) / n);
        // Adding up the phase sample by sample keeps the wave continuous while the frequency
        // slides; multiplying the current frequency by the time would distort the slide.
        phase += f / clip->sampleRate;
        // The attack climbs linearly from silence over 5 ms, about 220 samples at 44100 Hz, so the
        // clip does not start with a click.
        float env = std::min(1.f, t / 0.005f) * (decay > 0 ? std::exp(-decay * t) : 1.f);
        // A short fade at the end keeps the clip from clicking.
        env *= std::min(1.f, (n - i) / (0.005f * clip->sampleRate));
        clip->samples[i] = level * env * WaveAt(wave, phase, noise);
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Sequence(std::string name, Wave wave, std::span<const float> notes,
                                               float noteSeconds, float level) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    for (float f : notes) {
        // Each note is a tone of its own with its own attack and fade, so neighbouring notes join
        // at near silence. A frequency of zero or less appends silent samples instead.
        auto note = f > 0 ? Tone("", wave, f, f, noteSeconds, 3, level) : nullptr;
        if (note) clip->samples.insert(clip->samples.end(), note->samples.begin(), note->samples.end());
        else clip->samples.resize(clip->samples.size() + static_cast<size_t>(noteSeconds * clip->sampleRate), 0.f);
    }
    return clip;
}

std::expected<std::shared_ptr<AudioClip>, std::string> AudioClip::FromWav(std::string name,
                                                                          std::span<const uint8_t> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::unexpected(name + ": not a WAV file");
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t at = 12;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    // Walks the chunks, each a 4-byte tag and a 4-byte size before its body. Unknown chunks are
    // skipped. The first data chunk is decoded on the spot, so the format chunk has to come before
    // it.
    while (at + 8 <= b.size()) {
        uint32_t size = Get32(b, at + 4);
        size_t body = at + 8;
        if (body + size > b.size()) return std::unexpected(name + ": truncated WAV chunk");
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            format = Get16(b, body);
            channels = Get16(b, body + 2);
            rate = Get32(b, body + 4);
            bits = Get16(b, body + 14);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (channels == 0 || rate == 0) return std::unexpected(name + ": WAV data before its format");
            // One frame holds a sample for every channel: 16-bit stereo takes 2 * 16 / 8 = 4
            // bytes, so 10 data bytes give 2 frames and the last 2 bytes are ignored.
            size_t frameBytes = static_cast<size_t>(channels) * bits / 8;
            if (frameBytes == 0) return std::unexpected(name + ": bad WAV format");
            size_t frames = size / frameBytes;
            clip->sampleRate = static_cast<int>(rate);
            clip->samples.resize(frames);
            for (size_t i = 0; i < frames; ++i) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    size_t p = body + i * frameBytes + c * (bits / 8);
                    if (format == 1 && bits == 16) sum += static_cast<int16_t>(Get16(b, p)) / 32768.f;
                    else if (format == 3 && bits == 32) {
                        uint32_t raw = Get32(b, p);
                        float f;
                        std::memcpy(&f, &raw, 4);
                        sum += f;
                    } else {
                        return std::unexpected(name + ": only 16-bit or float WAV is read");
                    }
                }
                // Averaging rather than summing keeps the mixed-down sample within the range of
                // its channels.
                clip->samples[i] = sum / channels;
            }
            return clip;
        }
        // Chunk bodies are padded to an even length that the size does not count: a body of 5
        // bytes at offset 20 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return std::unexpected(name + ": WAV without data");
}

// Writes a 44-byte header and then mono 16-bit PCM. The RIFF size leaves out the first 8 bytes,
// hence 36 plus the data.
std::vector<uint8_t> AudioClip::ToWav() const {
    std::vector<uint8_t> v;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    Put32(v, 36 + dataBytes);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(v, 16);
    Put16(v, 1);
    Put16(v, 1);
    Put32(v, static_cast<uint32_t>(sampleRate));
    Put32(v, static_cast<uint32_t>(sampleRate * 2));
    Put16(v, 2);
    Put16(v, 16);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    Put32(v, dataBytes);
    // Clamping comes first because a louder sample would not fit the 16-bit conversion. A sample
    // of 1 is written as 32767, which FromWav reads back as 32767 / 32768, slightly below 1.
    for (float s : samples) Put16(v, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(s, -1.f, 1.f) * 32767)));
    return v;
}

int AudioMixer::Play(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    // An empty clip gets no voice: a looping one would have no sample for Mix to read.
    if (!clip || clip->samples.empty()) return 0;
    std::lock_guard lock(g_mutex);
    int id = g_nextVoice++;
    g_voices[id] = Voice{std::move(clip), 0, volume, loop};
    return id;
}

void AudioMixer::Stop(int voice) {
    std::lock_guard lock(g_mutex);
    g_voices.erase(voice);
}

void AudioMixer::SetVolume(int voice, float volume) {
    std::lock_guard lock(g_mutex);
    // An unknown id is ignored, since the voice may have ended during a mix while its owner still
    // holds the id.
    if (auto it = g_voices.find(voice); it != g_voices.end()) it->second.volume = volume;
}

bool AudioMixer::IsPlaying(int voice) {
    std::lock_guard lock(g_mutex);
    return g_voices.contains(voice);
}

void AudioMixer::StopAll() {
    std::lock_guard lock(g_mutex);
    g_voices.clear();
}

size_t AudioMixer::VoiceCount() {
    std::lock_guard lock(g_mutex);
    return g_voices.size();
}

void AudioMixer::SetMuted(bool muted) {
    std::lock_guard lock(g_mutex);
    g_muted = muted;
}

bool AudioMixer::IsMuted() {
    std::lock_guard lock(g_mutex);
    return g_muted;
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.f);
    std::lock_guard lock(g_mutex);
    for (auto it = g_voices.begin(); it != g_voices.end();) {
        Voice& v = it->second;
        const auto& s = v.clip->samples;
        // Clip samples per output sample: a 22050 Hz clip at 44100 Hz output moves by 0.5, so each
        // sample is used twice. There is no interpolation.
        double step = static_cast<double>(v.clip->sampleRate) / outputRate;
        bool ended = false;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= s.size()) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                // Subtracting the length instead of setting zero keeps the fraction, so a loop
                // does not drift.
                v.position -= s.size();
            }
            // A muted mixer still moves its voices on, so after unmuting they are where they would
            // have been.
            if (!g_muted) out[i] += s[static_cast<size_t>(v.position)] * v.volume;
            v.position += step;
        }
        it = ended ? g_voices.erase(it) : std::next(it);
    }
    // Clamped only after all voices are summed, so loud and quiet voices can still cancel out.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void AudioMixer::Advance(float seconds) {
    std::lock_guard lock(g_mutex);
    for (auto it = g_voices.begin(); it != g_voices.end();) {
        Voice& v = it->second;
        v.position += seconds * v.clip->sampleRate;
        bool ended = v.position >= v.clip->samples.size();
        // One advance can pass the end several times; fmod takes off all whole rounds, so 2.5 clip
        // lengths leave 0.5.
        if (ended && v.loop) v.position = std::fmod(v.position, static_cast<double>(v.clip->samples.size()));
        it = ended && !v.loop ? g_voices.erase(it) : std::next(it);
    }
}

void AudioSource::Play() {
    if (_voice) AudioMixer::Stop(_voice);
    // A muted source still starts a voice, at volume 0, so that LateUpdate can make it audible
    // once it is unmuted.
    _voice = AudioMixer::Play(clip, mute ? 0 : volume, loop);
}

void AudioSource::Stop() {
    if (_voice) AudioMixer::Stop(_voice);
    _voice = 0;
}

// The id stays set after a voice runs out, so the mixer has to be asked as well.
bool AudioSource::isPlaying() const { return _voice && AudioMixer::IsPlaying(_voice); }

// The voice id is dropped, so Stop and later volume changes do not reach a one-shot, and several
// can overlap.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!mute) AudioMixer::Play(std::move(c), volume * volumeScale, false);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    // Volume and mute are plain fields; copying them here each frame is what carries a change to
    // the running voice.
    if (_voice) AudioMixer::SetVolume(_voice, mute ? 0 : volume);
}

}  // namespace Tessark::Engine
