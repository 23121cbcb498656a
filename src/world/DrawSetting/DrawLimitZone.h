#pragma once
// A region of the main world's grid where the player may draw; guided steps hand one to
// the world while they show it, and the brushes test the pointer cell against it.

namespace Tessark::DrawSetting {

class DrawLimitZone {
public:
    virtual ~DrawLimitZone() = default;
    virtual bool IsValidPoint(int x, int y) const = 0;
};

}  // namespace Tessark::DrawSetting
