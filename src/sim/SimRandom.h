#pragma once
// The simulation's 32-bit xorshift generator (shifts 13, 17, 5). Every job owns one and
// passes it by reference, so all draws of a job form one sequence; the order of draws is
// part of the behaviour, and a draw whose result is unused still advances the state.
#include <bit>
#include <cstdint>

namespace Tessark::Simulator {

struct SimRandom {
    uint32_t state = 0;

    SimRandom() = default;
    explicit SimRandom(uint32_t s) : state(s) {}

    static constexpr uint32_t Advance(uint32_t s) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }

    // The current state, then advance once.
    uint32_t NextState() {
        uint32_t v = state;
        state = Advance(state);
        return v;
    }

    // F: a float in [0, 1) from the high 23 bits of the state.
    float NextFloat() {
        uint32_t v = NextState();
        return std::bit_cast<float>(0x3F800000u | (v >> 9)) - 1.0f;
    }

    // I(n): 0 .. n - 1 as (state * n) >> 32.
    int NextInt(int n) {
        uint32_t v = NextState();
        return static_cast<int>((static_cast<uint64_t>(v) * static_cast<uint32_t>(n)) >> 32);
    }

    // The Wang hash of index + 62, advanced once.
    static SimRandom CreateFromIndex(uint32_t index) {
        uint32_t h = index + 62u;
        h = (h ^ 61u) ^ (h >> 16);
        h *= 9u;
        h ^= h >> 4;
        h *= 0x27D4EB2Du;
        h ^= h >> 15;
        SimRandom r(h);
        r.state = Advance(r.state);
        return r;
    }
};

}  // namespace Tessark::Simulator
