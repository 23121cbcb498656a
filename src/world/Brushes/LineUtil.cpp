#include "world/Brushes/LineUtil.h"

#include "sim/LineUtility.h"

namespace Tessark::Brushes::LineUtil {

// The simulation's rasteriser is the same line; one implementation keeps them equal.
std::vector<Simulator::int2> GetPath(Simulator::int2 start, Simulator::int2 end) {
    return Simulator::LineUtility::GetPath(start, end);
}

}  // namespace Tessark::Brushes::LineUtil
