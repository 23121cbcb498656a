/*
 * Tests how water moves: falling, spreading sideways, trading places with a lighter liquid and
 * leaving the grid. Most tests build a small grid, set the water's velocity or the random state,
 * step that one element with StepOne and look at where it ended up. The last test runs whole
 * frames instead, to see many cells settle together.
 */
#include "automaton/Elements/Liquids/Liquid.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "AutomatonTestUtil.h"
#include "automaton/Elements/Liquids/Water.h"

using namespace AutomatonTest;
using Tessark::CellularMatrix;
using Tessark::Elements::Element;
using Tessark::Elements::ElementType;

namespace {

Element* SpawnWater(CellularMatrix& m, int x, int y) {
    Element* e = m.SpawnElementByMatrix(x, y, ElementType::WATER);
    EXPECT_NE(e, nullptr);
    return e;
}

// Steps one element and leaves the rest of the grid still. BeginFrame must come first, because a
// newly spawned element carries the current parity and would otherwise count as already stepped.
// Once a step has removed the element, check the grid and not the pointer.
void StepOne(CellularMatrix& m, Element* e) {
    m.BeginFrame();
    e->Step(m, m.MainContext());
    m.ReleaseRetired();
}

}  // namespace

TEST(LiquidTest, WaterHasItsConstructionValues) {
    Tessark::Elements::Liquids::Water water(3, 4);
    EXPECT_EQ(water.elementType, ElementType::WATER);
    EXPECT_EQ(water.density, 5);
    EXPECT_EQ(water.dispersionRate, 5);
    EXPECT_EQ(water.stoppedMovingThreshold, 10);
    EXPECT_EQ(water.vel, (Tessark::Engine::Vector2{0, -124}));
    EXPECT_EQ(water.GetMatrixX(), 3);
    EXPECT_EQ(water.GetMatrixY(), 4);
}

TEST(LiquidTest, FreeWaterFallsAtHalfTheSpeedOfSand) {
    CellularMatrix m(9, 12, 1, 1);
    Element* water = SpawnWater(m, 4, 10);
    StepOne(m, water);
    EXPECT_EQ(m.GetElement(4, 8), water);  // 129 / 60: two cells
    EXPECT_TRUE(IsEmpty(m, 4, 10));
}

// The water cannot fall through the floor, so it moves one cell aside and scans on from there. A
// draw of 0.75 scans 7 cells, ending at 5 + 1 + 7 = 13; a draw of 0 scans 4, ending at 10. A solid
// at column 9 stops it at 8, and one at column 6 keeps it at 5.
TEST(LiquidTest, DeflectedWaterScansSidewaysByItsDispersionRate) {
    struct Case {
        const char* name;
        uint32_t state;   // decides the dispersion draw: 0xC0... draws 0.75, 0x00... draws 0
        int wallX;        // a solid on the scanned row, or -1
        int expectedX;
    };
    const Case cases[] = {
        {"long scan", 0xC0000001u, -1, 5 + 1 + 7},
        {"short scan", 0x00000001u, -1, 5 + 1 + 4},
        {"stopped at a solid", 0xC0000001u, 9, 8},
        {"stopped at once by a solid", 0xC0000001u, 6, 5},
    };
    for (const auto& c : cases) {
        CellularMatrix m(20, 6, 1, 1);
        SolidRow(m, 0);
        if (c.wallX >= 0) PlaceSolid(m, c.wallX, 1);
        Element* water = SpawnWater(m, 5, 1);
        // Set after the grid is built, so that no draw made while building can shift the one under
        // test.
        m.MainContext().random.SetState(c.state);
        StepOne(m, water);
        EXPECT_EQ(water->GetMatrixX(), c.expectedX) << c.name;
        EXPECT_EQ(water->GetMatrixY(), 1) << c.name;
        EXPECT_EQ(m.GetElement(c.expectedX, 1), water) << c.name;
        EXPECT_FLOAT_EQ(water->vel.y, -124.f) << c.name;
    }
}

TEST(LiquidTest, WaterOnALighterLiquidSwapsWithItOnTheLastCellOfItsPath) {
    CellularMatrix m(5, 6, 1, 1);
    SolidRow(m, 0);
    auto* light = new LightLiquid(2, 1);
    m.SetElementAtIndex(2, 1, light);
    Element* water = SpawnWater(m, 2, 2);
    water->vel = {0, -60};  // one cell this step: the light liquid is the final cell
    // The solid row under the light liquid leaves it nowhere to go but up, into the cell the water
    // came from.
    StepOne(m, water);
    EXPECT_EQ(m.GetElement(2, 1), water);
    EXPECT_EQ(m.GetElement(2, 2), light);
    EXPECT_FLOAT_EQ(water->vel.y, -62.f);
}

TEST(LiquidTest, WaterPassesALighterLiquidThatIsNotTheLastCell) {
    CellularMatrix m(5, 6, 1, 1);
    auto* light = new LightLiquid(2, 3);
    m.SetElementAtIndex(2, 3, light);
    Element* water = SpawnWater(m, 2, 4);
    StepOne(m, water);  // two cells: through the light liquid into the empty cell below it
    EXPECT_EQ(m.GetElement(2, 2), water);
    // Water ends in row 2 and the light liquid keeps its place: passing through does not swap,
    // only ending on it does.
    EXPECT_EQ(m.GetElement(2, 3), light);
    EXPECT_TRUE(IsEmpty(m, 2, 4));
}

TEST(LiquidTest, WaterWhosePathLeavesTheGridIsRemoved) {
    struct Case {
        const char* name;
        int x, y;
        Tessark::Engine::Vector2 vel;
    };
    const Case cases[] = {
        {"bottom", 3, 0, {0, -124}},
        {"right side", 7, 4, {300, 0}},
        {"left side", 0, 4, {-300, 0}},
    };
    for (const auto& c : cases) {
        CellularMatrix m(8, 8, 1, 1);
        Element* water = SpawnWater(m, c.x, c.y);
        // At 300 the water covers about five cells in a step, enough to cross the side edge from
        // the outermost column.
        water->vel = c.vel;
        StepOne(m, water);
        EXPECT_TRUE(IsEmpty(m, c.x, c.y)) << c.name;
        EXPECT_EQ(Count(m, ElementType::WATER), 0) << c.name;
    }
}

TEST(LiquidTest, PouredWaterSpreadsAcrossAClosedBasin) {
    CellularMatrix m(60, 40, 1, 11);
    SolidRow(m, 0);
    SolidColumn(m, 0);
    SolidColumn(m, 59);
    for (int y = 10; y < 34; ++y)
        for (int x = 28; x < 32; ++x) SpawnWater(m, x, y);
    // Counted from the grid, so the check after the run compares with what was really placed.
    const int poured = Count(m, ElementType::WATER);
    for (int frame = 0; frame < 400; ++frame) StepFrame(m, 24, nullptr);

    EXPECT_EQ(Count(m, ElementType::WATER), poured) << "nothing leaves a closed basin";
    // The starting values are the opposite extremes, so the first water cell found replaces them;
    // with no water at all, the checks on left and right would fail.
    int highest = 0, left = 59, right = 0;
    for (int y = 1; y < m.Height(); ++y)
        for (int x = 1; x < 59; ++x)
            if (m.GetElement(x, y)->elementType == ElementType::WATER) {
                highest = std::max(highest, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // 96 cells over 58 columns: a layer two cells deep at most, reaching both walls.
    EXPECT_LE(highest, 3);
    EXPECT_LE(left, 3);
    EXPECT_GE(right, 56);
}
