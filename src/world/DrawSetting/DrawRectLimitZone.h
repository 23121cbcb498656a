#pragma once
// A rectangle of cells: minimum edges inside, maximum edges outside.
#include "world/DrawSetting/DrawLimitZone.h"
#include "world/Util/PixelRect.h"

namespace Tessark::DrawSetting {

class DrawRectLimitZone final : public DrawLimitZone {
public:
    DrawRectLimitZone(int minX, int minY, int maxX, int maxY) : _minX(minX), _minY(minY), _maxX(maxX), _maxY(maxY) {}
    explicit DrawRectLimitZone(const Util::PixelRect& rect)
        : DrawRectLimitZone(rect.xMin, rect.yMin, rect.xMax, rect.yMax) {}
    bool IsValidPoint(int x, int y) const override;

private:
    int _minX, _minY, _maxX, _maxY;
};

}  // namespace Tessark::DrawSetting
