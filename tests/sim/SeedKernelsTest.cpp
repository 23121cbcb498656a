/*
 * Tests the growth rules of seeds, pollen, flowers, mushrooms, kelp and pumpkins by fixing the
 * random draws before a kernel runs. A typical test lays out a tiny world with y growing upwards,
 * uses SeedWhere to get a generator whose first draws lead to the wanted branch, runs one kernel
 * on one cell, then checks the returned pixel and its neighbours. The predicates repeat the
 * kernels' draw order and thresholds, so a kernel that gains, loses or reorders a draw needs its
 * predicates changed with it. Where the outcome itself is random, a copy of the generator replays
 * the draws to predict it. Two tests run whole world steps instead, relying on many cells or many
 * steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "KernelTestSupport.h"
#include "TestTables.h"
#include "engine/Log.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator {
namespace {

using namespace Testing;

using M = PixelMaterialId;
using Testing::Asset;
using Testing::InertAssets;
using Testing::TestWorld;

// A created cell takes four draws in these tables (palette pick and three jitter draws).
constexpr int kCreateDraws = 4;

// The generator is taken by reference so that a test can compare its state afterwards and tell how
// many draws the kernel used. The returned pixel is the kernel's result and may have moved: its y
// can differ from the y passed in.
Pixel RunKernel(TestWorld& w, Kernel kernel, int x, int y, SimRandom& rnd) {
    return RunKernelWith(w.Job(), w, kernel, x, y, rnd);
}

// Starts from inert materials and enables just what these tests need. Water must be liquid for
// kelp to grow into it. Seeds and PumpkinSeed get a behaviour because they are the two kinds
// driven through Step; the other kernels are called directly and need no entry here.
std::vector<PixelMaterialSO> PlantAssets() {
    auto assets = InertAssets();
    Asset(assets, M::Water).pixelState = PixelState::Liquid;
    Asset(assets, M::Seeds).concreteBehaviourType = ConcreteBehaviourType::Seeds;
    Asset(assets, M::PumpkinSeed).concreteBehaviourType = ConcreteBehaviourType::PumpkinSeed;
    return assets;
}

// ---- seeds and pollen ---------------------------------------------------------------------

TEST(SeedKernels, SeedsChangeKindOnTheirFirstStep) {
    constexpr std::array kinds{M::GrassSeed, M::WheatSeed, M::FlowerSeed, M::BambooPlant, M::MushroomSpore,
                               M::CornSeed,  M::PotatoSeed, M::Cactus,    M::PumpkinSeed};
    TestWorld w(8, 8, PlantAssets());
    // All 64 cells are filled, which gives enough independent picks for the check on more than one
    // distinct kind to be meaningful.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) w.Put(x, y, M::Seeds);

    w.Step();

    EXPECT_EQ(w.Count(M::Seeds), 0);
    int distinct = 0;
    for (M kind : kinds) distinct += w.Count(kind) > 0 ? 1 : 0;
    EXPECT_GT(distinct, 1);
    // Looks at each cell, so a kind outside the list fails even when the listed kinds are also
    // present.
    for (const Pixel& c : w.cells)
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), static_cast<M>(c.materialId)), kinds.end());
}

// The new seed's temperature is the mean of the old cell's and the new material's start
// temperature: (30 + 10) / 2 = 20. All nine kinds start at 10, so the sum holds whichever one is
// drawn.
TEST(SeedKernels, SeedsTakeTheDrawnKindKeepingHeat) {
    auto assets = PlantAssets();
    for (M kind : {M::GrassSeed, M::WheatSeed, M::FlowerSeed, M::BambooPlant, M::MushroomSpore, M::CornSeed,
                   M::PotatoSeed, M::Cactus, M::PumpkinSeed})
        Asset(assets, kind).startTemperature = 10;
    TestWorld w(1, 1, assets);
    w.Put(0, 0, M::Seeds);
    w.At(0, 0).temperature = 30;
    SimRandom rnd{0xDEADBEEFu};
    // The pick is replayed on a copy, leaving rnd untouched for the kernel. Drawing from rnd
    // itself would shift the kernel on to a different kind.
    SimRandom expected = rnd;
    const int kind = PixelFactory::GetRandomSeedMaterial(expected);

    const Pixel p = RunKernel(w, Kernels::MoveSeeds, 0, 0, rnd);

    EXPECT_EQ(p.materialId, kind);
    EXPECT_FLOAT_EQ(p.temperature, 20.0f);
}

struct PollenCase {
    const char* name;
    M ground;  // Empty: nothing below
    // Id of the seed the pollen turns into when it settles; with 0 it becomes a flower seed.
    int16_t spoutElement;
    bool settleDraw;  // the 0.01 chance passes
    M becomes;        // Empty: the pollen vanishes
};

class PollenTest : public ::testing::TestWithParam<PollenCase> {};

TEST_P(PollenTest, SettlesIntoItsSeedOnSoilAndVanishesElsewhere) {
    const PollenCase& c = GetParam();
    TestWorld w(1, 2, PlantAssets());
    w.Put(0, 1, M::Pollen);
    w.At(0, 1).spoutElement = c.spoutElement;
    if (c.ground != M::Empty) w.Put(0, 0, c.ground);
    // The first draw is forced to the side of 0.01 that the case asks for, and the second is held
    // below 0.5 in all cases.
    SimRandom rnd = SeedWhere([&](SimRandom& s) {
        const bool settle = s.NextFloat() < 0.01f;
        return settle == c.settleDraw && s.NextFloat() < 0.5f;
    });

    const Pixel p = RunKernel(w, Kernels::MovePollen, 0, 1, rnd);

    if (c.becomes == M::Empty) {
        // An emptied cell is recognised by hasValue, not by its material id.
        EXPECT_EQ(p.hasValue, 0);
    } else {
        EXPECT_EQ(p.materialId, Id(c.becomes));
    }
}

// The last two cases separate the conditions for settling: one has soil but fails the chance, the
// other passes the chance but has nothing below. Both must leave the pollen as it was. The names
// become test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    SeedKernels, PollenTest,
    ::testing::Values(PollenCase{"OnSandBecomesAFlowerSeed", M::Sand, 0, true, M::FlowerSeed},
                      PollenCase{"OnDirtBecomesItsOwnSeed", M::Dirt, Id(M::WheatSeed), true, M::WheatSeed},
                      PollenCase{"OnStoneVanishes", M::Rock, 0, true, M::Empty},
                      PollenCase{"OnSandWithoutTheChanceStays", M::Sand, 0, false, M::Pollen},
                      PollenCase{"InTheAirStays", M::Empty, 0, true, M::Pollen}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SeedKernels, PollenWithAnUnknownSeedIsLoggedAndBecomesAFlowerSeed) {
    TestWorld w(1, 2, PlantAssets());
    w.Put(0, 1, M::Pollen);
    // An id that matches no seed. The kernel must fall back to a flower seed and put the number in
    // the log, where the capture looks for it.
    w.At(0, 1).spoutElement = 900;
    w.Put(0, 0, M::Sand);
    SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.01f && s.NextFloat() < 0.5f; });
    Engine::Log::Capture log;

    const Pixel p = RunKernel(w, Kernels::MovePollen, 0, 1, rnd);

    EXPECT_EQ(p.materialId, Id(M::FlowerSeed));
    EXPECT_TRUE(log.Contains("900"));
}

// ---- pistils and mushroom gills ----------------------------------------------------------

TEST(SeedKernels, PistilInOpenAirMakesFourPetalsOfOneColourAndThenNothing) {
    TestWorld w(3, 3, PlantAssets());
    w.Put(1, 1, M::Pistil);
    SimRandom rnd{0x1234567u};
    // This copy walks through the draws the kernel should make: hue, lightness, then four petals.
    // Its final state is compared with rnd, so one draw too many or too few fails the test even if
    // the petals look right.
    SimRandom expected = rnd;
    const float hue = expected.NextFloat();
    const float f2 = expected.NextFloat();
    // Lightness runs from 25/360 up to just under 96/360; a draw of 0.5 gives 60.5/360, about
    // 0.17.
    const Color32 colour = PixelFactory::HSLToColor32(hue, 1.0f, (f2 * 71.0f + 25.0f) / 360.0f, 1.0f);
    // The pixels are thrown away; the calls serve to advance the copy by what creating four petals
    // costs.
    for (int i = 0; i < 4; ++i) w.factory.CreatePixel(0, 0, M::Petal, expected);

    RunKernel(w, Kernels::MovePistil, 1, 1, rnd);

    EXPECT_EQ(w.Count(M::Petal), 4);
    for (int2 o : {int2{0, -1}, int2{0, 1}, int2{1, 0}, int2{-1, 0}}) {
        EXPECT_EQ(w.At(1 + o.x, 1 + o.y).materialId, Id(M::Petal));
        EXPECT_EQ(w.At(1 + o.x, 1 + o.y).GetColor(), colour);
    }
    EXPECT_EQ(rnd.state, expected.state);

    // With all four neighbours taken, a second run must create nothing and draw nothing, so the
    // state has to stay exactly the same.
    const SimRandom before = rnd;
    RunKernel(w, Kernels::MovePistil, 1, 1, rnd);
    EXPECT_EQ(w.Count(M::Petal), 4);
    EXPECT_EQ(rnd.state, before.state);
}

TEST(SeedKernels, MushroomGillMakesUpToThreeCapsOfOneColour) {
    TestWorld w(3, 2, PlantAssets());
    w.Put(1, 0, M::MushroomGill);
    // Cap above (0.1), colour, cap; left (0.02), cap; right (0.02), cap.
    SimRandom rnd = SeedWhere([](SimRandom& s) {
        if (!(s.NextFloat() < 0.1f)) return false;
        // The colour is drawn once, between the first passed chance and the first cap. The later
        // caps reuse it, which is why no such draw appears before the second and third chances.
        s.NextInt(200);
        for (int i = 0; i < kCreateDraws; ++i) s.NextState();
        if (!(s.NextFloat() < 0.02f)) return false;
        for (int i = 0; i < kCreateDraws; ++i) s.NextState();
        return s.NextFloat() < 0.02f;
    });
    // One draw, the chance for the upper cap, comes before the colour.
    SimRandom colourDraw = After(rnd, 1);
    // The hue starts at 180 degrees and wraps: k = 50 gives 230, while k = 190 gives 370 % 360 =
    // 10.
    const int k = colourDraw.NextInt(200);
    const Color32 colour =
        PixelFactory::HSLToColor32(static_cast<float>((180 + k) % 360) / 360.0f, 0.54f, 0.52f, 1.0f);

    RunKernel(w, Kernels::MoveMushroomGill, 1, 0, rnd);

    EXPECT_EQ(w.Count(M::MushroomCap), 3);
    for (int2 at : {int2{1, 1}, int2{0, 0}, int2{2, 0}}) {
        EXPECT_EQ(w.At(at.x, at.y).materialId, Id(M::MushroomCap));
        EXPECT_EQ(w.At(at.x, at.y).GetColor(), colour);
    }
}

TEST(SeedKernels, MushroomGillDrawsTheColourAtItsFirstCap) {
    // The cap above misses and the left one passes: the colour is drawn there, after the two
    // chance draws.
    TestWorld w(3, 2, PlantAssets());
    w.Put(1, 0, M::MushroomGill);
    // The chance for the right side is left open, so the checks say nothing about that cell.
    SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() >= 0.1f && s.NextFloat() < 0.02f; });
    SimRandom colourDraw = After(rnd, 2);
    const int k = colourDraw.NextInt(200);
    const Color32 colour =
        PixelFactory::HSLToColor32(static_cast<float>((180 + k) % 360) / 360.0f, 0.54f, 0.52f, 1.0f);

    RunKernel(w, Kernels::MoveMushroomGill, 1, 0, rnd);

    EXPECT_EQ(w.At(1, 1).hasValue, 0);
    ASSERT_EQ(w.At(0, 0).materialId, Id(M::MushroomCap));
    EXPECT_EQ(w.At(0, 0).GetColor(), colour);
}

// ---- kelp ---------------------------------------------------------------------------------

struct RootCase {
    const char* name;
    M ground;  // Empty: the world's floor
    uint8_t groundGrowStep;
    bool roots;
};

class KelpRootTest : public ::testing::TestWithParam<RootCase> {};

TEST_P(KelpRootTest, SeedTakesRootOnGroundThatIsNotLiquidOrFood) {
    const RootCase& c = GetParam();
    TestWorld w(1, 2, PlantAssets());
    // With no ground pixel the kelp stands at y = 0, directly on the world's border; otherwise it
    // sits one cell up, on the ground pixel.
    const int y = c.ground == M::Empty ? 0 : 1;
    w.Put(0, y, M::Kelp);
    if (c.ground != M::Empty) {
        w.Put(0, 0, c.ground);
        w.At(0, 0).growStep = c.groundGrowStep;
    }
    SimRandom rnd{42u};

    const Pixel p = RunKernel(w, Kernels::MoveKelp, 0, y, rnd);

    // Kelp that fails to root still stays where it is, since the cell below is occupied. Rooting
    // shows as growStep going from 0 to 1.
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.growStep, c.roots ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(SeedKernels, KelpRootTest,
                         ::testing::Values(RootCase{"OnTheBorder", M::Empty, 0, true},
                                           RootCase{"OnStone", M::Rock, 0, true},
                                           RootCase{"OnGrownKelp", M::Kelp, 1, true},
                                           RootCase{"OnWater", M::Water, 0, false},
                                           RootCase{"OnAFrog", M::Frog, 0, false},
                                           RootCase{"OnAFish", M::Fish, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One run moves the kelp down a single cell, from 2 to 1, although the column is empty down to 0.
TEST(SeedKernels, KelpOverAGapSinks) {
    TestWorld w(1, 3, PlantAssets());
    w.Put(0, 2, M::Kelp);
    w.At(0, 2).growStep = 1;
    SimRandom rnd{42u};

    const Pixel p = RunKernel(w, Kernels::MoveKelp, 0, 2, rnd);

    EXPECT_EQ(p.y, 1);
}

TEST(SeedKernels, KelpSinksOnlyIntoTheCellJustBelow) {
    // Water just below and a gap under that: the stalk grows into the water, it does not sink.
    TestWorld w(1, 4, PlantAssets());
    w.Put(0, 1, M::Water);
    w.Put(0, 2, M::Kelp);
    w.At(0, 2).growStep = 1;
    // Passes the growth chance, skips the draws spent on the new kelp, then fails the leaf chance
    // so that nothing but the stalk can appear.
    SimRandom rnd = SeedWhere([](SimRandom& s) {
        if (!(s.NextFloat() < 0.01f)) return false;
        for (int i = 0; i < kCreateDraws; ++i) s.NextState();
        return s.NextFloat() >= 0.1f;
    });

    const Pixel p = RunKernel(w, Kernels::MoveKelp, 0, 2, rnd);

    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(w.At(0, 1).materialId, Id(M::Kelp));
    EXPECT_EQ(w.At(0, 0).hasValue, 0);
}

// New stalk cells carry growStep 1 and leaves growStep 2. The leaf appears beside the cell that
// ran the kernel, at (0, 0), not beside the new cell above it. The new stalk averages the water's
// heat with its own start temperature: (30 + 10) / 2 = 20.
TEST(SeedKernels, KelpStalkGrowsIntoTheWaterAboveAndPutsOutALeaf) {
    auto assets = PlantAssets();
    Asset(assets, M::Kelp).startTemperature = 10;
    TestWorld w(3, 3, assets);
    w.Put(1, 0, M::Kelp);
    w.At(1, 0).growStep = 1;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (!(x == 1 && y == 0)) {
                w.Put(x, y, M::Water);
                w.At(x, y).temperature = 30;
            }
    // Grow (0.01), the new kelp, leaf (0.1), left side (< 0.5), the leaf.
    SimRandom rnd = SeedWhere([](SimRandom& s) {
        if (!(s.NextFloat() < 0.01f)) return false;
        for (int i = 0; i < kCreateDraws; ++i) s.NextState();
        return s.NextFloat() < 0.1f && s.NextFloat() < 0.5f;
    });

    RunKernel(w, Kernels::MoveKelp, 1, 0, rnd);

    EXPECT_EQ(w.At(1, 1).materialId, Id(M::Kelp));
    EXPECT_EQ(w.At(1, 1).growStep, 1);
    EXPECT_FLOAT_EQ(w.At(1, 1).temperature, 20.0f);
    EXPECT_EQ(w.At(0, 0).materialId, Id(M::Kelp));
    EXPECT_EQ(w.At(0, 0).growStep, 2);
    EXPECT_EQ(w.At(2, 0).materialId, Id(M::Water));
}

TEST(SeedKernels, KelpPutsOutItsLeafToTheRightOnAnUpperDraw) {
    TestWorld w(3, 3, PlantAssets());
    w.Put(1, 0, M::Kelp);
    w.At(1, 0).growStep = 1;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (!(x == 1 && y == 0)) w.Put(x, y, M::Water);
    // Same draws as for the left leaf except the last, which is now 0.5 or more and selects the
    // right side.
    SimRandom rnd = SeedWhere([](SimRandom& s) {
        if (!(s.NextFloat() < 0.01f)) return false;
        for (int i = 0; i < kCreateDraws; ++i) s.NextState();
        return s.NextFloat() < 0.1f && s.NextFloat() >= 0.5f;
    });

    RunKernel(w, Kernels::MoveKelp, 1, 0, rnd);

    EXPECT_EQ(w.At(2, 0).materialId, Id(M::Kelp));
    EXPECT_EQ(w.At(2, 0).growStep, 2);
    EXPECT_EQ(w.At(0, 0).materialId, Id(M::Water));
}

TEST(SeedKernels, KelpStalkWithoutLiquidAroundStops) {
    TestWorld w(1, 2, PlantAssets());
    w.Put(0, 0, M::Kelp);
    w.At(0, 0).growStep = 1;
    w.Put(0, 1, M::Rock);
    SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.01f; });
    const SimRandom start = rnd;

    RunKernel(w, Kernels::MoveKelp, 0, 0, rnd);

    EXPECT_EQ(w.Count(M::Kelp), 1);
    // Exactly one draw, the growth chance, may be used. A leaf chance rolled after the failed
    // growth would change the state, which the count of kelp cells alone would not reveal.
    EXPECT_EQ(rnd.state, After(start, 1).state);
}

// ---- pumpkins -----------------------------------------------------------------------------

struct RipenCase {
    const char* name;
    uint8_t flipX;
    // Column offset of the fruit's second half: 1 for flipX 0, -1 for flipX 1.
    int d;
};

class PumpkinTest : public ::testing::TestWithParam<RipenCase> {};

TEST_P(PumpkinTest, RipensOnceIntoATwoByTwoFruitWithAStalk) {
    const RipenCase& c = GetParam();
    TestWorld w(5, 4, PlantAssets());
    w.Put(2, 2, M::Pumpkin);
    // Marks the pumpkin as still to ripen. The kernel clears it to 0, and that is what makes the
    // second run below do nothing and draw nothing.
    w.At(2, 2).attributeType = 1;
    w.At(2, 2).flipX = c.flipX;
    SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.01f; });

    const Pixel p = RunKernel(w, Kernels::MovePumpkin, 2, 2, rnd);

    EXPECT_EQ(p.attributeType, 0);
    EXPECT_EQ(w.At(2, 3).materialId, Id(M::Wood));
    // The starting cell is the top of the fruit's own column, with the stalk above it. For d = -1
    // the fruit fills columns 1 and 2 in rows 1 and 2. The count of 4 includes the starting cell.
    EXPECT_EQ(w.At(2, 1).materialId, Id(M::Pumpkin));
    EXPECT_EQ(w.At(2 + c.d, 1).materialId, Id(M::Pumpkin));
    EXPECT_EQ(w.At(2 + c.d, 2).materialId, Id(M::Pumpkin));
    EXPECT_EQ(w.Count(M::Pumpkin), 4);

    const SimRandom before = rnd;
    RunKernel(w, Kernels::MovePumpkin, 2, 2, rnd);
    EXPECT_EQ(w.Count(M::Pumpkin), 4);
    EXPECT_EQ(rnd.state, before.state);
}

INSTANTIATE_TEST_SUITE_P(SeedKernels, PumpkinTest,
                         ::testing::Values(RipenCase{"SpreadsRight", 0, 1}, RipenCase{"SpreadsLeft", 1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SeedKernels, PumpkinSeedOnSandGrowsThroughItsThreeStages) {
    TestWorld w(3, 4, PlantAssets());
    for (int x = 0; x < 3; ++x) w.Put(x, 0, M::Sand);
    w.Put(1, 1, M::PumpkinSeed);
    // Kept as a constant and copied before each of the first two stages, because the kernel
    // advances the generator it is given.
    const SimRandom pass = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.01f; });

    SimRandom rnd = pass;
    Pixel p = RunKernel(w, Kernels::MovePumpkinSeed, 1, 1, rnd);
    EXPECT_EQ(p.growStep, 1);
    // The seed climbs one cell and leaves a vine behind, so the next stages have to be run at (1,
    // 2).
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(w.At(1, 1).materialId, Id(M::Vine));
    EXPECT_EQ(w.At(1, 1).isDead, 1);

    rnd = pass;
    p = RunKernel(w, Kernels::MovePumpkinSeed, 1, 2, rnd);
    EXPECT_EQ(p.growStep, 2);
    EXPECT_EQ(w.At(1, 3).materialId, Id(M::Plant));

    // Stage 2: the first choice is the left side when the draw is below 0.5.
    rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.01f && s.NextFloat() < 0.5f; });
    p = RunKernel(w, Kernels::MovePumpkinSeed, 1, 2, rnd);
    EXPECT_EQ(p.materialId, Id(M::Vine));
    EXPECT_EQ(p.isDead, 1);
    ASSERT_EQ(w.At(0, 2).materialId, Id(M::Pumpkin));
    // The new pumpkin is unripe and flipped away from the vine: placed on the left it has flipX 1,
    // so ripening later spreads it further left.
    EXPECT_EQ(w.At(0, 2).attributeType, 1);
    EXPECT_EQ(w.At(0, 2).flipX, 1);
}

// The draw below 0.5 picks the left side, which rock blocks, so the pumpkin goes right with flipX
// 0. At stage 2 the seed needs no sand below; here it stands on the world's floor.
TEST(SeedKernels, PumpkinSeedTakesTheOtherSideWhenTheFirstIsTaken) {
    TestWorld w(3, 1, PlantAssets());
    w.Put(1, 0, M::PumpkinSeed);
    w.At(1, 0).growStep = 2;
    w.Put(0, 0, M::Rock);
    SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.01f && s.NextFloat() < 0.5f; });

    RunKernel(w, Kernels::MovePumpkinSeed, 1, 0, rnd);

    ASSERT_EQ(w.At(2, 0).materialId, Id(M::Pumpkin));
    EXPECT_EQ(w.At(2, 0).flipX, 0);
    EXPECT_EQ(w.At(1, 0).materialId, Id(M::Vine));
}

TEST(SeedKernels, PumpkinSeedOnStoneStaysAtStageZero) {
    for (M ground : {M::Rock, M::Sand}) {
        TestWorld w(3, 4, PlantAssets());
        for (int x = 0; x < 3; ++x) w.Put(x, 0, ground);
        w.Put(1, 1, M::PumpkinSeed);
        // At one 0.01 chance per step, 1500 steps would give about 15 passes, so a seed still at
        // stage 0 on rock is held back by the ground and not by luck.
        for (int step = 0; step < 1500; ++step) w.Step(static_cast<uint32_t>(step + 1));
        if (ground == M::Rock) {
            EXPECT_EQ(w.At(1, 1).materialId, Id(M::PumpkinSeed));
            EXPECT_EQ(w.At(1, 1).growStep, 0);
            EXPECT_EQ(w.Count(M::Vine), 0);
        } else {
            // The control: on sand the same steps do grow it.
            EXPECT_GT(w.Count(M::Vine), 0);
        }
    }
}

}  // namespace
}  // namespace Tessark::Simulator
