#pragma once
// What the step scheduler needs from the engine, as small interfaces of its own: the uniform
// random source that seeds every job, the game clock the jobs see, and the sound player that
// receives the raised sound flags. Each has a seedable or silent default, so a headless run
// with a given seed reproduces the same world.
#include <cstdint>
#include <functional>

namespace Tessark::Simulator {

// Uniform values for the scheduler: the band drift and the job seeds.
class ISimulationRandom {
public:
    virtual ~ISimulationRandom() = default;
    // A value in [0, 1).
    virtual float Value() = 0;
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
};

// The default source: splitmix64 over a 64-bit state, reseedable.
class SeededSimulationRandom final : public ISimulationRandom {
public:
    explicit SeededSimulationRandom(uint64_t seed = 1) : _state(seed) {}
    void Seed(uint64_t seed) { _state = seed; }
    float Value() override {
        // 24 high bits give every float in [0, 1) on a 2^-24 grid, never 1.
        return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
    }
    int Range(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive) return minInclusive;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        const uint64_t pick = static_cast<uint64_t>((static_cast<unsigned __int128>(Next()) * span) >> 64);
        return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(pick));
    }

private:
    uint64_t Next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t _state;
};

// The game time handed to the jobs, in seconds.
using SimulationClock = std::function<float()>;

// One call per sound flag; the audio manager limits how often each plays.
class ISimulationSoundPlayer {
public:
    virtual ~ISimulationSoundPlayer() = default;
    virtual void PlayExplosion() = 0;
    virtual void PlayLightning() = 0;
    virtual void PlayRocket() = 0;
    virtual void PlayBlaster() = 0;
    virtual void PlayFirework() = 0;
    virtual void PlayTsunami() = 0;
    virtual void PlayTornado() = 0;
    virtual void PlayBomb() = 0;
    virtual void PlayC4() = 0;
    virtual void PlayColdBomb() = 0;
    virtual void PlayDirtyBomb() = 0;
};

}  // namespace Tessark::Simulator
