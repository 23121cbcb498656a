#pragma once
// The matrix's general-purpose generator: it shuffles the column orders and draws the
// frame's column offset. Seedable so that a run can be repeated exactly; the automaton
// seeds it from the clock unless a seed is given.
#include <cstdint>

namespace Tessark::Util {

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : _state(seed) {}

    uint64_t NextUInt64() {
        // splitmix64
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n); 0 when n is not positive.
    int Next(int n) {
        if (n <= 0) return 0;
        uint64_t bits = NextUInt64() >> 32;
        return static_cast<int>((bits * static_cast<uint64_t>(n)) >> 32);
    }
    // Uniform in [0, 1).
    double NextDouble() { return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53; }

private:
    uint64_t _state;
};

}  // namespace Tessark::Util
