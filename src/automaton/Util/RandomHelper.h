#pragma once
// The xorshift generator (shifts 13, 17, 5) every element draws its chances from. Each
// column group steps with one of its own, reseeded every frame by the matrix, so that
// groups running together never share a state and a frame gives the same grid on any
// number of threads; the main thread keeps one for painting.
#include <cstdint>
#include <cstring>

namespace Tessark::Util {

class RandomHelper {
public:
    static constexpr uint32_t InitialState = 270369u;

    // A zero state would stay zero for ever, so it falls back to the initial one.
    explicit RandomHelper(uint32_t state = InitialState) { SetState(state); }

    uint32_t State() const { return _state; }
    void SetState(uint32_t state) { _state = state != 0 ? state : InitialState; }

    // Uniform in [0, 1): the state before advancing supplies the mantissa of a number in
    // [1, 2), then the state advances.
    float GetRandom() {
        uint32_t drawn = _state;
        uint32_t x = _state;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        _state = x;
        uint32_t bits = (drawn >> 9) | 0x3F800000u;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f - 1.0f;
    }

private:
    uint32_t _state;
};

}  // namespace Tessark::Util
