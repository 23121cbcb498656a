#pragma once
// The kinds of element the automaton knows. Only sand and water (and the empty cell) are
// ever made; the other kinds exist for particles, sparks and smoke that the factory does
// not build.
#include <cstdint>

namespace Tessark::Elements {

enum class ElementType : int32_t {
    EMPTYCELL = 0,
    SAND = 1,
    PARTICLE = 2,
    SPARK = 3,
    SMOKE = 4,
    WATER = 5,
};

}  // namespace Tessark::Elements
