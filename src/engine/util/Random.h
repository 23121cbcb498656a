#pragma once
// The engine's seedable random source for everything that is not the simulation step:
// visual effects, UI, and the seeds the scheduler hands to simulation jobs. Uniform floats
// in [0, 1) and integer and float ranges; the same seed gives the same sequence.
#include <cstdint>

namespace Tessark::Engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x9e3779b97f4a7c15ull) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextUInt();
    // Uniform in [0, 1).
    float Value();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);

private:
    uint32_t _s[4];
};

// The program-wide source.
class Random {
public:
    static void InitState(uint64_t seed) { Source().Seed(seed); }
    static float value() { return Source().Value(); }
    static int Range(int minInclusive, int maxExclusive) { return Source().Range(minInclusive, maxExclusive); }
    static float Range(float min, float max) { return Source().Range(min, max); }
    static uint32_t NextUInt() { return Source().NextUInt(); }
    static RandomSource& Source();
};

}  // namespace Tessark::Engine
