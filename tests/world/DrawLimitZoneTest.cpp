/*
 * Checks which cells the rectangle and circle limit zones accept, mostly at their edges, and how a
 * pixel rectangle rounds its centre.
 */
#include <gtest/gtest.h>

#include "world/DrawSetting/DrawCircleLimitZone.h"
#include "world/DrawSetting/DrawRectLimitZone.h"

using namespace Tessark::DrawSetting;
using Tessark::Util::PixelRect;

namespace {

TEST(DrawLimitZoneTest, RectangleKeepsMinimumEdgesAndExcludesMaximumEdges) {
    // The last two numbers are maximum edges, not a size: x runs from 10 to 14 and y from 20 to
    // 29. Read as a width of 15, the zone would wrongly take in (15, 25).
    DrawRectLimitZone zone(10, 20, 15, 30);
    struct Case {
        int x, y;
        bool inside;
    };
    for (Case c : {Case{10, 20, true}, Case{14, 29, true}, Case{15, 25, false}, Case{12, 30, false},
                   Case{9, 25, false}, Case{12, 19, false}, Case{12, 25, true}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(zone.IsValidPoint(c.x, c.y), c.inside);
    }
}

TEST(DrawLimitZoneTest, WholeWorldRectangleAcceptsEveryCellAndNothingOutside) {
    const int h = 37;
    DrawRectLimitZone zone(PixelRect{0, 0, 192, h});
    int accepted = 0;
    // The scan goes two cells past each side, so exactly 192 * 37 = 7104 cells may be accepted.
    for (int y = -2; y < h + 2; ++y)
        for (int x = -2; x < 194; ++x) {
            const bool inWorld = x >= 0 && x < 192 && y >= 0 && y < h;
            EXPECT_EQ(zone.IsValidPoint(x, y), inWorld) << x << "," << y;
            accepted += zone.IsValidPoint(x, y) ? 1 : 0;
        }
    EXPECT_EQ(accepted, 192 * h);
}

TEST(DrawLimitZoneTest, CircleOfRangeZeroAcceptsOnlyItsCentre) {
    DrawCircleLimitZone zone({50, 60}, 0);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) EXPECT_EQ(zone.IsValidPoint(50 + dx, 60 + dy), dx == 0 && dy == 0);
}

TEST(DrawLimitZoneTest, CircleIncludesCellsAtExactlyItsRange) {
    DrawCircleLimitZone zone({0, 0}, 5);
    // 9 + 16 = 25 equals the range squared and is inside; (4, 4) gives 32 and is outside.
    EXPECT_TRUE(zone.IsValidPoint(3, 4));
    EXPECT_TRUE(zone.IsValidPoint(-5, 0));
    EXPECT_FALSE(zone.IsValidPoint(4, 4));
    // The squared distance here is 2,000,000,000,000, more than a 32-bit int can hold.
    EXPECT_FALSE(zone.IsValidPoint(1000000, 1000000));
}

TEST(DrawLimitZoneTest, PixelRectCentreTruncates) {
    EXPECT_EQ((PixelRect{0, 0, 5, 9}.GetCenter()), (Tessark::Simulator::int2{2, 4}));
    // Halves round towards zero: -5 / 2 gives -2, where rounding down would give -3.
    EXPECT_EQ((PixelRect{-5, -3, 0, 0}.GetCenter()), (Tessark::Simulator::int2{-2, -1}));
}

}  // namespace
