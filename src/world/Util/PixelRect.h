#pragma once
// A rectangle of grid cells: the minimum edges lie inside, the maximum edges outside, so
// it covers columns xMin .. xMax - 1 and rows yMin .. yMax - 1 (row 0 at the bottom).
#include <cstdint>

#include "sim/Pixel.h"

namespace Tessark::Util {

struct PixelRect {
    int32_t xMin = 0;
    int32_t yMin = 0;
    int32_t xMax = 0;
    int32_t yMax = 0;

    // The integer midpoint, each division truncating.
    Simulator::int2 GetCenter() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace Tessark::Util
