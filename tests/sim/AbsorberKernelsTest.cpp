/*
 * Runs single kernels of the cell simulation, those for soaking materials, cooked meat, nut meat
 * and skin, on tiny worlds with otherwise inert materials. Each test places cells, picks a random
 * seed whose first draws make the wanted chances pass, runs the kernel once on one cell and
 * compares cells, moisture and temperature. Many tests also compare the state of the generator
 * afterwards, because the number of draws is part of the behaviour: one draw more or less would
 * shift all later results from the same seed. The cell below has the smaller y.
 */
#include <gtest/gtest.h>

#include "KernelTestSupport.h"
#include "TestTables.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator {
namespace {

using namespace Testing;

using M = PixelMaterialId;
using Testing::Asset;
using Testing::InertAssets;
using Testing::TestWorld;

// Runs one kernel on the working copy of a cell and writes the copy back, as the step does
// (without the generic physics).
Pixel RunKernel(TestWorld& w, Kernel kernel, int x, int y, SimRandom& rnd) {
    return RunKernelWith(w.Job(), w, kernel, x, y, rnd);
}

// Builds a reaction with the given target, where elem2 is what that partner turns into. Empty, the
// default, means that the partner is used up.
ReactionInfo Soak(M target, M elem2 = M::Empty) {
    ReactionInfo r;
    r.target = target;
    r.elem2 = elem2;
    return r;
}

std::vector<PixelMaterialSO> SoakerAssets() {
    auto assets = InertAssets();
    Asset(assets, M::Water).pixelState = PixelState::Liquid;
    Asset(assets, M::Oil).pixelState = PixelState::Liquid;
    Asset(assets, M::Mercury).pixelState = PixelState::Liquid;
    // Heavy enough for the sponge to refuse it, unlike oil, which also has no reaction with the
    // sponge.
    Asset(assets, M::Mercury).density = 13000;
    for (M soaker : {M::Cloth, M::Rice, M::Sponge}) Asset(assets, soaker).reactions = {Soak(M::Water)};
    return assets;
}

// ---- soaking ------------------------------------------------------------------------------

struct SoakCase {
    const char* name;
    M soaker;
    Kernel kernel;
    // Moisture the soaker already holds before the kernel runs.
    uint16_t moist;
    float temperature;
    bool soaks;   // the water is taken
    int draws;    // draws taken (one soak draw when the soaker may still take some)
};

class SoakTest : public ::testing::TestWithParam<SoakCase> {};

TEST_P(SoakTest, SoaksUpToItsLimitWithItsRate) {
    const SoakCase& c = GetParam();
    TestWorld w(3, 1, SoakerAssets());
    w.Put(1, 0, c.soaker);
    w.Put(2, 0, M::Water);
    w.At(1, 0).moist = c.moist;
    w.At(1, 0).temperature = c.temperature;
    // The first draw of this seed is below 0.01, so the soak chance passes wherever the kernel
    // gets as far as drawing. A case that leaves the water has therefore been stopped by its
    // limit, not by bad luck.
    SimRandom rnd = SeedWhere([](SimRandom& r) { return r.NextFloat() < 0.01f; });
    const SimRandom start = rnd;

    const Pixel p = RunKernel(w, c.kernel, 1, 0, rnd);

    EXPECT_EQ(w.At(2, 0).hasValue == 0, c.soaks);
    EXPECT_EQ(p.moist, c.soaks ? c.moist + 1 : c.moist);
    // A soaker that is full or too warm must give up before drawing, so its generator is still in
    // the starting state.
    EXPECT_EQ(rnd.state, After(start, c.draws).state);
}

// The cases sit on both sides of each limit: cloth soaks at moisture 0 but not at 1, sponge at 99
// but not at 100, and rice at 64 degrees but not at 65.
INSTANTIATE_TEST_SUITE_P(
    Absorbers, SoakTest,
    ::testing::Values(SoakCase{"DryClothSoaks", M::Cloth, Kernels::MoveCloth, 0, 20, true, 1},
                      SoakCase{"ClothAtMoistOneSoaksNothingMore", M::Cloth, Kernels::MoveCloth, 1, 20, false, 0},
                      SoakCase{"CoolRiceSoaks", M::Rice, Kernels::MoveRice, 0, 64, true, 1},
                      SoakCase{"RiceAt65DoesNothing", M::Rice, Kernels::MoveRice, 0, 65, false, 0},
                      SoakCase{"SpongeBelowItsLimitSoaks", M::Sponge, Kernels::MoveSponge, 99, 20, true, 1},
                      SoakCase{"FullSpongeLeavesWaterItReactsWith", M::Sponge, Kernels::MoveSponge, 100, 20, false,
                               0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReactionCase {
    const char* name;
    M elem2;
    uint8_t conditionTempMin;
    bool soaks;
};

class SoakReactionTest : public ::testing::TestWithParam<ReactionCase> {};

// A reaction that turns the water into another material is not a soak and is passed over without a
// draw. A minimum temperature above 0 lifts that rule: the same Steam reaction is refused with 0
// and accepted with 1.
TEST_P(SoakReactionTest, OnlyReactionsThatConsumeOrKeepThePartnerSoak) {
    const ReactionCase& c = GetParam();
    auto assets = SoakerAssets();
    ReactionInfo r = Soak(M::Water, c.elem2);
    r.conditionTempMin = c.conditionTempMin;
    Asset(assets, M::Cloth).reactions = {r};
    TestWorld w(1, 2, assets);
    w.Put(0, 0, M::Cloth);
    w.Put(0, 1, M::Water);
    SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.01f; });
    const SimRandom start = rnd;

    RunKernel(w, Kernels::MoveCloth, 0, 0, rnd);

    EXPECT_EQ(w.At(0, 1).hasValue == 0, c.soaks);
    EXPECT_EQ(rnd.state, After(start, c.soaks ? 1 : 0).state);
}

INSTANTIATE_TEST_SUITE_P(Absorbers, SoakReactionTest,
                         ::testing::Values(ReactionCase{"PartnerErased", M::Empty, 0, true},
                                           ReactionCase{"PartnerUnchanged", M::Water, 0, true},
                                           ReactionCase{"PartnerTurnsIntoSomethingElse", M::Steam, 0, false},
                                           ReactionCase{"MinimumTemperatureReaction", M::Steam, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AbsorberKernels, NeighboursOfOneKindShareMoistureEvenly) {
    TestWorld w(2, 1, SoakerAssets());
    w.Put(0, 0, M::Sponge);
    w.Put(1, 0, M::Sponge);
    w.At(0, 0).moist = 7;
    w.At(1, 0).moist = 2;
    SimRandom rnd{99u};
    const SimRandom start = rnd;

    const Pixel p = RunKernel(w, Kernels::MoveSponge, 0, 0, rnd);

    // The sum of 9 is halved to 4 for each side. The odd unit is lost, so the total falls to 8,
    // and sharing takes no random draw.
    EXPECT_EQ(p.moist, 4);
    EXPECT_EQ(w.At(1, 0).moist, 4);
    EXPECT_EQ(rnd.state, start.state);
}

TEST(AbsorberKernels, HotWetClothLetsOffOneSteamAtATime) {
    TestWorld w(3, 3, SoakerAssets());
    w.Put(1, 1, M::Cloth);
    w.At(1, 1).moist = 1;
    w.At(1, 1).temperature = 150;
    SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.1f; });
    SimRandom expected = rnd;
    expected.NextFloat();
    // Making the same cell with the expected generator advances it by the draws a new steam cell
    // costs, after the one draw for the steam chance.
    w.factory.CreatePixel(1, 0, M::Steam, expected);

    const Pixel p = RunKernel(w, Kernels::MoveCloth, 1, 1, rnd);

    // Down comes first; once dry, the other sides draw nothing.
    EXPECT_EQ(w.At(1, 0).materialId, Id(M::Steam));
    EXPECT_EQ(w.Count(M::Steam), 1);
    // The single unit of moisture was spent on the steam below, which leaves nothing for the
    // remaining sides.
    EXPECT_EQ(p.moist, 0);
    EXPECT_EQ(rnd.state, expected.state);
}

TEST(AbsorberKernels, DrySpongeAbove100GivesOffNoSteam) {
    TestWorld w(3, 3, SoakerAssets());
    w.Put(1, 1, M::Sponge);
    // Well above 100, so it is the missing moisture and not the temperature that holds the steam
    // back. No chance is drawn either.
    w.At(1, 1).temperature = 300;
    SimRandom rnd{1u};
    const SimRandom start = rnd;

    RunKernel(w, Kernels::MoveSponge, 1, 1, rnd);

    EXPECT_EQ(w.Count(M::Steam), 0);
    EXPECT_EQ(rnd.state, start.state);
}

TEST(AbsorberKernels, SpongeTakesInLightLiquidsWithoutCountingThem) {
    TestWorld w(3, 2, SoakerAssets());
    w.Put(1, 0, M::Sponge);
    w.Put(0, 0, M::Oil);      // no reaction, light: taken
    w.Put(2, 0, M::Mercury);  // no reaction, heavy: left
    SimRandom rnd{5u};

    const Pixel p = RunKernel(w, Kernels::MoveSponge, 1, 0, rnd);

    EXPECT_EQ(w.At(0, 0).hasValue, 0);
    EXPECT_EQ(w.At(2, 0).materialId, Id(M::Mercury));
    // Oil disappears into the sponge without adding moisture, so it does not use up any of the
    // limit of 100 for water.
    EXPECT_EQ(p.moist, 0);
}

TEST(AbsorberKernels, DustClogsASpongeWhichThenIgnoresWater) {
    TestWorld w(3, 2, SoakerAssets());
    w.Put(1, 1, M::Sponge);
    w.Put(1, 0, M::Dust);
    w.Put(2, 1, M::Oil);
    SimRandom rnd{5u};

    Pixel p = RunKernel(w, Kernels::MoveSponge, 1, 1, rnd);
    // Dust (down) ends the loop before the oil on the right is reached.
    EXPECT_EQ(p.attributeType, 1);
    EXPECT_EQ(w.At(1, 0).hasValue, 0);
    EXPECT_EQ(w.At(2, 1).materialId, Id(M::Oil));

    w.Put(0, 1, M::Water);
    // With this seed a soak would pass, so the untouched water and generator show that a clogged
    // sponge stops before any chance is drawn.
    const SimRandom before = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.01f; });
    rnd = before;
    p = RunKernel(w, Kernels::MoveSponge, 1, 1, rnd);
    EXPECT_EQ(w.At(0, 1).materialId, Id(M::Water));
    EXPECT_EQ(w.At(2, 1).materialId, Id(M::Oil));
    EXPECT_EQ(p.moist, 0);
    EXPECT_EQ(rnd.state, before.state);
}

