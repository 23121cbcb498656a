#include "sim/LineUtility.h"

#include <cstdlib>

namespace Tessark::Simulator::LineUtility {

std::vector<int2> GetPath(int2 startPixel, int2 endPixel) {
    std::vector<int2> path;
    if (std::abs(endPixel.x) >= 1000 || std::abs(endPixel.y) >= 1000) return path;
    const int dx = std::abs(endPixel.x - startPixel.x);
    const int dy = std::abs(endPixel.y - startPixel.y);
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
