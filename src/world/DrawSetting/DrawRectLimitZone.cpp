/*
 * Tests cells against half-open ranges, so equal edges contain no cell.
 */
#include "world/DrawSetting/DrawRectLimitZone.h"

namespace Tessark::DrawSetting {

bool DrawRectLimitZone::IsValidPoint(int x, int y) const { return x >= _minX && x < _maxX && y >= _minY && y < _maxY; }

}  // namespace Tessark::DrawSetting
