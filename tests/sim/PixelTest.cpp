/*
 * Pins down the small pieces the simulation rests on: the random generator, the fired value of a
 * cell, and the grid helpers for reading, swapping and splitting into stripes. The generator tests
 * use exact states, because replays elsewhere depend on each draw giving the same bits.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "TestTables.h"
#include "sim/PixelWorldUtil.h"
#include "sim/SimRandom.h"

namespace Tessark::Simulator {
namespace {

TEST(SimRandomTest, AdvancesWithShifts13_17_5) {
    SimRandom r(1);
    EXPECT_EQ(r.NextState(), 1u);
    // 1 ^ (1 << 13) = 0x2001; the right shift by 17 adds nothing; 0x2001 ^ (0x2001 << 5) =
    // 0x42021. The draw returns the state from before this advance.
    EXPECT_EQ(r.state, 0x42021u);
}

TEST(SimRandomTest, FloatDrawAtStateOneIsZero) {
    SimRandom r(1);
    EXPECT_EQ(r.NextFloat(), 0.0f);
    SimRandom high(0xFFFFFFFFu);
    float f = high.NextFloat();
    // Converting the top state to float and dividing by 2^32 would round up to 1.0, so this guards
    // the open upper end.
    EXPECT_LT(f, 1.0f);
    EXPECT_GT(f, 0.99f);
}

TEST(SimRandomTest, IntegerDrawStaysBelowN) {
    SimRandom r(0xDEADBEEF);
    for (int i = 0; i < 2000; ++i) {
        // The draw is made on a temporary copy, so r itself moves on by one draw per round.
        EXPECT_EQ(SimRandom(r.state).NextInt(1), 0);
        int v = r.NextInt(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
    }
    SimRandom top(0xFFFFFFFFu);
    // The state is scaled onto the range: the top state gives 9, where a remainder by 10 would
    // give 5.
    EXPECT_EQ(top.NextInt(10), 9);
}

TEST(SimRandomTest, SeedingFromIndexIsWangHashPlus62ThenAdvance) {
    // Wang hash of 62 computed by hand.
    uint32_t h = 62u;
    // 62 ^ 61 = 3 and 62 >> 16 = 0, so h is 3 here, then 27, then 26. The later multiplication
    // relies on unsigned wrap.
    h = (h ^ 61u) ^ (h >> 16);
    h *= 9u;
    h ^= h >> 4;
    h *= 0x27D4EB2Du;
    h ^= h >> 15;
    EXPECT_EQ(SimRandom::CreateFromIndex(0).state, SimRandom::Advance(h));
    EXPECT_NE(SimRandom::CreateFromIndex(1).state, SimRandom::CreateFromIndex(0).state);
}

TEST(PixelTest, FiredValueOnlyForAttributeTypeThree) {
    Pixel p = Pixel::Empty(0, 0);
    p.reactionAttributeType = 2;
    p.reactionAttributeValue = 99;
    EXPECT_EQ(p.GetFiredValue(), 0);
    p.SetOverwriteFiredValue(70000);  // kept to 16 bits
    EXPECT_EQ(p.reactionAttributeType, 3);
    // 70000 - 65536 = 4464 is what remains in 16 bits.
    EXPECT_EQ(p.GetFiredValue(), static_cast<int16_t>(70000));
}

TEST(PixelWorldUtilTest, BorderReadsDifferBetweenJobAndUtil) {
    auto assets = Testing::InertAssets();
    Testing::TestWorld world(4, 8, assets);
    auto job = world.Job();
    Pixel j = job.GetPixel(-1, 5);
    EXPECT_EQ(j.x, -1);
    EXPECT_EQ(j.y, 5);
    EXPECT_EQ(j.isBorder, 1);
    EXPECT_EQ(j.hasValue, 1);
    EXPECT_EQ(j.materialId, 0);
    Pixel u = PixelWorldUtil::GetPixel(-1, 5, 4, 8, world.cells.data());
    EXPECT_EQ(u.x, 0);
    EXPECT_EQ(u.y, 0);
    EXPECT_EQ(u.isBorder, 1);
    // The two border reads disagree on hasValue and on position, so a caller must test isBorder
    // before either.
    EXPECT_EQ(u.hasValue, 0);
}

TEST(PixelWorldUtilTest, SwapWithItselfWritesNothing) {
    auto assets = Testing::InertAssets();
    Testing::TestWorld world(3, 3, assets);
    world.Put(1, 1, PixelMaterialId::Sand);
    const auto before = world.cells;
    Pixel p = world.At(1, 1);
    Pixel same = p;
    p.temperature = 55;  // would show if written
    EXPECT_FALSE(PixelWorldUtil::SwapPixel(p, same, 3, 3, world.cells.data()));
    auto job = world.Job();
    EXPECT_FALSE(job.SwapPixel(p, same));
    EXPECT_EQ(0, std::memcmp(before.data(), world.cells.data(), before.size() * sizeof(Pixel)));
}

TEST(PixelWorldUtilTest, ColumnStripes) {
    EXPECT_EQ(PixelWorldUtil::ColCount(0, 192, 8), 24);
    EXPECT_EQ(PixelWorldUtil::ColCount(0, 10, 4), 3);
    int xMin = 0, xMax = 0;
    PixelWorldUtil::GetCol(0, 10, 2, 4, xMin, xMax);
    EXPECT_EQ(xMin, 8);
    // Stripe 2 starts at 2 * 4 = 8 and is cut at the grid's end, leaving it two columns wide.
    EXPECT_EQ(xMax, 10);
    auto groups = PixelWorldUtil::DivideToColumnsByStep(5, 2);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[2], std::vector<int>{4});
    // No columns still give one group.
    EXPECT_EQ(PixelWorldUtil::DivideToColumnsByStep(0, 3).size(), 1u);
}

TEST(PixelWorldUtilTest, DormantPowderFallsOrSlides) {
    auto assets = Testing::InertAssets();
    Testing::TestWorld world(3, 3, assets);
    world.Put(1, 2, PixelMaterialId::Sand);
    world.Put(1, 1, PixelMaterialId::Rock);
    Pixel p = world.At(1, 2);
    SimRandom rnd(99);
    ConcreteBehaviour::PowderBehaviour(p, 3, 3, world.cells.data(), rnd);
    EXPECT_EQ(p.y, 1);
    // Rock blocks the way straight down, so the sand must end in row 1 on one side or the other. p
    // follows the move, which lets the next line find it.
    EXPECT_NE(p.x, 1);
    EXPECT_EQ(world.At(p.x, 1).materialId, Id(PixelMaterialId::Sand));
    EXPECT_EQ(world.At(1, 2).hasValue, 0);
}

}  // namespace
}  // namespace Tessark::Simulator
