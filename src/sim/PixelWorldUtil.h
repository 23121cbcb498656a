#pragma once
// Cell operations for code outside the simulation job (area queries, tools): reads with
// the border rule, bounds, flat index, column stripes. The array comes as pointer + size.
#include <span>
#include <vector>

#include "sim/Pixel.h"

namespace Tessark::Simulator::PixelWorldUtil {

inline int ToFlatIndex(int x, int y, int bufferWidth) { return x + y * bufferWidth; }
inline bool InBounds(int x, int y, int bufferWidth, int bufferHeight) {
    return x < bufferWidth && y < bufferHeight && x >= 0 && y >= 0;
}
// The cell, or an all-zero record with isBorder 1 outside the grid (callers test isBorder first).
inline Pixel GetPixel(int x, int y, int bufferWidth, int bufferHeight, const Pixel* buffer) {
    if (!InBounds(x, y, bufferWidth, bufferHeight)) {
        Pixel p{};
        p.isBorder = 1;
        return p;
    }
    return buffer[ToFlatIndex(x, y, bufferWidth)];
}
// Writes the record at its own position; the caller keeps it inside the grid.
inline void UpdatePixel(const Pixel& pixel, int bufferWidth, Pixel* buffer) {
    buffer[ToFlatIndex(pixel.x, pixel.y, bufferWidth)] = pixel;
}
bool SwapPixel(Pixel& pixel, Pixel& target, int bufferWidth, int bufferHeight, Pixel* buffer);
bool TryMove(Pixel& pixel, int targetX, int targetY, int bufferWidth, int bufferHeight, Pixel* buffer);
// The index-th stripe of width step over [start, end).
void GetCol(int start, int end, int index, int step, int& xMin, int& xMax);
// ceil((end - start) / step) in single precision.
int ColCount(int start, int end, int step);
// Positions 0 .. count - 1 cut into consecutive groups of step; never returns no group.
std::vector<std::vector<int>> DivideToColumnsByStep(int count, int step);

}  // namespace Tessark::Simulator::PixelWorldUtil

namespace Tessark::Simulator::NativeArrayExtension {

template <typename T>
T& ElementAsRefUnsafe(std::span<T> array, int index) { return array.data()[index]; }
template <typename T>
const T& ElementAsReadOnlyRefUnsafe(std::span<const T> array, int index) { return array.data()[index]; }

}  // namespace Tessark::Simulator::NativeArrayExtension
