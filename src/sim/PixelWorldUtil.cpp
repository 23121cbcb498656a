/*
 * Moves cells in a caller's grid array and cuts ranges into stripes. The powder step goes through
 * TryMove, which copies the target and hands it to SwapPixel. That exchanges positions and writes
 * both records back, so the caller's pixel follows its move.
 */
#include "sim/PixelWorldUtil.h"

#include <algorithm>
#include <cmath>

#include "sim/PixelWorldSimulationJob.h"

namespace Tessark::Simulator::PixelWorldUtil {

bool SwapPixel(Pixel& pixel, Pixel& target, int bufferWidth, int bufferHeight, Pixel* buffer) {
    if (pixel.x == target.x && pixel.y == target.y) return false;
    std::swap(pixel.x, target.x);
    std::swap(pixel.y, target.y);
    if (InBounds(pixel.x, pixel.y, bufferWidth, bufferHeight)) UpdatePixel(pixel, bufferWidth, buffer);
    if (InBounds(target.x, target.y, bufferWidth, bufferHeight)) UpdatePixel(target, bufferWidth, buffer);
    return true;
}

bool TryMove(Pixel& pixel, int targetX, int targetY, int bufferWidth, int bufferHeight, Pixel* buffer) {
    Pixel target = GetPixel(targetX, targetY, bufferWidth, bufferHeight, buffer);
    // The border record is all zero, so swapping with it would send the pixel to cell 0, 0.
    if (target.isBorder == 1 || target.hasValue != 0) return false;
    return SwapPixel(pixel, target, bufferWidth, bufferHeight, buffer);
}

void GetCol(int start, int end, int index, int step, int& xMin, int& xMax) {
    xMin = start + index * step;
    xMax = std::min(xMin + step, end);
}

int ColCount(int start, int end, int step) {
    // Integer division would lose the partial last stripe: 0 to 10 by 4 gives 3, the last clipped
    // to 8..10 by GetCol.
    return static_cast<int>(std::ceil(static_cast<float>(end - start) / static_cast<float>(step)));
}

std::vector<std::vector<int>> DivideToColumnsByStep(int count, int step) {
    std::vector<std::vector<int>> groups(1);
    for (int i = 0; i < count; ++i) {
        // Zero is skipped to avoid an empty first group; step 0 keeps one group.
        if (i != 0 && step > 0 && i % step == 0) groups.emplace_back();
        groups.back().push_back(i);
    }
    return groups;
}

}  // namespace Tessark::Simulator::PixelWorldUtil

namespace Tessark::Simulator::ConcreteBehaviour {

void PowderBehaviour(Pixel& pixel, int w, int h, Pixel* buffer, SimRandom& rnd) {
    using PixelWorldUtil::TryMove;
    if (TryMove(pixel, pixel.x, pixel.y - 1, w, h, buffer)) return;
    const int x = pixel.x, y = pixel.y;
    // A straight fall returns before this draw, leaving the random sequence unchanged.
    if (rnd.NextFloat() <= 0.5f) {
        if (!TryMove(pixel, x - 1, y - 1, w, h, buffer)) TryMove(pixel, x + 1, y - 1, w, h, buffer);
    } else {
        if (!TryMove(pixel, x + 1, y - 1, w, h, buffer)) TryMove(pixel, x - 1, y - 1, w, h, buffer);
    }
}

}  // namespace Tessark::Simulator::ConcreteBehaviour
