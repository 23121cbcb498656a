#pragma once
// The brushes' line rasteriser: the cells from start to end, both included, stepping along
// the longer axis (ties go to x); nothing when the end lies 1000 or more cells away.
#include <vector>

#include "sim/Pixel.h"

namespace Tessark::Brushes::LineUtil {

std::vector<Simulator::int2> GetPath(Simulator::int2 start, Simulator::int2 end);

}  // namespace Tessark::Brushes::LineUtil
