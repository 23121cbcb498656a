#include "sim/LineUtility.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Tessark::Simulator::LineUtility {

std::vector<int2> GetPath(int2 startPixel, int2 endPixel) {
    std::vector<int2> path;
    if (std::abs(static_cast<int64_t>(endPixel.x)) >= 1000 || std::abs(static_cast<int64_t>(endPixel.y)) >= 1000)
        return path;
    // A start point far outside any world would overflow the differences or ask for a path
    // of billions of points; such a line has no cell worth drawing.
    const int64_t dx64 = std::abs(static_cast<int64_t>(endPixel.x) - startPixel.x);
    const int64_t dy64 = std::abs(static_cast<int64_t>(endPixel.y) - startPixel.y);
    if (std::max(dx64, dy64) > kMaxPathLength) return path;
    const int dx = static_cast<int>(dx64);
    const int dy = static_cast<int>(dy64);
    const int sx = endPixel.x > startPixel.x ? 1 : (endPixel.x < startPixel.x ? -1 : 0);
    const int sy = endPixel.y > startPixel.y ? 1 : (endPixel.y < startPixel.y ? -1 : 0);
    const bool xLong = dx >= dy;
    const int longLen = xLong ? dx : dy;
    const int shortLen = xLong ? dy : dx;
    int err = longLen / 2;
    int s = 0;
    path.reserve(static_cast<size_t>(longLen) + 1);
    for (int i = 0; i <= longLen; ++i) {
        if (xLong)
            path.push_back({startPixel.x + i * sx, startPixel.y + s * sy});
        else
            path.push_back({startPixel.x + s * sx, startPixel.y + i * sy});
        err -= shortLen;
        if (err < 0) {
            s += 1;
            err += longLen;
        }
    }
    return path;
}

}  // namespace Tessark::Simulator::LineUtility
