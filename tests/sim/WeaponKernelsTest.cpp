/*
 * Runs single movement kernels of the weapon and disaster materials on small hand-built grids and
 * checks the returned pixel, the cells around it and the sound flags. A test fills a TestWorld
 * from one shared material table, often sets a weapon's fields by hand to put it in a given phase,
 * and calls RunKernel with a seeded generator. State carries over between calls through the grid,
 * so a cell can be changed and the kernel run again. Chance outcomes are tried over many seeds or
 * pinned through the generator's state. The closing test steps whole simulators on different
 * thread counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SimTestSupport.h"
#include "KernelTestSupport.h"
#include "TestTables.h"
#include "sim/kernels/DisasterShapes.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator {
namespace {

using namespace Testing;

using M = PixelMaterialId;
using B = ConcreteBehaviourType;
using Testing::Asset;
using Testing::InertAssets;
using Testing::TestWorld;

// Ids not set here keep the inert default: a solid of density 1000 with no behaviour of its own.
// Rock, Brick and even Water are such solids in these tests, so they stay where they are put. Oil
// at 2499 and Mercury at 2500 sit on the two sides of the density limit that the tsunami tests
// check.
std::vector<PixelMaterialSO> WeaponAssets() {
    auto assets = InertAssets();
    // Leaving out the density writes 1000, so a material meant to be light or heavy has to name
    // its value here.
    auto set = [&](M id, B behaviour, PixelState state, float density = 1000) {
        auto& a = Asset(assets, id);
        a.concreteBehaviourType = behaviour;
        a.pixelState = state;
        a.density = density;
    };
    set(M::Lightning, B::Lightning, PixelState::Effect, 1);
    set(M::Tornado, B::Tornado, PixelState::Powder);
    set(M::Earthquake, B::Earthquake, PixelState::Powder);
    set(M::Tsunami, B::Tsunami, PixelState::Liquid);
    set(M::Blaster, B::Blaster, PixelState::Powder);
    set(M::Firework, B::Firework, PixelState::Powder);
    set(M::EmpBomb, B::EmpBomb, PixelState::Powder);
    set(M::Rocket, B::Rocket, PixelState::Powder);
    set(M::Antibomb, B::Antibomb, PixelState::Powder);
    set(M::Sand, B::Powder, PixelState::Powder, 1600);
    set(M::Smoke, B::Solid, PixelState::Gas, 1);
    set(M::Steam, B::Solid, PixelState::Gas, 1);
    set(M::SaltWater, B::Solid, PixelState::Liquid, 1100);
    set(M::Mercury, B::Solid, PixelState::Liquid, 2500);
    set(M::Oil, B::Solid, PixelState::Liquid, 2499);
    // The wall is the cell that withstands everything here: the drill cannot clear it and the
    // tornado, quake and wave cannot lift it. Tests use it as a floor, or as a thermometer that is
    // still in place after an explosion.
    Asset(assets, M::Wall).fortification = 1;
    Asset(assets, M::Wall).isMovable = false;
    return assets;
}

// The pass defaults to 0 here, while TestWorld::Job defaults to 1. Weapons that act on the whole
// grid do nothing in pass 1, so their tests leave the argument out; lightning, firework and
// antibomb are run with 1. The job seed stays 7, so what varies between runs is the generator
// handed in.
Pixel RunKernel(TestWorld& w, Kernel kernel, int x, int y, SimRandom& rnd, int streamPass = 0) {
    return RunKernelWith(w.Job(7, streamPass), w, kernel, x, y, rnd);
}

SimRandom Seeded(uint32_t i) { return SimRandom::CreateFromIndex(i); }

// ---- lightning

TEST(LightningTest, ABoltThroughGasAndEmptyCellsLeavesSegmentsAndNoExplosion) {
    auto assets = WeaponAssets();
    // With h = 40 the bolt walks 40 - 30 = 10 rows, 38 down to 29, and so ends well above the
    // floor. Starting in column 7 and straying at most 5, it stays in columns 2 to 12 and does not
    // meet the side borders of a 15 wide world.
    const int w = 15, h = 40;
    for (uint32_t seed = 1; seed < 20; ++seed) {
        TestWorld world(w, h, assets);
        for (int y = 0; y < h - 1; ++y)
            for (int x = 0; x < w; ++x)
                if (y % 2 == 0) world.Put(x, y, M::Smoke);
        // The top row was left free of smoke for the head, which starts in row 39.
        world.Put(7, h - 1, M::Lightning);
        const int smoke = world.Count(M::Smoke);
        SimRandom rnd = Seeded(seed);
        const Pixel head = RunKernel(world, Kernels::MoveLightning, 7, h - 1, rnd, 1);
        EXPECT_EQ(head.hasValue, 0);
        EXPECT_EQ(world.sounds[0].hasLightning, 1);
        EXPECT_EQ(world.Count(M::Plasma), 0);
        // An unchanged count shows that the bolt passes through gas without replacing it, which is
        // why segments are expected in the empty rows alone.
        EXPECT_EQ(world.Count(M::Smoke), smoke);
        // One cell per row for H - 30 rows, wandering at most 5 columns.
        int segments = 0;
        for (const Pixel& c : world.cells) {
            if (c.materialId != Id(M::Lightning) || c.hasValue == 0) continue;
            ++segments;
            EXPECT_EQ(c.growStep, 1);
            EXPECT_LE(std::abs(c.x - 7), 5);
            EXPECT_GE(c.y, h - 1 - (h - 30));
        }
        // Every row walked that is not smoke holds one segment.
        int emptyRows = 0;
        // Smoke fills the even rows, so of rows 29 to 38 the odd ones 29, 31, 33, 35 and 37 are
        // empty: five segments for every seed.
        for (int y = h - 1 - (h - 30); y <= h - 2; ++y) emptyRows += y % 2 != 0 ? 1 : 0;
        EXPECT_EQ(segments, emptyRows);
    }
}

TEST(LightningTest, ABoltThatReachesTheBottomBorderExplodesThere) {
    auto assets = WeaponAssets();
    // A height of 34 gives the bolt 34 - 30 = 4 rows. From row 3 these are 2, 1, 0 and -1, so its
    // last move runs into the bottom border.
    TestWorld world(21, 34, assets);
    world.Put(10, 3, M::Lightning);
    SimRandom rnd = Seeded(3);
    RunKernel(world, Kernels::MoveLightning, 10, 3, rnd, 1);
    // The two products are summed because the test asks for some trace of the explosion, whichever
    // of them is left. The sound raised is the lightning's own, and the explosion flag must stay
    // down.
    EXPECT_GT(world.Count(M::Plasma) + world.Count(M::Electric), 0);
    EXPECT_EQ(world.sounds[0].hasExplosion, 0);
    EXPECT_EQ(world.sounds[0].hasLightning, 1);
}

TEST(LightningTest, ABoltHitsMatterWithThirtyThousandDegrees) {
    auto assets = WeaponAssets();
    Asset(assets, M::Wall).fortification = 1;
    TestWorld world(11, 40, assets);
    // The wall spans the full width, so the bolt cannot slip past it whatever columns it draws.
    // From row 35 it may walk ten rows, down to 25, and row 30 lies within that.
    for (int x = 0; x < 11; ++x) world.Put(x, 30, M::Wall);
    world.Put(5, 35, M::Lightning);
    SimRandom rnd = Seeded(8);
    RunKernel(world, Kernels::MoveLightning, 5, 35, rnd, 1);
    int hot = 0;
    // Just one of the eleven wall cells may be hot: the heat goes to the cell struck and is not
    // spread along the row.
    for (int x = 0; x < 11; ++x) hot += world.At(x, 30).temperature == 30000 ? 1 : 0;
    EXPECT_EQ(hot, 1);
}

TEST(LightningTest, SegmentsFadeForFourStepsThenBecomeCharge) {
    auto assets = WeaponAssets();
    TestWorld world(3, 3, assets);
    world.Put(1, 1, M::Lightning);
    // A growStep of 1 marks a segment left behind by a bolt. With the fresh value the kernel would
    // start a new bolt from this cell instead of fading it.
    world.At(1, 1).growStep = 1;
    world.At(1, 1).lifeTime = 2;
    world.At(1, 1).a = 200;
    SimRandom rnd = Seeded(1);
    Pixel p = RunKernel(world, Kernels::MoveLightning, 1, 1, rnd, 1);
    EXPECT_EQ(p.a, 133);
    // The life time is set by hand to skip the steps between. At 2 the segment was still lightning
    // with its alpha lowered from 200 to 133; at 4 it has turned into charge.
    world.At(1, 1).lifeTime = 4;
    p = RunKernel(world, Kernels::MoveLightning, 1, 1, rnd, 1);
    EXPECT_EQ(p.materialId, Id(M::Electric));
}

// ---- stream pass

struct PassCase {
    const char* name;
    M id;
    Kernel kernel;
};

class BandPassTest : public ::testing::TestWithParam<PassCase> {};

// A band pass may run beside others, while these weapons reach across the grid. Their kernels
// therefore have to return in pass 1 before touching a cell or taking a draw.
TEST_P(BandPassTest, WholeGridWeaponsDoNothingInABandPass) {
    auto assets = WeaponAssets();
    TestWorld world(9, 9, assets);
    world.Put(4, 4, GetParam().id);
    // An age of 30 puts the weapon past any wait for its first steps. At age 0 the EMP bomb would
    // stand still anyway, and the test would prove nothing about the pass.
    world.At(4, 4).lifeTime = 30;
    const std::vector<Pixel> before = world.cells;
    SimRandom rnd = Seeded(4);
    // Comparing the generator's state catches a draw whose result is thrown away, which the cells
    // alone would not show. Such a draw would shift the random numbers of whatever is stepped
    // afterwards.
    const SimRandom start = rnd;
    RunKernel(world, GetParam().kernel, 4, 4, rnd, 1);
    EXPECT_EQ(rnd.state, start.state);
    EXPECT_EQ(std::memcmp(before.data(), world.cells.data(), before.size() * sizeof(Pixel)), 0);
}

// The names become part of the test names, so gtest needs them to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Weapons, BandPassTest,
                         ::testing::Values(PassCase{"Tornado", M::Tornado, Kernels::MoveTornado},
                                           PassCase{"Earthquake", M::Earthquake, Kernels::MoveEarthquake},
                                           PassCase{"Tsunami", M::Tsunami, Kernels::MoveTsunami},
                                           PassCase{"Blaster", M::Blaster, Kernels::MoveBlaster},
                                           PassCase{"EmpBomb", M::EmpBomb, Kernels::MoveEmpBomb},
                                           PassCase{"Rocket", M::Rocket, Kernels::MoveRocket}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- tornado

TEST(TornadoShapeTest, ShakingColumnsRoundHalvesAwayFromZero) {
    std::vector<int> columns;
    // The column is x + k / 2 with halves rounded away from zero: k = -3 gives 8.5 and so 9, k = 1
    // gives 10.5 and so 11. Rounding to even would turn these into 8 and 10.
    for (int k = -3; k <= 3; ++k) columns.push_back(DisasterShapes::TornadoShakeColumn(10, k));
    EXPECT_EQ(columns, (std::vector<int>{9, 9, 10, 10, 11, 11, 12}));
    // At x = 0 the value is -0.5, which tells rounding away from zero (-1) from plain rounding up
    // (0). The result lies outside the grid, so a caller has to check its range.
    EXPECT_EQ(DisasterShapes::TornadoShakeColumn(0, -1), -1);
}

TEST(TornadoShapeTest, FunnelRowsWidenByOneColumnEachSide) {
    for (int i = 0; i < 6; ++i) {
        std::vector<int> row;
        // Row i yields 2i + 2 columns in order, and neighbours may repeat. For i = 3 eight values
        // cover the five columns 18 to 22, so a column can be visited more than once in a row.
        for (int m = 0; m < 2 * i + 2; ++m) row.push_back(DisasterShapes::TornadoFunnelColumn(20, i, m));
        EXPECT_TRUE(std::is_sorted(row.begin(), row.end()));
        // The ends always fall on a quarter or three quarters, such as 19.25 and 20.75 for i = 1,
        // so no half arises and the rounding mode does not matter. Rows 1 and 2 both span 19 to
        // 21, and row 3 spans 18 to 22.
        EXPECT_EQ(row.front(), static_cast<int>(std::nearbyint(20 - (i + 0.5) / 2)));
        EXPECT_EQ(row.back(), static_cast<int>(std::nearbyint(20 + (i + 0.5) / 2)));
    }
}

TEST(TornadoTest, StartsWithAStrengthOf15To21AndASound) {
    auto assets = WeaponAssets();
    for (uint32_t seed = 1; seed < 30; ++seed) {
        TestWorld world(9, 9, assets);
        world.Put(4, 0, M::Tornado);
        SimRandom rnd = Seeded(seed);
        const Pixel p = RunKernel(world, Kernels::MoveTornado, 4, 0, rnd);
        EXPECT_GE(p.attributeValue, 15);
        EXPECT_LE(p.attributeValue, 21);
        // spoutElement carries the role of a tornado cell: 0 is not started, a positive value is a
        // core with that height, and -1 is a cell of the funnel. A started core has height 1.
        EXPECT_EQ(p.spoutElement, 1);
        EXPECT_EQ(world.sounds[0].hasTornado, 1);
        // The starting step sets up the core without building any funnel cell yet.
        EXPECT_EQ(world.Count(M::Tornado), 1);
    }
}

// A core of height h and strength s at (x, y).
Pixel& PutCore(TestWorld& world, int x, int h, int strength, int y = 0) {
    world.Put(x, y, M::Tornado);
    Pixel& core = world.At(x, y);
    // Height and strength are set directly, so the kernel takes the cell for a core already under
    // way and skips the random start. The caller may go on changing the returned cell, since the
    // grid is not resized afterwards.
    core.spoutElement = static_cast<int16_t>(h);
    core.attributeValue = static_cast<int16_t>(strength);
    core.lifeTime = 5;
    return core;
}

TEST(TornadoTest, BuildingTheFunnelSwallowsACoreForAQuarterOfItsStrengthRoundedAway) {
    auto assets = WeaponAssets();
    TestWorld world(11, 6, assets);
    PutCore(world, 5, 1, 20);
    // The second core stands in row 1 of the funnel, which covers columns 4 to 6 around x = 5. Its
    // age of 77 differs from the 5 that PutCore gives, so the result shows whose life time was
    // taken over.
    PutCore(world, 4, 3, 10, 1).lifeTime = 77;
    SimRandom rnd = Seeded(2);
    const Pixel p = RunKernel(world, Kernels::MoveTornado, 5, 0, rnd);
    // Rounding to even would give 22 here, so the odd half is what tells the two roundings apart.
    EXPECT_EQ(p.attributeValue, 23);  // 20 + round(2.5)
    EXPECT_EQ(p.lifeTime, 77);
    // The swallowed core's cell is left empty in this step and does not become a funnel cell like
    // its two neighbours.
    EXPECT_EQ(world.At(4, 1).hasValue, 0);
    // The rest of the funnel stands: strength 0, so never merged.
    EXPECT_EQ(world.At(5, 1).spoutElement, -1);
    EXPECT_EQ(world.At(6, 1).spoutElement, -1);
}

struct ShakeMergeCase {
    // own is the strength of the core being run, other that of the core it shakes, and expected
    // the strength after swallowing it. This formula rounds a quarter of the other's strength to
    // even, unlike the one used while building the funnel.
    const char* name;
    int own;
    int other;
    int expected;
};

class TornadoShakeMergeTest : public ::testing::TestWithParam<ShakeMergeCase> {};

TEST_P(TornadoShakeMergeTest, ShakingSwallowsACoreByTheSecondFormula) {
    const ShakeMergeCase& c = GetParam();
    auto assets = WeaponAssets();
    int merged = 0;
    for (uint32_t seed = 1; seed < 60; ++seed) {
        TestWorld world(24, 8, assets);
        // With height 3 the offset k runs from -3 to 3, and k = 3 gives 11.5, rounded to column
        // 12. The funnel itself covers just column 10 in row 0, so a merge seen here comes from
        // the shaking.
        PutCore(world, 10, 3, c.own);
        // Column 12 of the foot row is reached by the shaking alone.
        PutCore(world, 12, 2, c.other);
        SimRandom rnd = Seeded(seed);
        const Pixel p = RunKernel(world, Kernels::MoveTornado, 10, 0, rnd);
        // The shaking hits a cell by chance. When the other core still stands with its strength,
        // this seed missed it, and the core under test must then be unchanged.
        if (world.At(12, 0).materialId == Id(M::Tornado) && world.At(12, 0).attributeValue == c.other) {
            EXPECT_EQ(p.attributeValue, c.own);
            continue;
        }
        ++merged;
        EXPECT_EQ(p.attributeValue, c.expected) << seed;
    }
    // Guards against a test that passes because no seed ever led to a merge.
    EXPECT_GT(merged, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Formula, TornadoShakeMergeTest,
    ::testing::Values(ShakeMergeCase{"HalfQuarterRoundsToEven", 20, 10, 42},  // 20 + min(20 + 2, 40)
                      ShakeMergeCase{"AdditionCappedAt40", 30, 40, 70},       // 30 + min(30 + 10, 40)
                      ShakeMergeCase{"AdditionAbove40Capped", 30, 60, 70},    // 30 + min(30 + 15, 40)
                      ShakeMergeCase{"StrengthCappedAt90", 60, 8, 90}),       // min(60 + 40, 90)
    [](const auto& info) { return std::string(info.param.name); });

// The funnel stands on rows 0..h above the core; the shaking reaches rows 0..min(h, 4) and
// columns x - h / 2 .. x + h / 2, wider than the funnel's low rows.
TEST(TornadoTest, TheFunnelRisesHRowsAndTheShakingReachesFourRows) {
    auto assets = WeaponAssets();
    TestWorld funnel(15, 10, assets);
    // Strength equals height, so the core does not grow during the run and the funnel has exactly
    // the rows that height 3 gives.
    PutCore(funnel, 7, 3, 3);
    SimRandom rnd = Seeded(4);
    RunKernel(funnel, Kernels::MoveTornado, 7, 0, rnd);
    auto funnelCells = [&](int row) {
        int n = 0;
        for (int x = 0; x < 15; ++x) n += funnel.At(x, row).materialId == Id(M::Tornado) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(funnelCells(3), 5);  // columns 7 - 2 .. 7 + 2
    EXPECT_EQ(funnelCells(4), 0);

    struct Case { int row; bool shaken; };
    for (const Case c : {Case{4, true}, Case{5, false}}) {
        int lifted = 0;
        for (uint32_t seed = 1; seed < 40; ++seed) {
            TestWorld world(25, 16, assets);
            PutCore(world, 12, 10, 10);
            // In row 4 the funnel covers columns 10 to 14 and in row 5 columns 9 to 15. Column 7
            // is outside both, so sand that leaves its place was moved by the shaking.
            world.Put(7, c.row, M::Sand);  // k = -h: column round(12 - 5)
            SimRandom r = Seeded(seed);
            RunKernel(world, Kernels::MoveTornado, 12, 0, r);
            lifted += world.At(7, c.row).materialId != Id(M::Sand) ? 1 : 0;
        }
        EXPECT_EQ(lifted > 0, c.shaken) << "row " << c.row;
    }
}

// A core grows one row a step while its strength is above its height.
TEST(TornadoTest, ACoreGrowsOneRowAStepBelowItsStrength) {
    // Growth stops when height and strength are equal, so the pair of 3 and 3 checks the boundary
    // itself.
    struct Case { int h, strength, after; };
    for (const Case c : {Case{3, 10, 4}, Case{3, 3, 3}}) {
        auto assets = WeaponAssets();
        TestWorld world(15, 10, assets);
        PutCore(world, 7, c.h, c.strength);
        SimRandom rnd = Seeded(4);
        const Pixel p = RunKernel(world, Kernels::MoveTornado, 7, 0, rnd);
        EXPECT_EQ(p.spoutElement, c.after) << c.strength;
    }
}

// Each occupied cell of the foot rows is shaken on three draws in ten.
TEST(TornadoTest, TheShakingLiftsACellOnThreeDrawsInTen) {
    auto assets = WeaponAssets();
    int lifted = 0;
    const int runs = 200;
    for (uint32_t seed = 1; seed <= runs; ++seed) {
        TestWorld world(25, 16, assets);
        PutCore(world, 12, 10, 10);
        // With height 10 just one offset, k = -10, lands on column 7, since k = -9 gives 7.5 and
        // rounds to 8. The sand thus gets a single chance per run, and the share of runs that lift
        // it is the chance of one draw.
        world.Put(7, 2, M::Sand);  // reached by the shaking only
        SimRandom r = Seeded(seed);
        RunKernel(world, Kernels::MoveTornado, 12, 0, r);
        lifted += world.At(7, 2).materialId != Id(M::Sand) ? 1 : 0;
    }
    // Over 200 runs a share of 0.3 has a standard deviation of about 0.03, so the tolerance is
    // roughly three of these.
    EXPECT_NEAR(static_cast<double>(lifted) / runs, 0.3, 0.1);
}

TEST(TornadoTest, ABreakIntoEmptyClearsTheCell) {
    auto assets = WeaponAssets();
    // Immovable rubble that breaks into nothing: a break leaves a truly empty cell, which
    // the funnel may take at once.
    Asset(assets, M::Brick).breakIntoElements = {M::Empty};
    // Were the brick movable, it could be carried off whole, and a cell without brick would not
    // have to mean a break.
    Asset(assets, M::Brick).isMovable = false;
    int cleared = 0;
    for (uint32_t seed = 1; seed < 60; ++seed) {
        TestWorld world(16, 8, assets);
        PutCore(world, 8, 3, 20);
        for (int x = 6; x <= 10; ++x) world.Put(x, 2, M::Brick);
        SimRandom rnd = Seeded(seed);
        RunKernel(world, Kernels::MoveTornado, 8, 0, rnd);
        for (int x = 6; x <= 10; ++x) {
            const Pixel& c = world.At(x, 2);
            // A cell that has a value but material id 0 would be occupied by nothing: it would
            // block others and still have no material to step.
            EXPECT_FALSE(c.hasValue != 0 && c.materialId == 0) << seed;
            // A broken brick shows either as an empty cell or as another material, because the
            // funnel may fill the gap within the same run.
            cleared += c.hasValue == 0 || c.materialId != Id(M::Brick) ? 1 : 0;
        }
    }
    EXPECT_GT(cleared, 0);
}

TEST(TornadoTest, AFunnelCellLiftsMovableMatterAndPassesItsTintDown) {
    auto assets = WeaponAssets();
    TestWorld world(3, 4, assets);
    world.Put(1, 0, M::Sand);
    world.Put(1, 1, M::Tornado);
    // The role must be set by hand: with 0 the kernel would start a new tornado here.
    world.At(1, 1).spoutElement = -1;
    SimRandom rnd = Seeded(1);
    Pixel p = RunKernel(world, Kernels::MoveTornado, 1, 1, rnd);
    // The funnel cell is used up by the lift. The sand takes its place one row higher, and the
    // cell the sand came from is left empty.
    EXPECT_EQ(p.hasValue, 0);
    EXPECT_EQ(world.At(1, 1).materialId, Id(M::Sand));
    EXPECT_EQ(world.At(1, 0).hasValue, 0);

    // The second half puts a tinted funnel cell above an untinted core of height 4. The tint has
    // to travel one row down, against the direction in which matter is lifted.
    world.Put(1, 2, M::Tornado);
    world.At(1, 2).spoutElement = -1;
    world.At(1, 2).SetOverwriteFiredValue(2);
    world.Put(1, 1, M::Tornado);
    world.At(1, 1).spoutElement = 4;
    RunKernel(world, Kernels::MoveTornado, 1, 2, rnd);
    EXPECT_EQ(world.At(1, 1).GetFiredValue(), 2);
}

TEST(TornadoTest, AnUntintedTornadoMakesNoTintDrawsAndAnUnknownTintIsGrey) {
    auto assets = WeaponAssets();
    TestWorld world(3, 3, assets);
    world.Put(1, 1, M::Tornado);
    world.At(1, 1).spoutElement = -2;  // neither start, funnel nor core: nothing to do
    SimRandom rnd = Seeded(5);
    const SimRandom start = rnd;
    RunKernel(world, Kernels::MoveTornado, 1, 1, rnd);
    EXPECT_EQ(rnd.state, start.state);
    world.At(1, 1).SetOverwriteFiredValue(9);
    const Pixel p = RunKernel(world, Kernels::MoveTornado, 1, 1, rnd);
    // An unknown tint still costs exactly one draw, like a known one, so the random sequence does
    // not depend on which tint is set, only on whether there is one.
    EXPECT_EQ(rnd.state, SimRandom::Advance(start.state));
    EXPECT_EQ((Color32{p.r, p.g, p.b, 255}), (Color32{184, 184, 184, 255}));
}

// Tints 1..4 pick one of their three colours with one draw; any other value is grey.
TEST(TornadoTest, EachTintHasItsOwnThreeColours) {
    const Color32 tints[4][3] = {
        {{224, 116, 49, 255}, {227, 79, 50, 255}, {227, 153, 68, 255}},
        {{189, 168, 128, 255}, {153, 134, 112, 255}, {117, 105, 81, 255}},
        {{138, 155, 181, 255}, {114, 132, 150, 255}, {86, 105, 120, 255}},
        {{181, 167, 138, 255}, {114, 132, 150, 255}, {255, 225, 61, 255}},
    };
    auto assets = WeaponAssets();
    for (int tint = 1; tint <= 5; ++tint) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            TestWorld world(3, 3, assets);
            world.Put(1, 1, M::Tornado);
            world.At(1, 1).spoutElement = -2;  // only the tint is drawn
            world.At(1, 1).SetOverwriteFiredValue(tint);
            SimRandom rnd = Seeded(seed);
            // A copy of the generator foretells the draw: NextInt(3) on it gives the same index of
            // 0 to 2 that the kernel will use. The original must stay untouched until the kernel
            // runs.
            SimRandom peek = rnd;
            const int k = peek.NextInt(3);
            const Pixel p = RunKernel(world, Kernels::MoveTornado, 1, 1, rnd);
            // Tint 5 is the first value past the table. The test on the tint comes first, so the
            // table is not indexed out of range for it.
            const Color32 want = tint <= 4 ? tints[tint - 1][k] : Color32{184, 184, 184, 255};
            EXPECT_EQ((Color32{p.r, p.g, p.b, 255}), want) << "tint " << tint << " seed " << seed;
        }
    }
}

// ---- earthquake

TEST(EarthquakeShapeTest, EllipseRows) {
    EXPECT_TRUE(DisasterShapes::EarthquakeCovers(0, 1, 0, 1));  // b = 0: not a number, let through
    // With half-axes 1 and 3 the sum of squares is 1/1 + 0 = 1 here, and the edge counts as
    // covered. The next case gives 1 + 1/9 and is out, while the one after gives 9/9 = 1 and is
    // in.
    EXPECT_TRUE(DisasterShapes::EarthquakeCovers(1, 0, 1, 3));
    EXPECT_FALSE(DisasterShapes::EarthquakeCovers(1, 1, 1, 3));
    EXPECT_TRUE(DisasterShapes::EarthquakeCovers(0, 3, 1, 3));
}

TEST(EarthquakeTest, AtRadiusOneItShakesOnlyItsOwnRowThreeCellsWide) {
    auto assets = WeaponAssets();
    int lifted = 0;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        TestWorld world(9, 4, assets);
        world.Put(4, 1, M::Earthquake);
        // growStep is the current radius of a started quake and attributeValue the radius at which
        // it ends. A fresh quake has 0 and would first have to land.
        world.At(4, 1).growStep = 1;
        world.At(4, 1).attributeValue = 40;
        for (int x : {2, 3, 5, 6}) world.Put(x, 1, M::Sand);
        // The sand at two cells' distance and the sand straight below frame the reach: at radius 1
        // just columns 3 and 5 of the quake's own row may move.
        world.Put(4, 0, M::Sand);
        SimRandom rnd = Seeded(seed);
        const Pixel p = RunKernel(world, Kernels::MoveEarthquake, 4, 1, rnd);
        EXPECT_EQ(p.growStep, 2);
        EXPECT_EQ(world.At(2, 1).materialId, Id(M::Sand));
        EXPECT_EQ(world.At(6, 1).materialId, Id(M::Sand));
        EXPECT_EQ(world.At(4, 0).materialId, Id(M::Sand));
        EXPECT_EQ(world.Count(M::Earthquake), 1);
        lifted += (world.At(3, 2).materialId == Id(M::Sand)) + (world.At(5, 2).materialId == Id(M::Sand));
    }
    // Each seed can lift up to two grains, so 39 seeds give at most 78. The threshold asks for a
    // clear share of them without fixing the exact chance.
    EXPECT_GT(lifted, 20);
}

TEST(EarthquakeTest, LandsThenSwallowsAnotherQuakeAndEndsAtItsRadius) {
    auto assets = WeaponAssets();
    TestWorld world(9, 4, assets);
    world.Put(4, 0, M::Earthquake);
    SimRandom rnd = Seeded(6);
    Pixel p = RunKernel(world, Kernels::MoveEarthquake, 4, 0, rnd);
    // Landing on the bottom border draws the final radius, 35 to 44, and the same step already
    // works at radius 1, which leaves growStep at 2.
    EXPECT_GE(p.attributeValue, 35);
    EXPECT_LE(p.attributeValue, 44);
    EXPECT_EQ(p.growStep, 2);

    world.Put(5, 0, M::Earthquake);
    // The strength is raised to the cap before the merge: 50 is first lowered to 47 and then gains
    // 3, so it stays 50. Without the cap the result would be 53.
    world.At(4, 0).attributeValue = 50;
    p = RunKernel(world, Kernels::MoveEarthquake, 4, 0, rnd);
    EXPECT_EQ(p.attributeValue, 50);  // min(50, 47) + 3
    EXPECT_EQ(world.At(5, 0).hasValue, 0);

    // Once the current radius has reached the final one, here 50 and 50, the quake removes itself.
    world.At(4, 0).growStep = 50;
    p = RunKernel(world, Kernels::MoveEarthquake, 4, 0, rnd);
    EXPECT_EQ(p.hasValue, 0);
}

// ---- tsunami

struct WaveCase {
    const char* name;
    M ground;  // Empty: the bottom border
    M liquid;
};

class TsunamiLiquidTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(TsunamiLiquidTest, TheWaveIsMadeOfTheLiquidItLandsOnUnlessTooHeavy) {
    auto assets = WeaponAssets();
    TestWorld world(9, 9, assets);
    // With no ground the wave starts in row 0, directly on the bottom border. Otherwise the ground
    // takes row 0 and the wave stands above it.
    const int y = GetParam().ground == M::Empty ? 0 : 1;
    if (y == 1) world.Put(4, 0, GetParam().ground);
    world.Put(4, y, M::Tsunami);
    SimRandom rnd = Seeded(3);
    const Pixel p = RunKernel(world, Kernels::MoveTsunami, 4, y, rnd);
    // The clone field keeps the id of the liquid the wave is made of, so later steps need not look
    // at the ground again.
    EXPECT_EQ(p.clone, Id(GetParam().liquid));
    EXPECT_GE(p.attributeValue, 20);
    EXPECT_LE(p.attributeValue, 29);
    EXPECT_EQ(p.growStep, 2);
    EXPECT_EQ(world.sounds[0].hasTsunami, 1);
    // The wave rises in the step in which it lands: the liquid is already found one row above the
    // core.
    EXPECT_EQ(world.At(4, y + 1).materialId, Id(GetParam().liquid));
}

INSTANTIATE_TEST_SUITE_P(Ground, TsunamiLiquidTest,
                         ::testing::Values(WaveCase{"SaltWater", M::SaltWater, M::SaltWater},
                                           WaveCase{"JustUnder2500", M::Oil, M::Oil},
                                           WaveCase{"Density2500", M::Mercury, M::Water},
                                           WaveCase{"Solid", M::Rock, M::Water},
                                           WaveCase{"BottomBorder", M::Empty, M::Water}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TsunamiTest, StaysUnstartedOnAnotherTsunamiAndSwallowsOthersWhenGrowing) {
    auto assets = WeaponAssets();
    TestWorld world(9, 9, assets);
    world.Put(4, 0, M::Tsunami);
    // A growStep of 3 makes the lower tsunami one that is already running, while the upper one is
    // fresh.
    world.At(4, 0).growStep = 3;
    world.Put(4, 1, M::Tsunami);
    SimRandom rnd = Seeded(3);
    Pixel p = RunKernel(world, Kernels::MoveTsunami, 4, 1, rnd);
    // The upper one waits, so two waves do not start on top of each other; radius and sound are
    // untouched. It stays in the grid for the lower one to swallow in the next part.
    EXPECT_EQ(p.growStep, 0);
    EXPECT_EQ(world.sounds[0].hasTsunami, 0);

    world.At(4, 0).attributeValue = 40;
    world.At(4, 0).clone = static_cast<uint16_t>(Id(M::SaltWater));
    p = RunKernel(world, Kernels::MoveTsunami, 4, 0, rnd);
    // A plain addition would give 43. The cap keeps a wave that swallows many others from growing
    // past 40.
    EXPECT_EQ(p.attributeValue, 40);  // min(40, 37) + 3
    EXPECT_EQ(world.Count(M::Tsunami), 1);
    EXPECT_GT(world.Count(M::SaltWater), 0);
}

// ---- blaster

// A growing wave breaks a breakable cell it covers on a draw under one in ten.
TEST(TsunamiTest, BreaksACellItCoversOnOneDrawInTen) {
    for (const auto& [draw, broken] : {std::pair{0.09f, true}, std::pair{0.11f, false}}) {
        auto assets = WeaponAssets();
        Asset(assets, M::Brick).breakIntoElements = {M::BrickRubble};
        Asset(assets, M::Brick).isMovable = false;
        TestWorld world(5, 5, assets);
        world.Put(2, 2, M::Tsunami);
        Pixel& wave = world.At(2, 2);
        wave.growStep = 1;  // radius 1: the column of the wave itself, one row up and down
        // A final radius of 10 keeps the wave from ending in this step, which would leave the
        // brick unchecked.
        wave.attributeValue = 10;
        wave.clone = static_cast<uint16_t>(Id(M::Water));
        world.Put(2, 1, M::Wall);  // neither breaks nor moves: no draw
        world.Put(2, 3, M::Brick);
        // The draw is scaled to the 32-bit range so that the first number taken falls just below
        // or above 0.1. This works only while the brick takes the first draw: another draw before
        // it would move the test off the boundary.
        SimRandom rnd(static_cast<uint32_t>(static_cast<double>(draw) * 4294967296.0));
        RunKernel(world, Kernels::MoveTsunami, 2, 2, rnd);
        EXPECT_EQ(world.At(2, 3).materialId, Id(broken ? M::BrickRubble : M::Brick)) << draw;
    }
}

TEST(BlasterTest, OnFortificationOneItCannotDrillAndExplodesAtOnce) {
    auto assets = WeaponAssets();
    TestWorld world(41, 41, assets);
    world.Put(20, 19, M::Wall);
    world.Put(20, 20, M::Blaster);
    // The wall's temperature is read before the run because the heat is added to what the cell
    // had, not written over it.
    const float t = world.At(20, 19).temperature;
    SimRandom rnd = Seeded(12);
    const Pixel p = RunKernel(world, Kernels::MoveBlaster, 20, 20, rnd);
    EXPECT_EQ(p.hasValue, 0);
    EXPECT_EQ(world.At(20, 19).materialId, Id(M::Wall));
    EXPECT_FLOAT_EQ(world.At(20, 19).temperature, t + 10000);
    EXPECT_EQ(world.sounds[0].hasBlaster, 1);
    // Which explosion product is left varies, so their sum is checked.
    EXPECT_GT(world.Count(M::Plasma) + world.Count(M::HeatRay) + world.Count(M::Flash), 0);
}

// The drill clears the cell below on nine draws in ten; on the tenth the blaster cannot
// pass and goes off at once.
TEST(BlasterTest, DrillsThroughOnNineDrawsInTen) {
    for (const auto& [draw, drills] : {std::pair{0.89f, true}, std::pair{0.91f, false}}) {
        auto assets = WeaponAssets();
        TestWorld world(5, 8, assets);
        world.Put(2, 6, M::Blaster);
        world.Put(2, 5, M::Sand);
        // The state again fixes the first draw, here close to 0.9. It has to be spent on the
        // drilling of the cell below.
        SimRandom rnd(static_cast<uint32_t>(static_cast<double>(draw) * 4294967296.0));
        const Pixel p = RunKernel(world, Kernels::MoveBlaster, 2, 6, rnd);
        EXPECT_EQ(world.sounds[0].hasBlaster, drills ? 0 : 1) << draw;
        if (drills) {
            EXPECT_EQ(p.materialId, Id(M::Blaster));
            // The blaster moves three rows in one run, from 6 to 3, and drills through the sand in
            // row 5 on the way.
            EXPECT_EQ(p.y, 3) << draw;
            EXPECT_EQ(world.Count(M::Sand), 0);
        }
    }
}

// Going off, the blaster heats what the explosion leaves within a radius of sqrt(15).
TEST(BlasterTest, HeatsTheCellsWithinItsRadius) {
    auto assets = WeaponAssets();
    TestWorld world(21, 21, assets);
    for (int x = 0; x < 21; ++x) world.Put(x, 9, M::Wall);  // no drilling: it goes off at once
    world.Put(10, 10, M::Blaster);
    // The four walls lie close around the limit of 15, measured as a squared distance. Sums of 16
    // stay cold and those of 8 and 10 are heated, so a radius rounded up to 4 would fail here.
    world.Put(10, 14, M::Wall);  // 0 + 16 > 15
    world.Put(12, 12, M::Wall);  // 4 + 4
    world.Put(13, 11, M::Wall);  // 9 + 1
    world.Put(14, 10, M::Wall);  // 16 + 0
    SimRandom rnd = Seeded(3);
    RunKernel(world, Kernels::MoveBlaster, 10, 10, rnd);
    EXPECT_EQ(world.sounds[0].hasBlaster, 1);
    // A temperature of 0 is what a wall starts with, so the explosion by itself does not warm this
    // cell either.
    EXPECT_FLOAT_EQ(world.At(10, 14).temperature, 0);
    EXPECT_FLOAT_EQ(world.At(12, 12).temperature, 10000);
    EXPECT_FLOAT_EQ(world.At(13, 11).temperature, 10000);
    EXPECT_FLOAT_EQ(world.At(14, 10).temperature, 0);
    EXPECT_FLOAT_EQ(world.At(10, 9).temperature, 10000);
}

TEST(BlasterTest, AboveAnotherBlasterItKeepsFallingWithoutExploding) {
    auto assets = WeaponAssets();
    for (uint32_t seed = 1; seed < 30; ++seed) {
        TestWorld world(5, 20, assets);
        world.Put(2, 15, M::Blaster);
        world.Put(2, 14, M::Blaster);
        SimRandom rnd = Seeded(seed);
        const Pixel p = RunKernel(world, Kernels::MoveBlaster, 2, 15, rnd);
        // Another blaster below is neither drilled nor treated as ground to go off on, whatever
        // the seed draws.
        EXPECT_EQ(world.sounds[0].hasBlaster, 0) << seed;
        EXPECT_EQ(p.hasValue, 1);
        EXPECT_LE(p.y, 15);
        EXPECT_GE(p.y, 12);
        // Every cell it left holds its trail.
        for (int y = p.y + 1; y <= 15; ++y) {
            // The fall covers zero to three rows. If the blaster did not move, the loop has no
            // rows and the trail is not checked for that seed.
            const int id = world.At(2, y).materialId;
            EXPECT_TRUE(id == Id(M::Flash) || id == Id(M::HeatRay) || id == Id(M::Electric)) << y;
        }
    }
}

// ---- EMP, antibomb, rocket, firework

struct GroundCase {
    // goesOff says whether this ground should set the bomb off. The same world is used for all
    // grounds, so the ground is the only difference between the outcomes.
    const char* name;
    M ground;
    bool goesOff;
};

class EmpGroundTest : public ::testing::TestWithParam<GroundCase> {};

TEST_P(EmpGroundTest, GoesOffOnlyOnSolidGround) {
    auto assets = WeaponAssets();
    Asset(assets, M::Steam).density = 5000;  // a gas it cannot sink through
    TestWorld world(45, 45, assets);
    world.Put(22, 21, GetParam().ground);
    world.Put(22, 22, M::EmpBomb);
    // A bomb with a fresh life time waits one step, and no ground would then set it off.
    world.At(22, 22).lifeTime = 3;
    // Near the rim of the pulse, where the blast only warms.
    world.Put(41, 22, M::Rock);
    // The rock stands 19 columns away and the goo 12, both in the bomb's row. The charge shows the
    // pulse on an electric cell, and the goo shows that it is destroyed and not just discharged.
    world.At(41, 22).electricCharge = 1;
    world.Put(10, 22, M::GrayGoo);
    SimRandom rnd = Seeded(4);
    RunKernel(world, Kernels::MoveEmpBomb, 22, 22, rnd);
    EXPECT_EQ(world.sounds[0].hasExplosion, GetParam().goesOff ? 1 : 0);
    if (GetParam().goesOff) {
        EXPECT_FLOAT_EQ(world.At(41, 22).electricCharge, 0);
        EXPECT_FLOAT_EQ(world.At(41, 22).electricChargeCooldown, 16);
        EXPECT_NE(world.At(10, 22).materialId, Id(M::GrayGoo));
    } else {
        // Over gas or another bomb the bomb also has to stay in place. Otherwise the test could
        // not tell waiting from having fallen on.
        EXPECT_EQ(world.At(22, 22).materialId, Id(M::EmpBomb));
        EXPECT_FLOAT_EQ(world.At(41, 22).electricCharge, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Ground, EmpGroundTest,
                         ::testing::Values(GroundCase{"Rock", M::Rock, true}, GroundCase{"Gas", M::Steam, false},
                                           GroundCase{"AnotherEmp", M::EmpBomb, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmpBombTest, WaitsItsFirstStep) {
    auto assets = WeaponAssets();
    TestWorld world(5, 5, assets);
    world.Put(2, 2, M::EmpBomb);
    SimRandom rnd = Seeded(4);
    const Pixel p = RunKernel(world, Kernels::MoveEmpBomb, 2, 2, rnd);
    // The cell below is empty, so it is the wait and not the ground that holds the bomb in row 2.
    EXPECT_EQ(p.y, 2);
}

TEST(AntibombTest, ExplodesIntoWhatItLandsOnOrSmokeOnTheBorder) {
    auto assets = WeaponAssets();
    for (const auto& [ground, product] : std::vector<std::pair<M, M>>{{M::Sand, M::Sand}, {M::Empty, M::Smoke}}) {
        TestWorld world(21, 21, assets);
        const int y = ground == M::Empty ? 0 : 10;
        if (ground != M::Empty) world.Put(10, y - 1, ground);
        world.Put(10, y, M::Antibomb);
        // The ground grain is counted before the run, so it does not pass for a product of the
        // explosion.
        const int before = world.Count(product);
        SimRandom rnd = Seeded(9);
        RunKernel(world, Kernels::MoveAntibomb, 10, y, rnd, 1);
        // At least six new cells are asked for, which a single replaced cell or a moved grain
        // could not supply.
        EXPECT_GT(world.Count(product), before + 5);
        EXPECT_EQ(world.sounds[0].hasExplosion, 1);
    }
}

TEST(AntibombTest, DoesNothingOnGasOrAnotherAntibomb) {
    auto assets = WeaponAssets();
    for (const M ground : {M::Steam, M::Antibomb}) {
        TestWorld world(9, 9, assets);
        world.Put(4, 3, ground);
        world.Put(4, 4, M::Antibomb);
        SimRandom rnd = Seeded(9);
        RunKernel(world, Kernels::MoveAntibomb, 4, 4, rnd, 1);
        EXPECT_EQ(world.sounds[0].hasExplosion, 0);
        // The count shows the bomb was not used up: one over steam, two over another antibomb.
        EXPECT_EQ(world.Count(M::Antibomb), ground == M::Antibomb ? 2 : 1);
    }
}

TEST(RocketTest, LearnsItsExhaustFromTheGroundAndFliesLeavingIt) {
    auto assets = WeaponAssets();
    // Ground in the ignore set gives no exhaust, so the wall case expects Empty although the wall
    // is solid like the rock.
    Asset(assets, M::Rocket).ignoreElements = {M::Wall};
    struct Case { M ground; M exhaust; };
    for (const Case c : {Case{M::Empty, M::Smoke}, Case{M::Rock, M::Rock}, Case{M::Wall, M::Empty}}) {
        TestWorld world(9, 9, assets);
        const int y = c.ground == M::Empty ? 0 : 1;
        if (y == 1) world.Put(4, 0, c.ground);
        world.Put(4, y, M::Rocket);
        world.At(4, y).lifeTime = 12;
        SimRandom rnd = Seeded(2);
        Pixel p = RunKernel(world, Kernels::MoveRocket, 4, y, rnd);
        EXPECT_EQ(p.clone, Id(c.exhaust));
        // On this step the rocket also keeps its age, 12, in burnLifetime, with or without an
        // exhaust found.
        EXPECT_EQ(p.burnLifetime, 12);
        // With no exhaust learned there is no trail to look for, so the flying step is checked for
        // smoke and rock alone.
        if (c.exhaust == M::Empty) continue;
        // The second run flies: the rocket rises one row and the cell it left is filled with the
        // exhaust. The first run learns and the second moves, so their order matters.
        p = RunKernel(world, Kernels::MoveRocket, 4, y, rnd);
        EXPECT_EQ(p.y, y + 1);
        EXPECT_EQ(world.At(4, y).materialId, Id(c.exhaust));
    }
}

TEST(RocketTest, RocketWithoutAnIgnoreSetLearnsNoExhaustFromTheGround) {
    auto assets = WeaponAssets();
    Asset(assets, M::Rocket).ignoreElements = {};
    TestWorld world(9, 9, assets);
    world.Put(4, 0, M::Rock);
    world.Put(4, 1, M::Rocket);
    SimRandom rnd = Seeded(2);
    Pixel p = RunKernel(world, Kernels::MoveRocket, 4, 1, rnd);
    EXPECT_EQ(p.clone, 0);
    EXPECT_EQ(p.y, 1);
}

TEST(FireworkTest, FallsUnlitRisesWhenHotAndBurstsLate) {
    auto assets = WeaponAssets();
    TestWorld world(21, 40, assets);
    world.Put(10, 20, M::Firework);
    SimRandom rnd = Seeded(5);
    Pixel p = RunKernel(world, Kernels::MoveFirework, 10, 20, rnd, 1);
    EXPECT_EQ(p.y, 19);
    // The heat must go to row 19, where the fall has put the firework. The kernel lights it and
    // already lifts it within the same run.
    world.At(10, 19).temperature = 1500;
    p = RunKernel(world, Kernels::MoveFirework, 10, 19, rnd, 1);
    EXPECT_EQ(p.isBurning, 1);
    EXPECT_EQ(p.y, 20);
    int bursts = 0;
    for (int step = 0; step < 200 && p.hasValue != 0 && p.materialId == Id(M::Firework); ++step) {
        // The burning count is set to 51 before every step, so the burst can come at each of them
        // and is left to chance alone.
        world.At(p.x, p.y).burnLifetime = 51;
        p = RunKernel(world, Kernels::MoveFirework, p.x, p.y, rnd, 1);
        // The flag is not cleared between runs, so the sum is of use only as zero or not zero.
        bursts += world.sounds[0].hasFirework;
    }
    // Sound and embers must come together: a burst without embers, or embers without the sound,
    // fails here.
    EXPECT_EQ(bursts > 0, world.Count(M::FwEmber) > 0);
    EXPECT_GT(bursts, 0);
}

// An unlit firework that cannot fall slides one cell down to a side.
TEST(FireworkTest, AnUnlitFireworkSlidesOneCellDownToASide) {
    auto assets = WeaponAssets();
    for (uint32_t seed = 1; seed < 10; ++seed) {
        TestWorld world(5, 4, assets);
        world.Put(2, 2, M::Firework);
        world.Put(2, 1, M::Wall);
        SimRandom rnd = Seeded(seed);
        const Pixel p = RunKernel(world, Kernels::MoveFirework, 2, 2, rnd, 1);
        EXPECT_EQ(p.y, 1) << seed;
        // The side is drawn at random, so just the distance is fixed: it lands in (1, 1) or (3, 1)
        // and does not stay above the wall.
        EXPECT_EQ(std::abs(p.x - 2), 1) << seed;
    }
}

// A firework lights above 1000 degrees or with any charge (its burning count starting
// afresh), and a lit one bursts only from its 51st burning step.
TEST(FireworkTest, LightsAbove1000OrWhenChargedAndBurstsFromItsFiftyFirstStep) {
    // t and charge are the firework's heat and charge, burning and burnt its state before the
    // step. lit and bursts say whether these are seen on at least one seed or on none.
    struct Case { const char* name; float t, charge; bool burning; int burnt; bool lit, bursts; };
    const Case cases[] = {
        {"at 1000", 1000, 0, false, 60, false, false},     {"above 1000", 1000.5f, 0, false, 60, true, false},
        {"charged", 20, 0.25f, false, 60, true, false},    {"cold", 20, 0, false, 60, false, false},
        {"lit, 51 steps", 20, 0, true, 51, true, true},    {"lit, 50 steps", 20, 0, true, 50, true, false},
    };
    auto assets = WeaponAssets();
    for (const Case& c : cases) {
        int bursts = 0, lit = 0;
        for (uint32_t seed = 1; seed < 80; ++seed) {
            TestWorld world(21, 40, assets);
            world.Put(10, 20, M::Firework);
            Pixel& f = world.At(10, 20);
            f.temperature = c.t;
            f.electricCharge = c.charge;
            f.isBurning = c.burning ? 1 : 0;
            // Unlit cases start with a count of 60, enough for a burst. Lighting must set it back
            // to 0, or the freshly lit firework could go off in the very same step.
            f.burnLifetime = c.burnt;
            SimRandom rnd = Seeded(seed);
            const Pixel p = RunKernel(world, Kernels::MoveFirework, 10, 20, rnd, 1);
            if (p.isBurning == 1) {
                ++lit;
                // A firework that was already burning keeps counting, and one that has burst is
                // another material by now. Neither would have a count of 0, so both are left out.
                if (!c.burning && p.materialId == Id(M::Firework)) {
                    EXPECT_EQ(p.burnLifetime, 0) << c.name;
                }
            }
            bursts += world.sounds[0].hasFirework;
        }
        EXPECT_EQ(lit > 0, c.lit) << c.name;
        EXPECT_EQ(bursts > 0, c.bursts) << c.name;
    }
}

// Ten weapons under every gravity: the scheduler must give the same cells on any number of
// threads, the bolt and the rays included.
TEST(WeaponSchedulingTest, ParallelStepsMatchSequentialOnesUnderEveryAngle) {
    auto assets = WeaponAssets();
    // In the shared table the heat ray is an inert solid. Here it gets its moving behaviour, so
    // the rays that explosions leave take part in the comparison.
    Asset(assets, M::HeatRay).concreteBehaviourType = B::HeatRay;
    Asset(assets, M::HeatRay).pixelState = PixelState::Gas;
    const std::vector<M> weapons{M::Lightning, M::Tornado, M::Earthquake, M::Tsunami, M::Blaster,
                                 M::Firework, M::EmpBomb, M::Rocket, M::Antibomb, M::Lightning};
    for (int angle = 0; angle < 8; ++angle) {
        auto fill = [&](Testing::SimWorld& world) {
            // The angle is set before the first tick and alike in both worlds, which have to be
            // filled in the same order as well.
            world.sim->SetAngleIndex(angle);
            for (int x = 0; x < 96; ++x) {
                world.Put(x, 0, M::Rock);
                if (x % 2 == 0) world.Put(x, 1 + x % 5, M::Sand);
            }
            // The weapons stand nine columns apart, from 4 to 85, in rows 50, 55 and 60. This
            // starts them apart from each other and high above the sand and the rock floor.
            for (size_t i = 0; i < weapons.size(); ++i) world.Put(4 + static_cast<int>(i) * 9, 50 + static_cast<int>(i) % 3 * 5, weapons[i]);
        };
        // The two worlds differ in the number of threads alone, 0 against 4; table and seed are
        // the same.
        Testing::SimWorld sequential(96, 80, assets, 0, 7);
        Testing::SimWorld parallel(96, 80, assets, 4, 7);
        fill(sequential);
        fill(parallel);
        for (int step = 0; step < 40; ++step) {
            sequential.sim->Tick();
            parallel.sim->Tick();
        }
        const auto a = sequential.sim->PixelBuffer();
        const auto b = parallel.sim->PixelBuffer();
        // The sizes must agree first, since the comparison reads as many bytes from the second
        // world as the first one holds.
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Pixel)), 0) << "angle " << angle;
    }
}

}  // namespace
}  // namespace Tessark::Simulator