// ---- food and tissue ----------------------------------------------------------------------

TEST(AbsorberKernels, HotCookedMeatRendersIntoGreaseOnlyOverAGap) {
    auto assets = InertAssets();
    Asset(assets, M::Grease).startTemperature = 40;
    // The first draw is below 0.0025, low enough for the dripping chance to pass in each of the
    // three blocks, so only the heat and the cell below decide.
    const SimRandom drip = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.0025f; });

    {
        TestWorld w(1, 2, assets);
        w.Put(0, 1, M::CookedMeat);
        w.At(0, 1).temperature = 200;
        SimRandom rnd = drip;
        const Pixel p = RunKernel(w, Kernels::MoveCookedMeat, 0, 1, rnd);
        EXPECT_EQ(p.materialId, Id(M::Grease));
        // Halfway between the meat's 200 and the start temperature of grease, 40: (200 + 40) / 2 =
        // 120.
        EXPECT_FLOAT_EQ(p.temperature, 120.0f);
    }
    {
        TestWorld w(1, 2, assets);
        w.Put(0, 1, M::CookedMeat);
        w.Put(0, 0, M::Rock);
        w.At(0, 1).temperature = 200;
        SimRandom rnd = drip;
        const Pixel p = RunKernel(w, Kernels::MoveCookedMeat, 0, 1, rnd);
        EXPECT_EQ(p.materialId, Id(M::CookedMeat));
        // The chance is drawn before the cell below is looked at, so blocked meat still uses up
        // one draw.
        EXPECT_EQ(rnd.state, After(drip, 1).state);
    }
    {
        TestWorld w(1, 2, assets);
        w.Put(0, 1, M::CookedMeat);
        w.At(0, 1).temperature = 150;
        SimRandom rnd = drip;
        const Pixel p = RunKernel(w, Kernels::MoveCookedMeat, 0, 1, rnd);
        EXPECT_EQ(p.materialId, Id(M::CookedMeat));
        // At 150 the meat is not hot enough, and no draw is taken.
        EXPECT_EQ(rnd.state, drip.state);
    }
}

