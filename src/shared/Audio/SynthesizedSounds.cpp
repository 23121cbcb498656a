/*
 * Fills one content record with clips computed in memory: single tones, note sequences and layered
 * pairs. Loop and Tone wrap the engine's generator, Layer mixes a second clip into the first, and
 * BuildSynthesizedAudioContent files the results under effect keys, category numbers and
 * materials. Each noise clip has a seed of its own. No clip is kept between calls, so every call
 * makes a fresh set.
 */
#include "shared/Audio/SynthesizedSounds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tessark::Sounds {
namespace {
using Engine::AudioClip;
using Wave = AudioClip::Wave;
using Simulator::PixelMaterialId;

// Adds b onto a (longer result kept), for layered effects.
ClipPtr Layer(ClipPtr a, const ClipPtr& b, float gain = 1) {
    // Only a is ever lengthened, with silence, so neither tail is cut: CashCollect lays 0.16 s
    // over 0.08 s and comes out 0.16 s long. Samples are paired by index, so both clips need the
    // same sample rate.
    if (a->samples.size() < b->samples.size()) a->samples.resize(b->samples.size(), 0.f);
    // The mix goes into a's own samples, so pass a clip that nothing else uses. Gain scales b
    // alone, and the sum is limited: 0.6 and 0.5 peaking together make 1.1, stored as 1.
    for (size_t i = 0; i < b->samples.size(); ++i) a->samples[i] = std::clamp(a->samples[i] + b->samples[i] * gain, -1.f, 1.f);
    return a;
}

// A drawing loop: a steady textured hum whose ends meet without a click.
ClipPtr Loop(const char* name, Wave wave, float freq, float level, uint32_t seed) {
    // Equal start and end frequencies and a decay of 0 keep pitch and loudness level, so neither
    // jumps when the loop restarts.
    auto clip = AudioClip::Tone(name, wave, freq, freq, 1.0f, 0, level, seed);
    const size_t n = clip->samples.size();
    // A fiftieth of a second at each end: 882 samples at a rate of 44100.
    const size_t fade = static_cast<size_t>(0.02f * clip->sampleRate);
    for (size_t i = 0; i < fade && i < n; ++i) {
        // k starts at 0, so the first and the last sample both become 0 and the restart joins
        // silence to silence; halfway through the fade the level is halved.
        const float k = static_cast<float>(i) / fade;
        clip->samples[i] *= k;
        clip->samples[n - 1 - i] *= k;
    }
    return clip;
}

// Passes everything on unchanged; the default seed lets pitched waves leave it out, while the
// noise calls below give theirs.
ClipPtr Tone(const char* name, Wave w, float f0, float f1, float s, float decay, float level, uint32_t seed = 1) {
    return AudioClip::Tone(name, w, f0, f1, s, decay, level, seed);
}
}  // namespace

