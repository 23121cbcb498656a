#pragma once
// Grid lines for the brushes and the preview: the cells of a straight line between two
// points, both included, stepping along the longer axis.
#include <vector>

#include "sim/Pixel.h"

namespace Tessark::Simulator::LineUtility {

// The longest path made; a longer line gives no points.
inline constexpr int kMaxPathLength = 1 << 20;

// Empty when the end lies 1000 or more cells from the origin on either axis.
std::vector<int2> GetPath(int2 startPixel, int2 endPixel);

}  // namespace Tessark::Simulator::LineUtility
