/*
 * Calls the movement kernels directly on tiny worlds and checks where the mover ends and what it
 * becomes. A test takes a job and a copy of the mover's pixel and hands both to a kernel with a
 * random generator; the kernel updates the copy and the world's cells. Where chance decides, a
 * test either searches for a seed with the wanted draws, which ties it to the kernel's order of
 * draws, or repeats the step many times. The last test steps a whole world of sand and water.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "KernelTestSupport.h"
#include "TestTables.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator {
namespace {

using M = PixelMaterialId;
using B = ConcreteBehaviourType;
using Testing::Asset;
using Testing::InertAssets;
using Testing::TestWorld;

// Materials not set here stay as InertAssets made them. Sand at 1600 is heavier than water at
// 1000, which the mixing test at the end relies on.
std::vector<PixelMaterialSO> MoverAssets() {
    auto assets = InertAssets();
    auto set = [&](M id, B behaviour, PixelState state, float density) {
        auto& a = Asset(assets, id);
        a.concreteBehaviourType = behaviour;
        a.pixelState = state;
        a.density = density;
    };
    set(M::Sand, B::Powder, PixelState::Powder, 1600);
    set(M::Water, B::Liquid, PixelState::Liquid, 1000);
    set(M::Oil, B::Oil, PixelState::Liquid, 1000);
    set(M::LampOil, B::LampOil, PixelState::Liquid, 1000);
    set(M::Magma, B::Molten, PixelState::Liquid, 1000);
    set(M::Steam, B::Gas, PixelState::Gas, 1);
    set(M::Smoke, B::MoveGasV2, PixelState::Gas, 1);
    set(M::AcidGas, B::DGas, PixelState::Gas, 1);
    set(M::Slime, B::MegaFluid, PixelState::Liquid, 1000);
    set(M::Ball, B::Bounce, PixelState::Powder, 1000);
    return assets;
}

// Surrounds (1, 1) of a 3 x 3 world with rock (as dense as every test material).
TestWorld Boxed(const std::vector<PixelMaterialSO>& assets, M id) {
    TestWorld w(3, 3, assets);
    // Rock goes everywhere first and the centre is overwritten after, so a mover has no free cell
    // unless a test opens one.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) w.Put(x, y, M::Rock);
    w.Put(1, 1, id);
    return w;
}

// Takes the generator by value, so the caller's own stays where it is and the result can serve as
// the expected state.
SimRandom Advanced(SimRandom r, int draws) {
    for (int i = 0; i < draws; ++i) r.NextState();
    return r;
}

// In three steps the sand falls from row 2 to row 1, slides past the rock at (1, 0) into a bottom
// corner, and then stays. The side of the slide is left open, as it hangs on a draw.
TEST(PowderTest, FallsSlidesAndRestsOnTheBottomRow) {
    auto assets = MoverAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 2, M::Sand);
    w.Put(1, 0, M::Rock);
    auto job = w.Job();
    Pixel p = w.At(1, 2);
    Kernels::MovePowder(job, p, w.rnd);
    EXPECT_EQ(p.y, 1);
    Kernels::MovePowder(job, p, w.rnd);
    EXPECT_EQ(p.y, 0);
    EXPECT_NE(p.x, 1);
    const Pixel rest = p;
    Kernels::MovePowder(job, p, w.rnd);
    EXPECT_EQ(p.x, rest.x);
    EXPECT_EQ(p.y, 0);
}

TEST(PowderTest, FallsTowardsTurnedGravity) {
    auto assets = MoverAssets();
    TestWorld w(3, 3, assets);
    w.Put(0, 1, M::Sand);
    // Gravity index 0 points down and 6 to the right, so the fall shows up in x while y stays at
    // 1.
    auto job = w.Job(7, 1, 6);  // gravity to the right
    Pixel p = w.At(0, 1);
    Kernels::MovePowder(job, p, w.rnd);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 1);
}

// Which of several open cells a mover takes follows its draws: the powder's side coin and
// the liquid's pick list (down-left, down, down-right) then its side coin.
struct DrawOrderCase {
    const char* name;
    Testing::Kernel kernel;
    M mover;
    bool belowBlocked;   // the three cells below are walled off (the sides stay open)
    // Makes the same draws in the same order as the kernel and returns whether they are the wanted
    // ones. A kernel that draws once more or less no longer fits its script.
    bool (*script)(SimRandom&);
    int dx, dy;          // where the mover ends, from (1, 1)
};

class DrawOrderTest : public ::testing::TestWithParam<DrawOrderCase> {};

TEST_P(DrawOrderTest, TheDrawsPickTheCell) {
    const DrawOrderCase& c = GetParam();
    auto assets = MoverAssets();
    Asset(assets, M::Rock).density = 9000;  // a wall nothing sinks through, and no draw for it
    Asset(assets, M::Rock).pixelState = PixelState::Solid;
    TestWorld w(3, 2, assets);
    w.Put(1, 1, c.mover);
    if (c.mover == M::Sand) w.Put(1, 0, M::Rock);  // a powder slides only when it cannot fall
    if (c.belowBlocked)
        for (int x = 0; x < 3; ++x) w.Put(x, 0, M::Rock);
    SimRandom rnd = Testing::SeedWhere(c.script);
    Pixel p = Testing::RunKernelWith(w.Job(), w, c.kernel, 1, 1, rnd);
    EXPECT_EQ(p.x, 1 + c.dx);
    EXPECT_EQ(p.y, 1 + c.dy);
}

// Liquid scripts first throw away one float: the spread draw, which is taken at resistance 1
// although it cannot fail there. NextInt(3) then picks 0, 1 or 2 for down-left, down or
// down-right.
INSTANTIATE_TEST_SUITE_P(
    Movers, DrawOrderTest,
    ::testing::Values(
        DrawOrderCase{"PowderHighCoinGoesRight", Kernels::MovePowder, M::Sand, false,
                      [](SimRandom& r) { return r.NextFloat() > 0.5f; }, 1, -1},
        DrawOrderCase{"PowderLowCoinGoesLeft", Kernels::MovePowder, M::Sand, false,
                      [](SimRandom& r) { return r.NextFloat() <= 0.5f; }, -1, -1},
        DrawOrderCase{"LiquidFirstPickDownLeft", Kernels::MoveLiquid, M::Water, false,
                      [](SimRandom& r) { r.NextFloat(); return r.NextInt(3) == 0; }, -1, -1},
        DrawOrderCase{"LiquidSecondPickDown", Kernels::MoveLiquid, M::Water, false,
                      [](SimRandom& r) { r.NextFloat(); return r.NextInt(3) == 1; }, 0, -1},
        DrawOrderCase{"LiquidThirdPickDownRight", Kernels::MoveLiquid, M::Water, false,
                      [](SimRandom& r) { r.NextFloat(); return r.NextInt(3) == 2; }, 1, -1},
        DrawOrderCase{"LiquidHighSideCoinGoesRight", Kernels::MoveLiquid, M::Water, true,
                      [](SimRandom& r) {
                          // With all three cells below blocked, the pick list shrinks from 3 to 2
                          // to 1 as each try fails, and the side coin comes last. The 0 stands for
                          // the float drawn first.
                          for (int n : {0, 3, 2, 1}) n == 0 ? (void)r.NextFloat() : (void)r.NextInt(n);
                          return r.NextFloat() > 0.5f;
                      },
                      1, 0},
        DrawOrderCase{"LiquidLowSideCoinGoesLeft", Kernels::MoveLiquid, M::Water, true,
                      [](SimRandom& r) {
                          for (int n : {0, 3, 2, 1}) n == 0 ? (void)r.NextFloat() : (void)r.NextInt(n);
                          return r.NextFloat() <= 0.5f;
                      },
                      -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpreadCase {
    const char* name;
    // Zero and negative values are accepted and mean that the liquid spreads without a spread
    // draw.
    int resistance;
};

class LiquidSpreadTest : public ::testing::TestWithParam<SpreadCase> {};

// Works out from the seed how many draws a boxed-in step must take and compares the generator
// state afterwards. One draw too many or too few would shift the later ones and change results
// that depend on them.
TEST_P(LiquidSpreadTest, SpreadChanceAndDrawCountFollowTheResistance) {
    auto assets = MoverAssets();
    Asset(assets, M::Water).fluidResistance = GetParam().resistance;
    bool sawSpread = false, sawNoSpread = false;
    for (uint32_t seed = 1; seed <= 64; ++seed) {
        TestWorld w = Boxed(assets, M::Water);
        // The odd factor keeps the 64 seeds distinct when the product wraps at 32 bits.
        w.rnd = SimRandom(seed * 2654435761u);
        const int r = GetParam().resistance;
        bool spread = true;
        int draws = 0;
        if (r > 0) {
            SimRandom peek = w.rnd;
            const float f = peek.NextFloat();
            // At resistance 16 the fourth root is 2, so the liquid spreads when f is below 0.5. At
            // 1 the limit is 100 and f stays below 1, so it always spreads.
            spread = f * 100.0f < 100.0f / std::pow(static_cast<float>(r), 0.25f);
            draws = 1;
        }
        // Boxed in, each try fails, so the full number of draws is used: at resistance 16 that is
        // 1 + 4 = 5 with spreading and 1 + 1 = 2 without.
        draws += spread ? 4 : 1;  // I(3), I(2), I(1) and the side coin, or I(1) alone
        if (r == 1) {
            EXPECT_TRUE(spread);
        }
        sawSpread |= spread;
        sawNoSpread |= !spread;
        const SimRandom expected = Advanced(w.rnd, draws);
        auto job = w.Job();
        Pixel p = w.At(1, 1);
        Kernels::MoveLiquid(job, p, w.rnd);
        EXPECT_EQ(w.rnd.state, expected.state) << "seed " << seed;
        EXPECT_EQ(p.x, 1);
        EXPECT_EQ(p.y, 1);
    }
    EXPECT_TRUE(sawSpread);
    // Among the values tested, 16 is the one with a chance below 1, so there both outcomes must
    // turn up among the 64 seeds.
    EXPECT_EQ(sawNoSpread, GetParam().resistance == 16);
}

INSTANTIATE_TEST_SUITE_P(Liquid, LiquidSpreadTest,
                         ::testing::Values(SpreadCase{"One", 1}, SpreadCase{"Sixteen", 16}, SpreadCase{"Zero", 0},
                                           SpreadCase{"Negative", -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LiquidTest, ThinLiquidOnTheFloorMovesSideways) {
    auto assets = MoverAssets();
    TestWorld w(3, 1, assets);
    w.Put(1, 0, M::Water);
    auto job = w.Job();
    Pixel p = w.At(1, 0);
    Kernels::MoveLiquid(job, p, w.rnd);
    EXPECT_NE(p.x, 1);
    EXPECT_EQ(w.At(1, 0).hasValue, 0);
}

struct OilCase {
    const char* name;
    float temperature;
    bool burning;
    M expected;
};

class OilTest : public ::testing::TestWithParam<OilCase> {};

TEST_P(OilTest, CracksByTemperature) {
    auto assets = MoverAssets();
    TestWorld w = Boxed(assets, M::Oil);
    auto job = w.Job();
    Pixel p = w.At(1, 1);
    // Cracking is a matter of chance, so the step is repeated until the oil changes. The limit
    // also gives the cases that expect no change 20000 chances to go wrong.
    for (int i = 0; i < 20000 && p.materialId == Id(M::Oil); ++i) {
        // Set again before each step, so that a change made by the step cannot move the case into
        // another temperature band.
        p.temperature = GetParam().temperature;
        p.isBurning = GetParam().burning ? 1 : 0;
        Kernels::MoveOil(job, p, w.rnd);
    }
    EXPECT_EQ(p.materialId, Id(GetParam().expected));
    EXPECT_EQ(w.At(1, 1).materialId, Id(GetParam().expected));
}

// The bands include their lower bound: 149.5 still gives Propane while 150 gives MoltenPlastic,
// and 299.5 still gives MoltenPlastic while 300 gives LampOil.
INSTANTIATE_TEST_SUITE_P(Oil, OilTest,
                         ::testing::Values(OilCase{"At90NothingHappens", 90, false, M::Oil},
                                           OilCase{"BurningNeverCracks", 200, true, M::Oil},
                                           OilCase{"Below150GivesPropane", 149.5f, false, M::Propane},
                                           OilCase{"At150GivesMoltenPlastic", 150, false, M::MoltenPlastic},
                                           OilCase{"Below300GivesMoltenPlastic", 299.5f, false, M::MoltenPlastic},
                                           OilCase{"At300GivesLampOil", 300, false, M::LampOil}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LampOilTest, IgnitesOnlyAbove500) {
    auto assets = MoverAssets();
    // 500 itself is still too cool, and at 500.5 a single step must light the oil.
    for (auto [t, ignites] : {std::pair{500.0f, false}, std::pair{500.5f, true}}) {
        TestWorld w = Boxed(assets, M::LampOil);
        auto job = w.Job();
        Pixel p = w.At(1, 1);
        p.temperature = t;
        p.burnLifetime = 9;
        Kernels::MoveLampOil(job, p, w.rnd);
        EXPECT_EQ(p.isBurning, ignites ? 1 : 0);
        EXPECT_EQ(p.burnLifetime, ignites ? 0 : 9);
    }
}

TEST(MoltenTest, MakesFireOnlyInAnEmptyCellAbove) {
    auto assets = MoverAssets();
    TestWorld covered = Boxed(assets, M::Magma);
    auto job = covered.Job();
    Pixel p = covered.At(1, 1);
    // With rock above, 2000 steps must not make a fire; with that cell opened, the same number
    // must make one, so the lid is what decides.
    for (int i = 0; i < 2000; ++i) Kernels::MoveMolten(job, p, covered.rnd);
    EXPECT_EQ(covered.Count(M::Fire), 0);

    TestWorld open = Boxed(assets, M::Magma);
    open.At(1, 2) = Pixel::Empty(1, 2);
    auto openJob = open.Job();
    p = open.At(1, 1);
    for (int i = 0; i < 2000 && open.Count(M::Fire) == 0; ++i) Kernels::MoveMolten(openJob, p, open.rnd);
    EXPECT_EQ(open.At(1, 2).materialId, Id(M::Fire));
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 1);
}

TEST(GasTest, TriesEveryDirectNeighbourBeforeTheDiagonals) {
    auto assets = MoverAssets();
    TestWorld w = Boxed(assets, M::Steam);
    // Opens one diagonal cell. The gas must find it within a single step, so the kernel has to go
    // on to the diagonals after the four direct neighbours fail.
    w.At(0, 0) = Pixel::Empty(0, 0);
    auto job = w.Job();
    Pixel p = w.At(1, 1);
    Kernels::MoveGas(job, p, w.rnd);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

TEST(GasTest, GasV2RisesWhenItCan) {
    auto assets = MoverAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Smoke);
    auto job = w.Job();
    Pixel p = w.At(1, 1);
    Kernels::MoveGasV2(job, p, w.rnd);
    EXPECT_EQ(p.y, 2);
}

// A rising gas picks one of the three cells above with one draw: up-left, up, up-right.
TEST(GasTest, GasV2PicksOneOfTheThreeCellsAbove) {
    for (int pick = 0; pick < 3; ++pick) {
        auto assets = MoverAssets();
        TestWorld w(3, 4, assets);
        w.Put(1, 1, M::Smoke);
        SimRandom rnd = Testing::SeedWhere([pick](SimRandom& r) { return r.NextInt(3) == pick; });
        const Pixel p = Testing::RunKernelWith(w.Job(), w, Kernels::MoveGasV2, 1, 1, rnd);
        EXPECT_EQ(p.x, pick) << pick;
        EXPECT_EQ(p.y, 2) << pick;
    }
}

TEST(GasTest, SelfDeletingGasVanishesInTime) {
    auto assets = MoverAssets();
    TestWorld w = Boxed(assets, M::AcidGas);
    auto job = w.Job();
    Pixel p = w.At(1, 1);
    int steps = 0;
    while (p.hasValue != 0 && steps < 1000) {
        Kernels::MoveSelfDeleteGas(job, p, w.rnd);
        ++steps;
    }
    EXPECT_EQ(p.hasValue, 0);
    EXPECT_GT(steps, 1);
}

TEST(MegaFluidTest, TurnsAroundAtAWallAndKeepsItsHeading) {
    auto assets = MoverAssets();
    TestWorld w(3, 1, assets);
    w.Put(1, 0, M::Slime);
    w.Put(2, 0, M::Rock);
    auto job = w.Job();
    Pixel p = w.At(1, 0);
    // 0 means heading right, straight at the rock. The first step is spent on turning and the
    // second moves left to x = 0.
    p.flipX = 0;
    Kernels::MoveMegaFluid(job, p, w.rnd);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.flipX, 1);
    Kernels::MoveMegaFluid(job, p, w.rnd);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.flipX, 1);
}

TEST(BounceTest, DiagonalModeReversesOnlyTheBlockedAxis) {
    auto assets = MoverAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Ball);
    w.Put(2, 1, M::Rock);
    auto job = w.Job();
    Pixel p = w.At(1, 1);
    // Mode 3 is the diagonal one. The blocked x axis turns round and the pixel still moves down,
    // so it ends at (1, 0).
    p.growStep = 3;
    p.flipX = 0;  // heading right, into the rock
    p.flipY = 1;  // heading down
    Kernels::MoveBounce(job, p, w.rnd);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.flipX, 1);
    EXPECT_EQ(p.flipY, 1);
}

// A horizontal bouncer heads left on a high heading draw, right on a low one.
TEST(BounceTest, TheHeadingDrawPicksLeftOrRight) {
    for (const bool high : {true, false}) {
        auto assets = MoverAssets();
        TestWorld w(3, 1, assets);
        w.Put(1, 0, M::Ball);
        SimRandom rnd = Testing::SeedWhere([high](SimRandom& r) {
            // The first draw gives the mode as 1 + NextInt(3), where 2 is horizontal; the heading
            // is drawn after it.
            const bool horizontal = 1 + r.NextInt(3) == 2;
            return horizontal && (r.NextFloat() >= 0.5f) == high;
        });
        const Pixel p = Testing::RunKernelWith(w.Job(), w, Kernels::MoveBounce, 1, 0, rnd);
        EXPECT_EQ(p.growStep, 2);
        // flipX 1 means left, so a draw of 0.5 or more leads from x = 1 to 0 and a lower one to 2.
        EXPECT_EQ(p.flipX, high ? 1 : 0);
        EXPECT_EQ(p.x, high ? 0 : 2);
    }
}

TEST(BounceTest, ChoosesAModeOnceForLife) {
    auto assets = MoverAssets();
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        TestWorld w(5, 5, assets);
        w.rnd = SimRandom(seed * 2246822519u);
        w.Put(2, 2, M::Ball);
        auto job = w.Job();
        Pixel p = w.At(2, 2);
        // 0 means that no mode is chosen yet; the first step must store 1, 2 or 3, and the second
        // must keep it.
        p.growStep = 0;
        Kernels::MoveBounce(job, p, w.rnd);
        ASSERT_GE(p.growStep, 1);
        ASSERT_LE(p.growStep, 3);
        const uint8_t mode = p.growStep;
        Kernels::MoveBounce(job, p, w.rnd);
        EXPECT_EQ(p.growStep, mode);
        if (mode == 1) {
            EXPECT_EQ(p.x, 2);
        } else if (mode == 2) {
            EXPECT_EQ(p.y, 2);
        }
    }
}

TEST(EmberTest, AlphaFadesInAfterTheFirstStep) {
    auto assets = MoverAssets();
    struct Case {
        int lifeTime;
        uint8_t alpha, expected;
    };
    // Lifetime 0 sets alpha to 61 whatever it was. Later steps add 10 and stop at 255: 250 + 10
    // would otherwise wrap to 4 in eight bits.
    for (const Case& c : {Case{0, 200, 61}, Case{1, 61, 71}, Case{5, 250, 255}, Case{5, 255, 255}}) {
        TestWorld w(1, 1, assets);
        w.Put(0, 0, M::Ember);
        auto job = w.Job();
        Pixel p = w.At(0, 0);
        p.lifeTime = c.lifeTime;
        p.a = c.alpha;
        Kernels::MoveEmber(job, p, w.rnd);
        EXPECT_EQ(p.a, c.expected) << c.lifeTime << " " << int(c.alpha);
    }
}

TEST(FoamTest, LastHeightMakesOneMoreCellAndBothStopGrowing) {
    auto assets = MoverAssets();
    TestWorld w(1, 3, assets);
    w.Put(0, 0, M::Foam);
    w.At(0, 0).temperature = 12;
    auto job = w.Job();
    Pixel p = w.At(0, 0);
    // The number of cells still to grow. At 1, the step makes one cell above and both end at 0,
    // which stops the column: the second call leaves row 2 empty.
    p.spoutElement = 1;
    Kernels::MoveFoam(job, p, w.rnd);
    EXPECT_EQ(p.spoutElement, 0);
    ASSERT_EQ(w.At(0, 1).materialId, Id(M::Foam));
    EXPECT_EQ(w.At(0, 1).spoutElement, 0);
    EXPECT_FLOAT_EQ(w.At(0, 1).temperature, 12);
    Pixel above = w.At(0, 1);
    Kernels::MoveFoam(job, above, w.rnd);
    EXPECT_EQ(w.At(0, 2).hasValue, 0);
}

TEST(BubbleTest, WithoutACloneItOnlyDisappears) {
    auto assets = MoverAssets();
    TestWorld w(1, 2, assets);
    w.Put(0, 0, M::Bubble);
    auto job = w.Job();
    Pixel p = w.At(0, 0);
    int steps = 0;
    // Vanishing is a matter of chance, so the loop steps until it happens; until then the pixel
    // must stay a Bubble.
    while (p.hasValue != 0 && steps < 20000) {
        Kernels::MoveBubble(job, p, w.rnd);
        if (p.hasValue != 0) {
            ASSERT_EQ(p.materialId, Id(M::Bubble));
        }
        ++steps;
    }
    EXPECT_EQ(p.hasValue, 0);
}

TEST(BubbleTest, WithACloneItTurnsIntoItUnderAnOpenCell) {
    auto assets = MoverAssets();
    TestWorld w(1, 2, assets);
    w.Put(0, 0, M::Bubble);
    auto job = w.Job();
    Pixel p = w.At(0, 0);
    p.clone = static_cast<uint16_t>(Id(M::Water));
    Kernels::MoveBubble(job, p, w.rnd);
    EXPECT_EQ(p.materialId, Id(M::Water));
    EXPECT_EQ(w.At(0, 0).materialId, Id(M::Water));
}

TEST(AlgaeTest, SpreadsAlongALiquidSurfaceOnly) {
    auto assets = MoverAssets();
    // Runs the same set-up on water and on rock; after 3000 steps both neighbours are overgrown on
    // water and neither on rock.
    for (M ground : {M::Water, M::Rock}) {
        TestWorld w(3, 2, assets);
        for (int x = 0; x < 3; ++x) w.Put(x, 0, ground);
        w.Put(1, 1, M::Algae);
        auto job = w.Job();
        Pixel p = w.At(1, 1);
        for (int i = 0; i < 3000; ++i) Kernels::MoveAlgae(job, p, w.rnd);
        const bool liquid = ground == M::Water;
        EXPECT_EQ(w.At(0, 1).materialId == Id(M::Algae), liquid);
        EXPECT_EQ(w.At(2, 1).materialId == Id(M::Algae), liquid);
    }
}

TEST(ThunderCloudTest, HoldsItsTemperatureAt70) {
    auto assets = MoverAssets();
    TestWorld w(1, 1, assets);
    w.Put(0, 0, M::ThunderCloud);
    auto job = w.Job();
    Pixel p = w.At(0, 0);
    p.temperature = -40;
    Kernels::MoveThunderCloud(job, p, w.rnd);
    EXPECT_FLOAT_EQ(p.temperature, 70);
}

TEST(MoverWorldTest, SandAndWaterMixConservesCellsAndRepeatsWithTheSameSeed) {
    auto assets = MoverAssets();
    auto run = [&](uint32_t seed) {
        TestWorld w(16, 16, assets);
        for (int y = 8; y < 16; ++y)
            for (int x = 0; x < 16; ++x) w.Put(x, y, (x + y) % 2 == 0 ? M::Sand : M::Water);
        for (uint32_t s = 0; s < 60; ++s) w.Step(seed + s);
        EXPECT_EQ(w.Count(M::Sand), 64);
        EXPECT_EQ(w.Count(M::Water), 64);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // A pixel stores its own position, so a swap has to rewrite it; a stale one would
                // show here.
                EXPECT_EQ(w.At(x, y).x, x);
                EXPECT_EQ(w.At(x, y).y, y);
            }
        return w.cells;
    };
    const auto a = run(3), b = run(3), c = run(4);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Pixel)), 0);
    EXPECT_NE(std::memcmp(a.data(), c.data(), a.size() * sizeof(Pixel)), 0);
    // Sand, being denser, ends lower on average than water.
    long sandY = 0, waterY = 0;
    for (const Pixel& p : a) {
        if (p.hasValue == 0) continue;
        (p.materialId == Id(M::Sand) ? sandY : waterY) += p.y;
    }
    // There are 64 of each, so comparing the sums is the same as comparing the averages.
    EXPECT_LT(sandY, waterY);
}

}  // namespace
}  // namespace Tessark::Simulator