AudioContent BuildSynthesizedAudioContent() {
    AudioContent c;

    // A calm arpeggio in C major over two bars.
    static constexpr std::array<float, 16> melody{262, 330, 392, 523, 392, 330, 262, 0,
                                                  220, 262, 330, 440, 330, 262, 196, 0};
    c.music = AudioClip::Sequence("Music", Wave::Triangle, melody, 0.25f, 0.18f);

    // Entries are appended without a check for repeats, so give a key all its clips in one call.
    auto add = [&](SFXKey key, std::vector<ClipPtr> clips) { c.audioConfigs.push_back({key, std::move(clips)}); };
    // Two alternatives under one key, each noise over a falling sine; the second is lower and
    // longer. The second layers can go unnamed because Layer returns the first clip and takes only
    // samples from the other.
    add(SFXKey::Explosion, {Layer(Tone("Explosion1", Wave::Noise, 1, 1, 0.7f, 6, 0.6f, 7),
                                  Tone("", Wave::Sine, 90, 40, 0.7f, 5, 0.5f)),
                            Layer(Tone("Explosion2", Wave::Noise, 1, 1, 0.8f, 5, 0.6f, 11),
                                  Tone("", Wave::Sine, 70, 35, 0.8f, 4, 0.5f))});
    // The square sweep is shorter and decays faster than the noise (20 against 9), so it colours
    // only the start of the strike.
    add(SFXKey::Lightning, {Layer(Tone("Lightning", Wave::Noise, 1, 1, 0.5f, 9, 0.5f, 3),
                                  Tone("", Wave::Square, 1800, 200, 0.15f, 20, 0.2f))});
    add(SFXKey::Button, {Tone("Button", Wave::Sine, 900, 700, 0.06f, 30, 0.4f)});
    static constexpr std::array<float, 4> win{523, 659, 784, 1047};
    add(SFXKey::PuzzleWin, {AudioClip::Sequence("PuzzleWin", Wave::Square, win, 0.12f, 0.25f)});
    static constexpr std::array<float, 4> lose{392, 349, 311, 262};
    add(SFXKey::PuzzleLose, {AudioClip::Sequence("PuzzleLose", Wave::Triangle, lose, 0.18f, 0.3f)});
    // The higher tone lasts twice as long and rings on after the first has ended; the gain of 0.8
    // brings its level from 0.2 down to 0.16.
    add(SFXKey::CashCollect, {Layer(Tone("CashCollect", Wave::Square, 1320, 1320, 0.08f, 12, 0.2f),
                                    Tone("", Wave::Square, 1760, 1760, 0.16f, 12, 0.2f), 0.8f)});
    add(SFXKey::Blaster, {Tone("Blaster", Wave::Square, 1400, 180, 0.25f, 8, 0.3f)});
    add(SFXKey::Rocket, {Layer(Tone("Rocket", Wave::Noise, 1, 1, 0.4f, 3, 0.35f, 5),
                               Tone("", Wave::Sine, 200, 600, 0.4f, 3, 0.2f))});
    add(SFXKey::Firework, {Layer(Tone("Firework", Wave::Noise, 1, 1, 0.5f, 10, 0.45f, 13),
                                 Tone("", Wave::Sine, 1200, 2400, 0.2f, 12, 0.2f))});
    add(SFXKey::Tsunami, {Tone("Tsunami", Wave::Noise, 1, 1, 1.2f, 1.5f, 0.35f, 17)});
    add(SFXKey::Tornado, {Layer(Tone("Tornado", Wave::Noise, 1, 1, 0.6f, 2, 0.3f, 19),
                                Tone("", Wave::Sine, 150, 300, 0.6f, 2, 0.15f))});
    add(SFXKey::Spider, {Tone("Spider", Wave::Square, 3000, 2600, 0.04f, 40, 0.15f)});
    add(SFXKey::Frog, {Tone("Frog", Wave::Square, 180, 120, 0.18f, 10, 0.3f)});
    add(SFXKey::Rat, {Tone("Rat", Wave::Sine, 2400, 3200, 0.08f, 20, 0.25f)});
    add(SFXKey::Bone, {Tone("Bone", Wave::Triangle, 600, 400, 0.05f, 40, 0.35f)});
    add(SFXKey::Bomb, {Layer(Tone("Bomb", Wave::Noise, 1, 1, 0.6f, 6, 0.55f, 23), Tone("", Wave::Sine, 110, 45, 0.6f, 5, 0.5f))});
    add(SFXKey::C4, {Layer(Tone("C4", Wave::Noise, 1, 1, 0.5f, 8, 0.6f, 29), Tone("", Wave::Square, 80, 40, 0.4f, 8, 0.3f))});
    add(SFXKey::ColdBomb, {Layer(Tone("ColdBomb", Wave::Noise, 1, 1, 0.5f, 7, 0.4f, 31),
                                 Tone("", Wave::Sine, 1600, 800, 0.5f, 6, 0.2f))});
    add(SFXKey::DirtyBomb, {Layer(Tone("DirtyBomb", Wave::Noise, 1, 1, 0.8f, 4, 0.5f, 37),
                                  Tone("", Wave::Square, 60, 30, 0.8f, 4, 0.25f))});

    // Category loops by category number: Destruction, Gasses, Ground, Liquids, Nature,
    // Solid, All, Food, Machine, Other. Element 0 is also the fallback.
    c.categoryClip = {
        Loop("BrushDefault", Wave::Noise, 1, 0.12f, 41),   Loop("BrushGas", Wave::Noise, 1, 0.06f, 43),
        Loop("BrushGround", Wave::Noise, 1, 0.14f, 47),    Loop("BrushLiquid", Wave::Sine, 140, 0.12f, 1),
        Loop("BrushNature", Wave::Triangle, 220, 0.08f, 1), Loop("BrushSolid", Wave::Square, 90, 0.06f, 1),
        nullptr,                                           Loop("BrushFood", Wave::Triangle, 330, 0.07f, 1),
        Loop("BrushMachine", Wave::Square, 120, 0.07f, 1), Loop("BrushOther", Wave::Sine, 260, 0.08f, 1),
    };

    c.brushSoundBuffer = {
        {PixelMaterialId::Fire, Loop("BrushFire", Wave::Noise, 1, 0.16f, 53)},
        {PixelMaterialId::Water, Loop("BrushWater", Wave::Sine, 110, 0.14f, 1)},
        {PixelMaterialId::Sand, Loop("BrushSand", Wave::Noise, 1, 0.1f, 59)},
    };
    return c;
}

}  // namespace Tessark::Sounds
