/*
 * Expands a 64-bit seed into four words of state and derives floats and ranged integers from
 * successive 32-bit draws. Each draw advances the state, so the order of calls decides what a
 * caller gets for a given seed, and nothing here locks it.
 */
#include "engine/util/Random.h"

namespace Tessark::Engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void RandomSource::Seed(uint64_t seed) {
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    _s[0] = static_cast<uint32_t>(a);
    _s[1] = static_cast<uint32_t>(a >> 32);
    _s[2] = static_cast<uint32_t>(b);
    _s[3] = static_cast<uint32_t>(b >> 32);
    // A state of all zeros would stay zero, since a step only shifts, rotates and xors it.
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

// xoshiro128**: small, fast and of good quality for game use.
uint32_t RandomSource::NextUInt() {
    uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float RandomSource::Value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Fixed-point scaling: a draw of 0x80000000 with Range(0, 10) gives 5.
    return static_cast<int>(minInclusive + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

float RandomSource::Range(float min, float max) {
    // Dividing by 2^24 - 1 instead of 2^24 lets t reach 1.
    float t = static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
    return min + (max - min) * t;
}

RandomSource& Random::Source() {
    static RandomSource source;
    return source;
}

}  // namespace Tessark::Engine
