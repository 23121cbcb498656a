#pragma once
// A disc of cells around a centre: a cell is inside when its distance, in single
// precision, is at most the range.
#include "sim/Pixel.h"
#include "world/DrawSetting/DrawLimitZone.h"

namespace Tessark::DrawSetting {

class DrawCircleLimitZone final : public DrawLimitZone {
public:
    DrawCircleLimitZone(Simulator::int2 center, int range) : _center(center), _range(range) {}
    bool IsValidPoint(int x, int y) const override;

private:
    Simulator::int2 _center;
    int _range;
};

}  // namespace Tessark::DrawSetting