struct NutCase {
    const char* name;
    M cover;
    bool sprouts;
};

class NutMeatTest : public ::testing::TestWithParam<NutCase> {};

// The same cover lies above and on both sides of the nut meat. Sprouting moves the meat up one
// cell, leaves fiber where it was and turns one side cell into a nut.
TEST_P(NutMeatTest, SproutsOnlyUnderSoil) {
    const NutCase& c = GetParam();
    TestWorld w(3, 3, InertAssets());
    w.Put(1, 0, M::NutMeat);
    w.Put(1, 1, c.cover);
    w.Put(0, 0, c.cover);
    w.Put(2, 0, c.cover);
    // Resting on the floor the powder step takes its one coin flip; then the sprout chance.
    SimRandom rnd = SeedWhere([](SimRandom& s) {
        // The first draw is free because it belongs to the powder step. The second must pass the
        // sprout chance, and the third picks the side, where a value below 0.5 means left.
        s.NextFloat();
        return s.NextFloat() < 0.005f && s.NextFloat() < 0.5f;
    });

    const Pixel p = RunKernel(w, Kernels::MoveNutMeat, 1, 0, rnd);

    if (c.sprouts) {
        EXPECT_EQ(p.materialId, Id(M::NutMeat));
        // The kernel returns the meat at its new place, so the copy is written back one cell
        // higher and not over the fiber.
        EXPECT_EQ(p.y, 1);
        EXPECT_EQ(w.At(1, 1).materialId, Id(M::NutMeat));
        EXPECT_EQ(w.At(1, 0).materialId, Id(M::Fiber));
        EXPECT_EQ(w.At(0, 0).materialId, Id(M::Nut));  // the left side, drawn below 0.5
        EXPECT_EQ(w.At(2, 0).materialId, Id(c.cover));
    } else {
        EXPECT_EQ(p.y, 0);
        EXPECT_EQ(w.At(1, 1).materialId, Id(c.cover));
        EXPECT_EQ(w.Count(M::Nut), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(AbsorberKernels, NutMeatTest,
                         ::testing::Values(NutCase{"UnderSand", M::Sand, true}, NutCase{"UnderDirt", M::Dirt, true},
                                           NutCase{"UnderStone", M::Rock, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SkinCase {
    const char* name;
    float temperature;
    bool boxedIn;
    // Checked in the cell below the skin, the first place a new cell goes when all sides are free.
    M grows;            // what appears below, Empty for nothing
    float temperatureAfter;
    int draws;
};

class SkinTest : public ::testing::TestWithParam<SkinCase> {};

// Growth comes before warming, and warming looks at the changed temperature. At 45 the sweat takes
// off 20, and the resulting 25 is below 36, so one degree is added: 26. At 5 the hair adds 20,
// which again gives 25 and then 26.
TEST_P(SkinTest, SweatsWhenHotGrowsHairWhenColdAndWarmsTowards36) {
    const SkinCase& c = GetParam();
    TestWorld w(3, 3, InertAssets());
    w.Put(1, 1, M::Skin);
    w.At(1, 1).temperature = c.temperature;
    if (c.boxedIn)
        for (int2 o : {int2{0, -1}, int2{0, 1}, int2{1, 0}, int2{-1, 0}}) w.Put(1 + o.x, 1 + o.y, M::Rock);
    // The sweat or hair chance (0.005) passes, and so does the warming chance (0.1) whether it
    // comes first or after the four draws of a new cell.
    SimRandom rnd = SeedWhere([](SimRandom& s) {
        // At 20 the warming chance is the first draw instead of the sixth. A value below 0.005 is
        // also below 0.1, so the one seed serves all cases.
        if (!(s.NextFloat() < 0.005f)) return false;
        for (int i = 0; i < 4; ++i) s.NextState();
        return s.NextFloat() < 0.1f;
    });
    // In the boxed-in case the sweat chance is drawn and passes, but no free side is found. The
    // skin then keeps its 45 degrees, and being above 36 it takes no warming draw, which leaves
    // one draw in all.
    SimRandom expected = rnd;
    for (int i = 0; i < c.draws; ++i) expected.NextState();

    const Pixel p = RunKernel(w, Kernels::MoveSkin, 1, 1, rnd);

    if (c.grows == M::Empty) {
        EXPECT_EQ(w.Count(M::SaltWater) + w.Count(M::Hair), 0);
    } else {
        EXPECT_EQ(w.At(1, 0).materialId, Id(c.grows));
    }
    EXPECT_FLOAT_EQ(p.temperature, c.temperatureAfter);
    EXPECT_EQ(rnd.state, expected.state);
}

// A created cell takes four draws (palette pick and three jitter draws).
INSTANTIATE_TEST_SUITE_P(
    AbsorberKernels, SkinTest,
    ::testing::Values(SkinCase{"At20ItWarmsByOne", 20, false, M::Empty, 21, 1},
                      SkinCase{"At36NothingHappens", 36, false, M::Empty, 36, 0},
                      SkinCase{"At45ItSweatsSaltWaterCoolsBy20ThenWarms", 45, false, M::SaltWater, 26, 1 + 4 + 1},
                      SkinCase{"At5ItGrowsHairAndWarmsBy20ThenBy1", 5, false, M::Hair, 26, 1 + 4 + 1},
                      SkinCase{"BoxedInAt45NothingGrows", 45, true, M::Empty, 45, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tessark::Simulator
