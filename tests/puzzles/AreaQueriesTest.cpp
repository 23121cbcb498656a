/*
 * Checks the rectangle queries that puzzle levels ask of the pixel grid: how many cells hold a
 * material, whether one exists, whether an area is empty, and which spouts get a new element. Each
 * test lays out a few cells and compares the answers with counts made by hand. Rectangles leave
 * out their maximum edges and are cut to the grid. The questions read a cell differently: counting
 * needs the material and a value, existence only the material, and emptiness looks for a value
 * outside border cells.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "puzzles/Level0Query.h"
#include "puzzles/LevelUtility.h"
#include "sim/TestTables.h"

using namespace Tessark;
using Puzzles::LevelUtility;
using Simulator::Pixel;
using M = Simulator::PixelMaterialId;
using Util::PixelRect;

namespace {

constexpr int W = 24, H = 20;

struct AreaQueries : ::testing::Test {
    // Has to stay above world, because members are built in the order they are declared and world
    // is built from this table.
    std::vector<Simulator::PixelMaterialSO> assets = Simulator::Testing::InertAssets();
    Simulator::Testing::TestWorld world{W, H, assets};
    Engine::Jobs::JobSystem jobs{4};

    // A view of the live cells, so changes made between two queries are seen by the second.
    std::span<const Pixel> Cells() const { return world.cells; }
    int Count(M id, PixelRect r) { return LevelUtility::CountElementForArea(Cells(), id, r, W, H, &jobs); }
    bool Exists(M id, PixelRect r) { return LevelUtility::CheckIfExistElement(Cells(), id, r, W, H, &jobs); }
    bool Empty(PixelRect r) { return LevelUtility::CheckIfAreaIsEmpty(Cells(), r, W, H, &jobs); }
    void Fill(PixelRect r, M id) {
        for (int y = r.yMin; y < r.yMax; ++y)
            for (int x = r.xMin; x < r.xMax; ++x) world.Put(x, y, id);
    }
};

TEST_F(AreaQueries, CountsOnlyTheAskedMaterialInsideTheRectangle) {
    Fill({2, 3, 12, 7}, M::Sand);    // 10 x 4 sand
    Fill({12, 3, 14, 7}, M::Water);  // 2 x 4 water beside it
    world.Put(0, 0, M::Sand);        // outside every rectangle below
    struct Case {
        PixelRect rect;
        M id;
        int count;
    };
    // The whole grid gives 40 + 1 = 41 because it includes the lone grain at (0, 0); starting at
    // (1, 1) leaves that one out. The inner rectangle {3, 4, 5, 6} is 2 x 2 cells.
    const Case cases[] = {
        {{2, 3, 12, 7}, M::Sand, 40},   {{2, 3, 14, 7}, M::Water, 8},  {{0, 0, W, H}, M::Sand, 41},
        {{3, 4, 5, 6}, M::Sand, 4},     {{2, 3, 14, 7}, M::Wood, 0},  {{1, 1, W, H}, M::Sand, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.xMin << "," << c.rect.yMin << "," << c.rect.xMax << ","
                                        << c.rect.yMax);
        EXPECT_EQ(Count(c.id, c.rect), c.count);
        // Holds here because the cells were written with a value; for cells without one the two
        // queries can disagree, as a later test shows.
        EXPECT_EQ(Exists(c.id, c.rect), c.count > 0);
    }
}

TEST_F(AreaQueries, MaximumEdgesAreOutsideTheRectangle) {
    world.Put(5, 5, M::Sand);
    EXPECT_EQ(Count(M::Sand, {5, 5, 6, 6}), 1);
    EXPECT_EQ(Count(M::Sand, {0, 0, 5, 10}), 0);  // column 5 is xMax
    EXPECT_EQ(Count(M::Sand, {0, 0, 10, 5}), 0);  // row 5 is yMax
    EXPECT_FALSE(Exists(M::Sand, {0, 0, 5, 5}));
    EXPECT_FALSE(Empty({5, 5, 6, 6}));
    EXPECT_TRUE(Empty({0, 0, 5, 5}));
}

TEST_F(AreaQueries, ARectangleOverTheBorderSeesOnlyTheGrid) {
    Fill({0, 0, 3, 3}, M::Sand);
    Fill({W - 2, H - 2, W, H}, M::Sand);
    // Cut to the grid this is 3 x 3 = 9 cells, the far corner is 2 x 2 = 4, and the oversized
    // rectangle sees both, 13.
    EXPECT_EQ(Count(M::Sand, {-5, -5, 3, 3}), 9);
    EXPECT_EQ(Count(M::Sand, {W - 2, H - 2, W + 30, H + 30}), 4);
    EXPECT_EQ(Count(M::Sand, {-100, -100, W + 100, H + 100}), 13);
    // Wholly outside: nothing found, nothing counted, empty.
    for (PixelRect r : {PixelRect{W, 0, W + 16, H}, PixelRect{-16, 0, 0, H}, PixelRect{0, H, W, H + 4}}) {
        EXPECT_EQ(Count(M::Sand, r), 0);
        // Most of the grid is Empty, so asking for that material would expose a scan that strayed
        // back inside.
        EXPECT_FALSE(Exists(M::Empty, r));
        EXPECT_TRUE(Empty(r));
    }
}

TEST_F(AreaQueries, DegenerateRectanglesScanNothing) {
    // With sand in each cell, even one scanned cell would change the answers.
    Fill({0, 0, W, H}, M::Sand);
    for (PixelRect r : {PixelRect{4, 0, 4, H}, PixelRect{0, 6, W, 6}, PixelRect{0, 8, W, 3}}) {
        EXPECT_EQ(Count(M::Sand, r), 0);
        EXPECT_FALSE(Exists(M::Sand, r));
        EXPECT_TRUE(Empty(r));
    }
    // Inverted in x: invalid content, answered as no stripes rather than a crash.
    EXPECT_EQ(Count(M::Sand, {10, 0, 2, H}), 0);
}

TEST_F(AreaQueries, AWidthOfNineGivesASecondStripeOneColumnWide) {
    world.Put(11, 2, M::Sand);  // the ninth column of [3, 12)
    world.Put(3, 2, M::Sand);
    // Stripes are eight columns wide, so [3, 12) splits into [3, 11) and [11, 12). Dropping the
    // remainder would miss the grain in column 11 and give 1.
    EXPECT_EQ(Count(M::Sand, {3, 0, 12, H}), 2);
    EXPECT_EQ(Count(M::Sand, {3, 0, 11, H}), 1);
    EXPECT_TRUE(Exists(M::Sand, {4, 0, 12, H}));
}

TEST_F(AreaQueries, ExistenceComparesOnlyTheMaterialWhileCountingNeedsAValue) {
    // Every cell of the fresh world is Empty without a value.
    EXPECT_TRUE(Exists(M::Empty, {0, 0, 1, 1}));
    EXPECT_EQ(Count(M::Empty, {0, 0, W, H}), 0);
    EXPECT_TRUE(Empty({0, 0, W, H}));
    // A cell that claims a value but has the Empty material is counted as one.
    world.At(7, 7).hasValue = 1;
    // The value flag alone decides here: the material was Empty before too, when the count was 0.
    EXPECT_EQ(Count(M::Empty, {0, 0, W, H}), 1);
    EXPECT_FALSE(Empty({0, 0, W, H}));
}

TEST_F(AreaQueries, EmptinessIgnoresBorderCells) {
    world.At(2, 2).hasValue = 1;
    world.At(2, 2).isBorder = 1;
    EXPECT_TRUE(Empty({0, 0, 8, 8}));
    world.Put(3, 3, M::Wood);
    EXPECT_FALSE(Empty({0, 0, 8, 8}));
}

TEST_F(AreaQueries, SpoutQueryChangesOnlySpoutsInsideTheRectangle) {
    // Two colours show which one is used. The fixture's world was already built from the old
    // table, so a second world is made after this change.
    Simulator::Testing::Asset(assets, M::Water).colors = {{0.f, 0.f, 1.f, 1.f}, {1.f, 0.f, 0.f, 1.f}};
    Simulator::Testing::TestWorld w{W, H, assets};
    w.Put(2, 2, M::Spout);
    w.Put(9, 2, M::Spout);
    w.Put(20, 2, M::Spout);  // outside
    w.Put(3, 2, M::Sand);    // not a spout
    w.At(4, 2).materialId = Simulator::Id(M::Spout);  // a spout id without a value
    const Pixel outsideBefore = w.At(20, 2), sandBefore = w.At(3, 2), valuelessBefore = w.At(4, 2);
    const Pixel firstBefore = w.At(2, 2);

    LevelUtility::SetSpoutElementForArea(w.cells, w.factory, M::Water, {0, 0, 12, 5}, W, H, &jobs);

    const auto& blue = w.factory.Material(Simulator::Id(M::Water)).colors.at(0);
    // Column 9 lies in the second stripe of the rectangle, so both stripes have to write. The
    // spout takes the first colour's red, green and blue but keeps its own alpha.
    for (int x : {2, 9}) {
        const Pixel& p = w.At(x, 2);
        EXPECT_EQ(p.spoutElement, Simulator::Id(M::Water));
        EXPECT_EQ(p.r, blue.r);
        EXPECT_EQ(p.g, blue.g);
        EXPECT_EQ(p.b, blue.b);
        EXPECT_EQ(p.a, firstBefore.a);
    }
    // Comparing the bytes of the whole cell catches a change in any field, not just in the colour.
    EXPECT_EQ(std::memcmp(&w.At(20, 2), &outsideBefore, sizeof(Pixel)), 0);
    EXPECT_EQ(std::memcmp(&w.At(3, 2), &sandBefore, sizeof(Pixel)), 0);
    EXPECT_EQ(std::memcmp(&w.At(4, 2), &valuelessBefore, sizeof(Pixel)), 0);
}

TEST_F(AreaQueries, ASpoutMaterialOutsideTheTableChangesNothing) {
    world.Put(2, 2, M::Spout);
    const Pixel before = world.At(2, 2);
    LevelUtility::SetSpoutElementForArea(world.cells, world.factory, static_cast<M>(100000), {0, 0, W, H}, W, H,
                                         &jobs);
    EXPECT_EQ(std::memcmp(&world.At(2, 2), &before, sizeof(Pixel)), 0);
}

TEST_F(AreaQueries, ABufferSmallerThanTheGridIsRefused) {
    Fill({0, 0, 4, 4}, M::Sand);
    // Two full rows, which hold 8 of the sand cells. The answer is 0 and not 8, so a short buffer
    // is turned down before scanning rather than read as far as it goes.
    std::span<const Pixel> shortBuffer = Cells().first(W * 2);
    EXPECT_EQ(LevelUtility::CountElementForArea(shortBuffer, M::Sand, {0, 0, W, H}, W, H, &jobs), 0);
    EXPECT_FALSE(LevelUtility::CheckIfExistElement(shortBuffer, M::Sand, {0, 0, W, H}, W, H, &jobs));
}

TEST(Level0WoodQuery, LooksOnlyAtTheColumnsFrom88To151OverEveryRow) {
    constexpr int GW = 192, GH = 30;
    auto assets = Simulator::Testing::InertAssets();
    Simulator::Testing::TestWorld w{GW, GH, assets};
    Engine::Jobs::JobSystem jobs{2};
    auto holds = [&] { return Puzzles::Level0AreaHoldsWood(w.cells, GW, GH, &jobs); };
    EXPECT_FALSE(holds());
    // The two nearest columns outside the range; 88 to 151 is 64 columns, with 152 as the excluded
    // edge.
    w.Put(87, 5, M::Wood);
    w.Put(152, 5, M::Wood);
    EXPECT_FALSE(holds());
    for (int x : {88, 151}) {
        w.At(x, GH - 1) = Pixel::Empty(x, GH - 1);
        w.At(x, GH - 1).materialId = Simulator::Id(M::Wood);  // by material, value or not
        EXPECT_TRUE(holds()) << x;
        // Restored so that column 151 is tested without wood left in column 88.
        w.At(x, GH - 1) = Pixel::Empty(x, GH - 1);
    }
}

TEST(PixelRectTest, CentreTruncatesAndCountCoversTheCells) {
    // The sums are halved as integers: (2 + 7) / 2 = 4 and (3 + 10) / 2 = 6. Negative halves go
    // towards zero, so -3 / 2 is -1 and not -2.
    EXPECT_EQ((PixelRect{2, 3, 7, 10}.GetCenter()), (Simulator::int2{4, 6}));
    EXPECT_EQ((PixelRect{-3, -3, 0, 0}.GetCenter()), (Simulator::int2{-1, -1}));
    EXPECT_EQ(LevelUtility::PixelCount({2, 3, 7, 10}), 35);
}

}  // namespace
