/*
 * Runs single physics steps of the simulation on tiny grids and compares the outcome with values
 * worked out by hand. Each test adjusts a material table, builds a TestWorld from it, places cells
 * and then calls a job obtained from that world. Cell steps take a Pixel copied out of the grid,
 * so a change may show in the caller's record, in the grid or in both, and the tests check
 * whichever side matters. The generator w.rnd is shared by setup and steps, and comparing its
 * state before and after shows whether random numbers were drawn. Where an outcome depends on
 * chance, the step is repeated in a loop with an upper limit, so a failure ends in an assertion
 * and not in a hang.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestTables.h"
#include "engine/Log.h"
#include "sim/kernels/KernelHelpers.h"

namespace Tessark::Simulator {
namespace {

using M = PixelMaterialId;
using Testing::Asset;
using Testing::InertAssets;
using Testing::TestWorld;

// ---- phase change -------------------------------------------------------------------------

struct ThresholdCase {
    const char* name;
    std::vector<M> hot;
    float upper;
    std::vector<M> cold;
    float below;
    float temperature;
    int expected;  // material afterwards, -1 when unchanged, kHotPick for the drawn hot entry
    bool hotDraw;
};

// Marks a case whose result is known only after the draw is replayed. It has to be positive, to
// reach the branch for a changed cell, and must not equal a real material id used as an
// expectation.
constexpr int kHotPick = 1000;

class ThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

// Replays the expected draws on a copy of the generator, then demands that the real call ends in
// the same state. A superfluous or missing draw therefore fails even when the resulting material
// is right.
TEST_P(ThresholdTest, ChangesOnlyPastTheThresholdAndDrawsOnlyForLongLists) {
    const ThresholdCase& c = GetParam();
    auto assets = InertAssets();
    Asset(assets, M::Water).hotMaterials = c.hot;
    Asset(assets, M::Water).upperAggregateTemperature = c.upper;
    Asset(assets, M::Water).coldMaterials = c.cold;
    Asset(assets, M::Water).belowAggregateTemperature = c.below;
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Water);
    // A copy: the temperature set next exists only in this record, while the grid cell keeps its
    // start temperature.
    Pixel cell = w.At(1, 1);
    cell.temperature = c.temperature;
    auto job = w.Job();

    // Must be copied after Put and before the call under test, so that both generators start from
    // the same state.
    SimRandom expectedRnd = w.rnd;
    int expectedId = c.expected;
    // Kept apart from the expected material because a draw can happen and its result still be
    // discarded, as in the case that crosses both thresholds. The generator has to advance either
    // way.
    if (c.hotDraw) {
        const int pick = static_cast<int>(c.hot[static_cast<size_t>(expectedRnd.NextInt(static_cast<int>(c.hot.size())))]);
        if (c.expected == kHotPick) expectedId = pick;
    }
    // Creating the replacement may draw as well, so the same creation is run on the copied
    // generator. Unchanged cells (-1) and cells turned Empty (0) are expected to need no creation.
    if (c.expected > 0) w.factory.CreatePixel(1, 1, expectedId, expectedRnd);

    const bool changed = job.CheckAggregateState(cell, w.rnd);
    EXPECT_EQ(changed, c.expected >= 0);
    EXPECT_EQ(w.rnd.state, expectedRnd.state);
    if (c.expected < 0) {
        EXPECT_EQ(cell.materialId, Id(M::Water));
        // The grid still shows the start temperature, which proves that a check without a change
        // does not write the caller's record back.
        EXPECT_EQ(w.At(1, 1).temperature, Asset(assets, M::Water).startTemperature);
    } else if (c.expected == 0) {
        EXPECT_EQ(cell.hasValue, 0);
        EXPECT_EQ(w.At(1, 1).hasValue, 0);
    } else {
        EXPECT_EQ(cell.materialId, expectedId);
        // The new material inherits the temperature of the old cell and does not start at its own.
        EXPECT_EQ(cell.temperature, c.temperature);
        EXPECT_EQ(w.At(1, 1).materialId, expectedId);
    }
}

// Both thresholds are strict: 100 against an upper limit of 100 does nothing, 100.5 changes. In
// the case crossing both, 50 is above 10 and below 100, so the hot list of two is drawn from first
// and the cold result then wins.
INSTANTIATE_TEST_SUITE_P(
    Phase, ThresholdTest,
    ::testing::Values(
        ThresholdCase{"AtUpperThresholdNothingChanges", {M::Steam}, 100, {}, 0, 100, -1, false},
        ThresholdCase{"AboveUpperOneEntryTakesNoDraw", {M::Steam}, 100, {}, 0, 100.5f, Id(M::Steam), false},
        ThresholdCase{"AboveUpperTwoEntriesDrawOnce", {M::Steam, M::Smoke}, 100, {}, 0, 150, kHotPick, true},
        ThresholdCase{"AtLowerThresholdNothingChanges", {}, 0, {M::Ice}, 0, 0, -1, false},
        ThresholdCase{"BelowLowerFreezes", {}, 0, {M::Ice}, 0, -0.5f, Id(M::Ice), false},
        ThresholdCase{"CrossingBothTakesTheColdResult", {M::Steam, M::Smoke}, 10, {M::Ice}, 100, 50, Id(M::Ice), true},
        ThresholdCase{"ResultEmptyErasesTheCell", {M::Empty}, 10, {}, 0, 20, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- heat ---------------------------------------------------------------------------------

TEST(HeatTest, AveragesWithTheCellBelowThenTheCellToTheRight) {
    auto assets = InertAssets();
    TestWorld w(3, 3, assets);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) w.Put(x, y, M::Rock);
    w.At(1, 1).temperature = 100;
    w.At(1, 0).temperature = 0;   // below
    w.At(2, 1).temperature = 10;  // right
    Pixel cell = w.At(1, 1);
    auto job = w.Job();
    job.DoHeatTransmit(cell, w.rnd);
    EXPECT_FLOAT_EQ(w.At(1, 0).temperature, 50);
    EXPECT_FLOAT_EQ(w.At(2, 1).temperature, 30);
    EXPECT_FLOAT_EQ(cell.temperature, 30);
    // The left and upper neighbours stay untouched, because a cell exchanges heat in two
    // directions only.
    EXPECT_FLOAT_EQ(w.At(0, 1).temperature, 0);
    EXPECT_FLOAT_EQ(w.At(1, 2).temperature, 0);
}

TEST(HeatTest, GravityTurnsTheTwoNeighboursAndConcealedCellsKeepTheirHeat) {
    auto assets = InertAssets();
    Asset(assets, M::Wall).isHeatConceal = true;
    TestWorld w(3, 3, assets);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) w.Put(x, y, M::Rock);
    w.Put(1, 0, M::Wall);
    // The left cell is averaged first, (80 + 0) / 2 = 40. The wall is then skipped, so 40 stands;
    // averaging with it as well would leave 20.
    w.At(1, 1).temperature = 80;
    // Gravity to the left: "down" is the left cell, "right" is the grid cell below.
    auto job = w.Job(7, 1, 2);
    Pixel cell = w.At(1, 1);
    job.DoHeatTransmit(cell, w.rnd);
    EXPECT_FLOAT_EQ(w.At(0, 1).temperature, 40);
    EXPECT_FLOAT_EQ(w.At(1, 0).temperature, 0);  // concealed
    EXPECT_FLOAT_EQ(cell.temperature, 40);
    // This is the right-hand cell under ordinary gravity. Its unchanged 0 shows that the turned
    // directions replace the usual ones and are not added to them.
    EXPECT_FLOAT_EQ(w.At(2, 1).temperature, 0);
}

// ---- burning ------------------------------------------------------------------------------

std::vector<PixelMaterialSO> BurnAssets() {
    auto assets = InertAssets();
    auto& wood = Asset(assets, M::Wood);
    wood.isFlammable = true;
    wood.flameSensitivity = 1;
    wood.maxBurnTime = 5;
    wood.burnResults = {M::Charcoal};
    Asset(assets, M::Water).canExtinguishFire = true;
    Asset(assets, M::Fire).isNatureBurn = true;
    Asset(assets, M::Fire).isFlammable = true;
    return assets;
}

TEST(BurningTest, FireNextToAnExtinguisherGoesOutBeforeTheBurnOutTest) {
    auto assets = BurnAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Wood);
    w.Put(2, 1, M::Water);
    Pixel cell = w.At(1, 1);
    cell.isBurning = 1;
    // Far beyond the maxBurnTime of 5, so a burn-out test run first could turn the wood into
    // charcoal. Wood surviving shows that extinguishing comes first and ends the step.
    cell.burnLifetime = 1000;
    auto job = w.Job();
    job.DoBurning(cell, w.rnd);
    EXPECT_EQ(cell.isBurning, 0);
    EXPECT_EQ(cell.burnLifetime, 0);
    EXPECT_EQ(cell.materialId, Id(M::Wood));
}

TEST(BurningTest, NaturallyBurningMaterialIgnoresWater) {
    auto assets = BurnAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Fire);
    w.Put(2, 1, M::Water);
    Pixel cell = w.At(1, 1);
    // Put already delivers Fire in the burning state. Without this precondition the later check
    // could not tell a fire that kept burning from one lit by the step.
    ASSERT_EQ(cell.isBurning, 1);
    auto job = w.Job();
    job.DoBurning(cell, w.rnd);
    EXPECT_EQ(cell.isBurning, 1);
    EXPECT_EQ(cell.burnLifetime, 1);
}

TEST(BurningTest, SetsAFlammableNeighbourBurningWithItsSensitivity) {
    auto assets = BurnAssets();
    Asset(assets, M::Tinder).isFlammable = true;  // sensitivity 0: never catches
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Wood);
    w.Put(1, 0, M::Wood);
    w.Put(0, 1, M::Tinder);
    Pixel cell = w.At(1, 1);
    // Set on the copy only; the grid cell at the centre is still unlit, and the step works from
    // the record it is handed.
    cell.isBurning = 1;
    auto job = w.Job();
    job.DoBurning(cell, w.rnd);
    EXPECT_EQ(w.At(1, 0).isBurning, 1);
    EXPECT_EQ(w.At(0, 1).isBurning, 0);
    // One burning step warms the cell by one degree, a rate the burn-out test below relies on.
    EXPECT_FLOAT_EQ(cell.temperature, 1);
}

struct BurnOutCase {
    const char* name;
    std::vector<M> results;
    M expected;
};

class BurnOutTest : public ::testing::TestWithParam<BurnOutCase> {};

// Burns a cell until it turns into its result, then checks which material came out, how early that
// was possible and what temperature it got.
TEST_P(BurnOutTest, BurntOutCellTakesItsBurnResult) {
    auto assets = BurnAssets();
    Asset(assets, M::Wood).burnResults = GetParam().results;
    // A start temperature other than 0 makes its share in the final average visible.
    Asset(assets, GetParam().expected).startTemperature = 20;
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Wood);
    w.Put(1, 2, M::Rock);  // no fire above
    Pixel cell = w.At(1, 1);
    cell.isBurning = 1;
    cell.temperature = 100;
    auto job = w.Job();
    int steps = 0;
    // Burning out is a matter of chance once the time is reached, so the number of steps is
    // counted and not assumed.
    while (cell.materialId == Id(M::Wood) && steps < 1000) {
        job.DoBurning(cell, w.rnd);
        ++steps;
    }
    ASSERT_EQ(cell.materialId, Id(GetParam().expected));
    EXPECT_GT(steps, 5);  // not before maxBurnTime
    EXPECT_EQ(w.At(1, 1).materialId, Id(GetParam().expected));
    // The cell gains one degree per step, and the result takes the mean of that and its own start
    // temperature. With 7 steps this is (100 + 7 + 20) / 2 = 63.5.
    EXPECT_FLOAT_EQ(cell.temperature, (100.0f + static_cast<float>(steps) + 20.0f) * 0.5f);
}

// An emptied cell must not keep heat or a burning flag from the wood that was there, so the
// leftover fields are checked along with hasValue.
TEST(BurningTest, BurningOutIntoEmptyLeavesATrulyEmptyCell) {
    auto assets = BurnAssets();
    Asset(assets, M::Wood).burnResults = {M::Empty};
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Wood);
    w.Put(1, 2, M::Rock);
    Pixel cell = w.At(1, 1);
    cell.isBurning = 1;
    auto job = w.Job();
    // The loop tests hasValue because the cell ends without any material.
    for (int steps = 0; steps < 1000 && cell.hasValue != 0; ++steps) job.DoBurning(cell, w.rnd);
    EXPECT_EQ(cell.hasValue, 0);
    EXPECT_EQ(w.At(1, 1).hasValue, 0);
    EXPECT_EQ(w.At(1, 1).temperature, 0);
    EXPECT_EQ(w.At(1, 1).isBurning, 0);
}

// Covers two ways to write Empty: changing an occupied cell, and creating with an explicit
// temperature. In both the heat, 300 and 500, must vanish instead of staying in a cell that has no
// value.
TEST(ChangeTest, ChangingIntoEmptyLeavesATrulyEmptyCell) {
    auto assets = InertAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Sand);
    w.At(1, 1).temperature = 300;
    Pixel cell = w.At(1, 1);
    auto job = w.Job();
    job.ChangePixel(cell, Id(M::Empty), true, w.rnd);
    EXPECT_EQ(cell.hasValue, 0);
    EXPECT_EQ(w.At(1, 1).hasValue, 0);
    EXPECT_EQ(w.At(1, 1).temperature, 0);
    Kernels::CreateAtWithTemperature(job, 0, 0, Id(M::Empty), 500, w.rnd);
    EXPECT_EQ(w.At(0, 0).hasValue, 0);
    EXPECT_EQ(w.At(0, 0).temperature, 0);
}

// An empty result list falls back to Fire, while a list with one entry yields that entry.
INSTANTIATE_TEST_SUITE_P(Burning, BurnOutTest,
                         ::testing::Values(BurnOutCase{"EmptyListGivesFire", {}, M::Fire},
                                           BurnOutCase{"OneEntryList", {M::Ash}, M::Ash}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BurningTest, BurningCellLightsTheEmptyCellAbove) {
    auto assets = BurnAssets();
    // Keeps the wood from burning out within the 200 steps, since its own burn result could
    // otherwise disturb the count of fires.
    Asset(assets, M::Wood).maxBurnTime = 100000;
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Wood);
    Pixel cell = w.At(1, 1);
    cell.isBurning = 1;
    auto job = w.Job();
    for (int i = 0; i < 200 && w.At(1, 2).hasValue == 0; ++i) job.DoBurning(cell, w.rnd);
    EXPECT_EQ(w.At(1, 2).materialId, Id(M::Fire));
    // The other empty neighbours must stay empty: fire spreads into free space upwards only.
    EXPECT_EQ(w.Count(M::Fire), 1);
}

// ---- electricity --------------------------------------------------------------------------

class CooldownTest : public ::testing::TestWithParam<std::pair<float, float>> {};

TEST_P(CooldownTest, SpentChargeWaitsRoundedStepsHalvesToEven) {
    auto assets = InertAssets();
    Asset(assets, M::Iron).electricConductivity = GetParam().first;
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Iron);
    Pixel cell = w.At(1, 1);
    // Exactly the amount one step uses up, so a single call spends the charge and starts the
    // cooldown.
    cell.electricCharge = 0.25f;
    auto job = w.Job();
    job.DoElectric(cell, w.rnd);
    EXPECT_FLOAT_EQ(cell.electricCharge, 0);
    EXPECT_FLOAT_EQ(cell.electricChargeCooldown, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Electric, CooldownTest,
                         ::testing::Values(std::pair{1.0f, 4.0f}, std::pair{0.0f, 8.0f}, std::pair{0.875f, 4.0f},
                                           std::pair{0.625f, 6.0f}));

TEST(ElectricTest, ChargeLastsFourStepsThenTheCooldownRunsDown) {
    auto assets = InertAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Iron);
    Pixel cell = w.At(1, 1);
    cell.electricCharge = 1.0f;
    auto job = w.Job();
    // Three steps take 1.0 down to 0.25, and the fourth reaches 0 and sets the cooldown. The
    // cooldown is not reduced in that same step; it first falls, from 8 to 7, in the fifth.
    for (int i = 0; i < 3; ++i) job.DoElectric(cell, w.rnd);
    EXPECT_GT(cell.electricCharge, 0);
    job.DoElectric(cell, w.rnd);
    EXPECT_LE(cell.electricCharge, 0);
    EXPECT_FLOAT_EQ(cell.electricChargeCooldown, 8);
    job.DoElectric(cell, w.rnd);
    EXPECT_FLOAT_EQ(cell.electricChargeCooldown, 7);
}

TEST(ElectricTest, ChargesAReadyConductorAndHeatsOneThatIsCoolingDown) {
    auto assets = InertAssets();
    Asset(assets, M::Wire).electricConductivity = 1;
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Wire);
    w.Put(2, 1, M::Wire);
    w.Put(0, 1, M::Wire);
    w.Put(1, 0, M::Rock);  // not a conductor: neither charged nor heated
    w.At(0, 1).electricChargeCooldown = 2;
    Pixel cell = w.At(1, 1);
    cell.electricCharge = 1.0f;
    // Copied before the step so that the expected number of draws can be replayed on it
    // afterwards.
    SimRandom before = w.rnd;
    auto job = w.Job();
    job.DoElectric(cell, w.rnd);
    EXPECT_FLOAT_EQ(w.At(2, 1).electricCharge, 1.0f);
    EXPECT_FLOAT_EQ(w.At(0, 1).electricCharge, 0.0f);
    EXPECT_FLOAT_EQ(w.At(0, 1).temperature, 0.25f);
    EXPECT_FLOAT_EQ(w.At(1, 0).temperature, 0.0f);
    EXPECT_FLOAT_EQ(cell.electricCharge, 0.75f);
    // The cooling wire costs a draw too, although it ends up heated and not charged.
    before.NextFloat();
    before.NextFloat();
    EXPECT_EQ(w.rnd.state, before.state);  // one draw per conductor, none for the rock
}

// ---- spouts -------------------------------------------------------------------------------

TEST(SpoutTest, EmitsGasUpwardsAndEverythingElseDownwards) {
    auto assets = InertAssets();
    Asset(assets, M::Steam).pixelState = PixelState::Gas;
    for (auto [element, up] : {std::pair{M::Steam, true}, std::pair{M::Water, false}}) {
        // A fresh world for each element, so nothing emitted in the first round can satisfy the
        // checks of the second.
        TestWorld w(3, 3, assets);
        w.Put(1, 1, M::Spout);
        Pixel cell = w.At(1, 1);
        cell.spoutElement = static_cast<int16_t>(element);
        auto job = w.Job();
        // Emission is random, so the spout is stepped until its element appears, at most 100
        // times.
        for (int i = 0; i < 100 && w.Count(element) == 0; ++i) job.DoSpout(cell, w.rnd);
        EXPECT_EQ(w.At(1, up ? 2 : 0).materialId, Id(element));
        EXPECT_EQ(w.At(1, up ? 0 : 2).hasValue, 0);
        // The emitted cell has to arrive with requireSimulation at 0.
        EXPECT_EQ(w.At(1, up ? 2 : 0).requireSimulation, 0);
    }
}

TEST(SpoutTest, ElementOutsideTheTableEmitsNothingAndIsLogged) {
    auto assets = InertAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Spout);
    Pixel cell = w.At(1, 1);
    cell.spoutElement = 1000;
    auto job = w.Job();
    // Has to be alive before the spout runs, so that the message naming the bad element is
    // captured.
    Engine::Log::Capture capture;
    const uint32_t before = w.rnd.state;
    for (int i = 0; i < 50; ++i) job.DoSpout(cell, w.rnd);
    // The element is rejected before any random number is taken, so a bad spout does not shift the
    // random sequence for other cells.
    EXPECT_EQ(w.rnd.state, before);
    EXPECT_EQ(w.At(1, 0).hasValue, 0);
    EXPECT_EQ(w.At(1, 2).hasValue, 0);
    EXPECT_TRUE(capture.Contains("1000"));
}

// ---- explosions ---------------------------------------------------------------------------

TestWorld FilledWorld(const std::vector<PixelMaterialSO>& assets, int size, M id) {
    TestWorld w(size, size, assets);
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) w.Put(x, y, id);
    return w;
}

// The second argument of Job selects the pass: 1 for a band, 0 for the whole grid. A range of 20
// is refused in a band without a draw, a changed cell or a sound, so the same explosion can then
// be run on the untouched world.
TEST(ExplosionTest, WideExplosionIsRefusedInBandsAndRunsInTheWholeGridPass) {
    auto assets = InertAssets();
    TestWorld w = FilledWorld(assets, 21, M::Sand);
    // The span passed below does not own its ids, so this vector has to outlive both calls.
    const std::vector<int> fire{Id(M::Fire)};
    auto band = w.Job(7, 1);
    const uint32_t before = w.rnd.state;
    band.DoExplosion(10, 10, 20, std::span<const int>(fire), w.rnd, true, 0);
    EXPECT_EQ(w.rnd.state, before);
    EXPECT_EQ(w.Count(M::Sand), 21 * 21);
    EXPECT_EQ(w.sounds[0].hasExplosion, 0);

    auto whole = w.Job(7, 0);
    whole.DoExplosion(10, 10, 20, std::span<const int>(fire), w.rnd, true, 0);
    EXPECT_GT(w.Count(M::Fire), 0);
    EXPECT_EQ(w.sounds[0].hasExplosion, 1);
}

// Immune means not even warmed, hence the temperature check over all cells. The explosion is
// silent at range 5 although the call asks for sound.
TEST(ExplosionTest, FortificationOneIsImmuneAndSmallExplosionsAreSilent) {
    auto assets = InertAssets();
    Asset(assets, M::Wall).fortification = 1;
    TestWorld w = FilledWorld(assets, 11, M::Wall);
    auto job = w.Job(7, 1);
    job.DoExplosion(5, 5, 5, std::span<const int>(), w.rnd, true, 0);
    EXPECT_EQ(w.Count(M::Wall), 11 * 11);
    for (const Pixel& c : w.cells) EXPECT_EQ(c.temperature, 0);
    EXPECT_EQ(w.sounds[0].hasExplosion, 0);
}

TEST(ExplosionTest, ExplosionsFromRangeSixAreHeard) {
    // Pins the limit from both sides: 5 is unheard, 6 is heard. The second world repeats each
    // range with sound switched off, which must silence even range 6.
    for (const auto& [range, heard] : {std::pair{5, 0}, std::pair{6, 1}}) {
        auto assets = InertAssets();
        TestWorld w(15, 15, assets);
        w.Job(7, 1).DoExplosion(7, 7, range, std::span<const int>(), w.rnd, true, 0);
        EXPECT_EQ(w.sounds[0].hasExplosion, heard) << range;
        TestWorld silent(15, 15, assets);
        silent.Job(7, 1).DoExplosion(7, 7, range, std::span<const int>(), silent.rnd, false, 0);
        EXPECT_EQ(silent.sounds[0].hasExplosion, 0) << range;
    }
}

TEST(ExplosionTest, RangeZeroHasNoPower) {
    auto assets = InertAssets();
    TestWorld w = FilledWorld(assets, 3, M::Sand);
    auto job = w.Job(7, 1);
    job.DoExplosion(1, 1, 0, std::span<const int>(), w.rnd, true, 0);
    EXPECT_EQ(w.Count(M::Sand), 9);
    // At the centre both distance and range are 0, so a power computed from their quotient would
    // be NaN and would spread into the temperature.
    EXPECT_FALSE(std::isnan(w.At(1, 1).temperature));
    EXPECT_EQ(w.At(1, 1).temperature, 0);
}

TEST(ExplosionTest, EmptyCellsNearTheCentreTakeTheByProduct) {
    auto assets = InertAssets();
    TestWorld w(15, 15, assets);
    auto job = w.Job(7, 1);
    const std::vector<int> gas{Id(M::Steam)};
    job.DoExplosion(7, 7, 7, std::span<const int>(gas), w.rnd, true, 0);
    EXPECT_EQ(w.At(7, 7).materialId, Id(M::Steam));
    EXPECT_GT(w.Count(M::Steam), 0);
    // The corner lies about 9.9 cells from the centre, outside the range of 7.
    EXPECT_EQ(w.At(0, 0).hasValue, 0);  // beyond the range: power 0
    EXPECT_EQ(w.sounds[0].hasExplosion, 1);
}

// Compares the two overloads on identical fields. The span form breaks glass into shards and
// reaches the row at 7 + 7 = 14; the SmallIdList form does neither, though it does reach row 7 - 7
// = 0.
TEST(ExplosionTest, OnlyTheActionFormBreaksAndVisitsTheTopRow) {
    auto assets = InertAssets();
    Asset(assets, M::Glass).breakIntoElements = {M::GlassShard};
    // Above zero degrees the glass melts when a phase check reaches it.
    Asset(assets, M::Glass).hotMaterials = {M::MoltenGlass};
    // Glass at 0 degrees is already above -1, so it melts as soon as a phase check visits it, even
    // without added heat. Molten glass thus marks the edge cells that were visited.
    Asset(assets, M::Glass).upperAggregateTemperature = -1;
    const std::vector<int> ash{Id(M::Ash)};

    TestWorld growable = FilledWorld(assets, 15, M::Glass);
    growable.Job(7, 1).DoExplosion(7, 7, 7, std::span<const int>(ash), growable.rnd, false, 0);
    EXPECT_GT(growable.Count(M::GlassShard), 0);
    EXPECT_EQ(growable.At(7, 14).materialId, Id(M::MoltenGlass));

    TestWorld fixed = FilledWorld(assets, 15, M::Glass);
    fixed.Job(7, 1).DoExplosion(7, 7, 7, SmallIdList{Id(M::Ash)}, fixed.rnd, false, 0);
    EXPECT_EQ(fixed.Count(M::GlassShard), 0);
    EXPECT_GT(fixed.Count(M::Ash), 0);
    EXPECT_EQ(fixed.At(7, 14).materialId, Id(M::Glass));
    EXPECT_EQ(fixed.At(7, 0).materialId, Id(M::MoltenGlass));
}

TEST(ExplosionTest, FieldThatBreaksIntoNothingIsCleared) {
    auto assets = InertAssets();
    Asset(assets, M::Rock).breakIntoElements = {M::Empty};
    TestWorld w = FilledWorld(assets, 21, M::Rock);
    const std::vector<int> smoke{Id(M::Smoke)};
    w.Job(7, 0).DoExplosion(10, 10, 10, std::span<const int>(smoke), w.rnd, false, 0);
    int cleared = 0;
    for (const Pixel& c : w.cells) {
        cleared += c.hasValue == 0 ? 1 : 0;
        // No cell in this field may claim a value while its material is 0, which is how a badly
        // cleared cell would look. Border cells do have that combination, but none are placed
        // here.
        EXPECT_FALSE(c.hasValue != 0 && c.materialId == 0);
    }
    EXPECT_GT(cleared, 20);
}

// Border cells inside the grid stand whatever the power: neither changed, broken nor warmed.
TEST(ExplosionTest, BorderCellsInTheGridAreLeftAsTheyAre) {
    auto assets = InertAssets();
    TestWorld w(21, 21, assets);
    // The border row runs through the centre of the explosion, so these cells are tested where the
    // power is greatest.
    for (int x = 0; x < 21; ++x) w.At(x, 10) = BorderPixel(x, 10);
    const std::vector<int> smoke{Id(M::Smoke)};
    w.Job(7, 0).DoExplosion(10, 10, 10, std::span<const int>(smoke), w.rnd, false, 0);
    // The second overload hits the same world, so the checks below hold for both forms together.
    w.Job(7, 0).DoExplosion(10, 10, 10, SmallIdList{Id(M::Smoke)}, w.rnd, false, 0);
    for (int x = 0; x < 21; ++x) {
        const Pixel& c = w.At(x, 10);
        EXPECT_EQ(c.isBorder, 1) << x;
        EXPECT_EQ(c.hasValue, 1) << x;
        EXPECT_EQ(c.materialId, 0) << x;
        EXPECT_EQ(c.temperature, 0) << x;
    }
    // Guards against an empty success: the explosions did alter cells around the border row.
    EXPECT_GT(w.Count(M::Smoke), 0);
}

// ---- breaking -----------------------------------------------------------------------------

TEST(BreakTest, BreaksIntoItsListWithItsColours) {
    auto assets = InertAssets();
    Asset(assets, M::Brick).breakIntoElements = {M::BrickRubble};
    Asset(assets, M::Brick).breakIntoColors = {{1.0f, 0.0f, 0.0f, 1.0f}};
    Asset(assets, M::Glass).breakIntoElements = {M::Empty};
    TestWorld w(3, 1, assets);
    w.Put(0, 0, M::Rock);
    w.Put(1, 0, M::Brick);
    w.Put(2, 0, M::Glass);
    auto job = w.Job();

    Pixel rock = w.At(0, 0);
    // Rock has no break list here, so breaking reports false.
    EXPECT_FALSE(job.BreakPixel(rock, w.rnd));

    Pixel brick = w.At(1, 0);
    EXPECT_TRUE(job.BreakPixel(brick, w.rnd));
    EXPECT_EQ(w.At(1, 0).materialId, Id(M::BrickRubble));
    // The colour comes from the brick's break colours, with components from 0 to 1 scaled to
    // bytes: 1.0 becomes 255.
    EXPECT_EQ(w.At(1, 0).GetColor(), (Color32{255, 0, 0, 255}));

    // Breaking into Empty clears the cell in the grid, not only the caller's record.
    Pixel glass = w.At(2, 0);
    EXPECT_TRUE(job.BreakPixel(glass, w.rnd));
    EXPECT_EQ(glass.hasValue, 0);
    EXPECT_EQ(w.At(2, 0).hasValue, 0);

    // A border record with a position outside the grid must be turned down and not used to address
    // a cell.
    Pixel border = BorderPixel(-1, 0);
    EXPECT_FALSE(job.BreakPixel(border, w.rnd));
}

}  // namespace
}  // namespace Tessark::Simulator
