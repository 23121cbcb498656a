#include "world/DrawSetting/DrawCircleLimitZone.h"

#include <cmath>

namespace Tessark::DrawSetting {

bool DrawCircleLimitZone::IsValidPoint(int x, int y) const {
    // In float, so far-away pointer cells cannot overflow an int square.
    const float dx = static_cast<float>(x) - static_cast<float>(_center.x);
    const float dy = static_cast<float>(y) - static_cast<float>(_center.y);
    return std::sqrt(dx * dx + dy * dy) <= static_cast<float>(_range);
}

}  // namespace Tessark::DrawSetting
