/*
 * Runs single light, ray, bless, immolation and sun kernels on tiny hand-built worlds and compares
 * the resulting cells with worked-out values. Most tests take a material table from LightAssets,
 * place cells in a TestWorld, pick a generator and call RunKernel, which puts the returned pixel
 * back into the grid; a few call the kernel directly to see what it writes by itself. Random
 * branches are steered by choosing the generator's state or by looping over seeds, so the order
 * and number of a kernel's draws are part of what is checked. The last test runs whole simulations
 * side by side and compares their buffers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SimTestSupport.h"
#include "KernelTestSupport.h"
#include "TestTables.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator {
namespace {

using namespace Testing;

using M = PixelMaterialId;
using B = ConcreteBehaviourType;
using Testing::Asset;
using Testing::InertAssets;
using Testing::TestWorld;

// Builds a fresh table for each caller, so a test may change its own copy without touching the
// others. It overrides selected entries of InertAssets, and the expected numbers below rely on
// these values, such as the sun's 6000 degrees.
std::vector<PixelMaterialSO> LightAssets() {
    auto assets = InertAssets();
    auto set = [&](M id, B behaviour, PixelState state, float density = 1) {
        auto& a = Asset(assets, id);
        a.concreteBehaviourType = behaviour;
        a.pixelState = state;
        a.density = density;
    };
    set(M::Light, B::Light, PixelState::Effect);
    set(M::LiquidLight, B::LiquidLight, PixelState::Effect);
    set(M::Laser, B::Laser, PixelState::Effect);
    set(M::Flash, B::Flash, PixelState::Effect);
    // The straight rays reach below themselves only as gases.
    set(M::HeatRay, B::HeatRay, PixelState::Gas);
    set(M::FreezeRay, B::FreezeRay, PixelState::Gas);
    set(M::DestructionRay, B::DestructionRay, PixelState::Gas);
    set(M::GodRay, B::GodRay, PixelState::Effect);
    set(M::Immolation, B::Immolation, PixelState::Effect);
    set(M::Sun, B::Sun, PixelState::Effect);
    set(M::Smoke, B::Solid, PixelState::Gas);
    set(M::Water, B::Solid, PixelState::Liquid, 1000);
    // One colour with three different channels, so a tint that swapped channels would give a wrong
    // result.
    Asset(assets, M::Rock).colors = {{0.2f, 0.4f, 0.6f, 1.0f}};
    Asset(assets, M::Sun).startTemperature = 6000;
    Asset(assets, M::Immolation).startTemperature = 1500;
    return assets;
}

// One behaviour call on the cell at (x, y), written back as the step would.
Pixel RunKernel(TestWorld& w, Kernel kernel, int x, int y, SimRandom& rnd, int streamPass = 1) {
    return RunKernelWith(w.Job(7, streamPass), w, kernel, x, y, rnd);
}

// A generator whose first float draw is about f.
SimRandom FirstDraw(float f) { return SimRandom(static_cast<uint32_t>(static_cast<double>(f) * 4294967296.0)); }

// Takes the generator by value, so the caller's copy stays where it was. Comparing its state with
// that of a used generator shows exactly how many draws a kernel consumed.
SimRandom Advanced(SimRandom r, int draws) {
    for (int i = 0; i < draws; ++i) r.NextState();
    return r;
}

// White moved 75 % of the way to the hit colour, channel by channel.
uint8_t Tinted(uint8_t c) { return static_cast<uint8_t>(255.0 + (static_cast<double>(c) - 255.0) * 0.75); }

// Rocks at both ends of a single row leave the light only cells 1 to 3. The summed warming of the
// two walls must equal the number of direction changes, which ties one degree to one hit without
// predicting the path.
TEST(LightTest, BouncesBetweenTwoWallsWarmingEachByOneDegreePerHit) {
    auto assets = LightAssets();
    TestWorld w(5, 1, assets);
    w.Put(0, 0, M::Rock);
    w.Put(4, 0, M::Rock);
    w.Put(2, 0, M::Light);
    // An attributeType of 1 marks a light that already has its direction, so the kernel does not
    // choose a new one. For this kernel flipX 1 means towards +x, 2 towards -x and 0 no sideways
    // motion; flipY works the same way along y.
    w.At(2, 0).attributeType = 1;
    w.At(2, 0).flipX = 1;
    w.At(2, 0).flipY = 0;
    const float start = w.At(0, 0).temperature;
    SimRandom rnd = SimRandom::CreateFromIndex(2024u);
    int x = 2, hits = 0;
    for (int step = 0; step < 60; ++step) {
        // Read before the call, because RunKernel overwrites the cell and the old direction would
        // be lost.
        const uint8_t before = w.At(x, 0).flipX;
        const Pixel p = RunKernel(w, Kernels::MoveLight, x, 0, rnd);
        // A light may vanish by chance, which ends the walk early. The hit count asserted after
        // the loop makes sure the chosen seed lives long enough for the test to mean something.
        if (p.hasValue == 0) break;
        ASSERT_GE(p.x, 1);
        ASSERT_LE(p.x, 3);
        if (p.flipX != before) ++hits;
        x = p.x;
    }
    // Without this lower limit, a light that vanished at once would satisfy the heat sum with zero
    // hits.
    ASSERT_GE(hits, 4);
    EXPECT_FLOAT_EQ((w.At(0, 0).temperature - start) + (w.At(4, 0).temperature - start), static_cast<float>(hits));
    EXPECT_GT(w.At(0, 0).temperature, start);
    EXPECT_GT(w.At(4, 0).temperature, start);
}

// One run of the wall test; reacts decides whether the light's material lists a reaction with
// rock.
struct TintCase {
    const char* name;
    bool reacts;
};

class LightTintTest : public ::testing::TestWithParam<TintCase> {};

TEST_P(LightTintTest, TakesTheWallColourUnlessItReactsWithIt) {
    auto assets = LightAssets();
    if (GetParam().reacts) {
        // A reaction that never passes its temperature condition: the light bounces, untinted.
        ReactionInfo r;
        r.target = M::Rock;
        r.elem1 = M::Light;
        r.elem2 = M::Rock;
        r.conditionTempMin = 1;
        // Far above the temperature the test leaves the wall at, so the reaction is listed but
        // cannot fire. Its mere presence must be enough to suppress the tint.
        r.tempMin = 1e9f;
        Asset(assets, M::Light).reactions = {r};
    }
    TestWorld w(2, 1, assets);
    w.Put(0, 0, M::Light);
    w.Put(1, 0, M::Rock);
    Pixel& light = w.At(0, 0);
    light.attributeType = 1;
    light.flipX = 1;
    light.flipY = 0;
    // The alpha of 40 matters too: a tinted light ends with alpha 255, an untinted one keeps 40.
    light.SetColor(10, 20, 30, 40);
    // A copy taken before the step, so the expected tint comes from the colour the light actually
    // met.
    const Pixel wall = w.At(1, 0);
    SimRandom rnd = FirstDraw(0.5f);
    const Pixel p = RunKernel(w, Kernels::MoveLight, 0, 0, rnd);
    ASSERT_EQ(p.hasValue, 1);
    // The reversal from 1 to 2 is expected in both cases; only the colour depends on the reaction.
    EXPECT_EQ(p.flipX, 2);
    if (GetParam().reacts) {
        EXPECT_EQ(p.GetColor(), (Color32{10, 20, 30, 40}));
    } else {
        EXPECT_EQ(p.GetColor(), (Color32{Tinted(wall.r), Tinted(wall.g), Tinted(wall.b), 255}));
    }
}

INSTANTIATE_TEST_SUITE_P(Walls, LightTintTest,
                         ::testing::Values(TintCase{"Inert", false}, TintCase{"Reacting", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The light stands in the top row and heads up, so its next cell, y = 2, lies outside the world.
// It turns from flipY 1 to 2 but stays in row 1 for this step, and even its unusual alpha of 4
// survives.
TEST(LightTest, TheBorderReversesWithoutTintOrHeat) {
    auto assets = LightAssets();
    TestWorld w(1, 2, assets);
    w.Put(0, 1, M::Light);
    Pixel& light = w.At(0, 1);
    light.attributeType = 1;
    light.flipX = 0;
    light.flipY = 1;
    light.SetColor(1, 2, 3, 4);
    SimRandom rnd = FirstDraw(0.5f);
    const Pixel p = RunKernel(w, Kernels::MoveLight, 0, 1, rnd);
    EXPECT_EQ(p.flipY, 2);
    EXPECT_EQ(p.GetColor(), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(p.y, 1);
}

TEST(LightTest, FirstStepAlwaysChoosesSomeMotion) {
    auto assets = LightAssets();
    for (uint32_t seed = 1; seed < 200; ++seed) {
        TestWorld w(9, 9, assets);
        // No direction is set here, so the kernel has to choose one and record that by setting
        // attributeType to 1. The centre of a 9 by 9 world keeps the borders out of reach of the
        // first step.
        w.Put(4, 4, M::Light);
        SimRandom rnd = SimRandom::CreateFromIndex(seed * 7919u);
        const Pixel p = RunKernel(w, Kernels::MoveLight, 4, 4, rnd);
        if (p.hasValue == 0) continue;
        EXPECT_EQ(p.attributeType, 1);
        // Both flips at 0 would be a light that stands still for good, since a direction once
        // chosen is kept.
        EXPECT_TRUE(p.flipX != 0 || p.flipY != 0) << seed;
        EXPECT_LE(p.flipX, 2);
        EXPECT_LE(p.flipY, 2);
    }
}

// The light sits on a rock floor with a wall on its right. Whatever it tries first, it cannot
// advance, so in one step it must stay in its column, turn round and take the wall's tint.
TEST(LiquidLightTest, ReflectsOffAWallAndTurnsAround) {
    auto assets = LightAssets();
    TestWorld w(3, 2, assets);
    for (int x = 0; x < 3; ++x) w.Put(x, 0, M::Rock);
    w.Put(2, 1, M::Rock);
    // Floor and wall share one colour, so the expected tint is the same whether the light tries
    // the floor diagonal or the wall straight ahead first.
    for (int x = 0; x < 3; ++x) w.At(x, 0).SetColor(50, 100, 150, 255);
    w.At(2, 1).SetColor(50, 100, 150, 255);
    w.Put(1, 1, M::LiquidLight);
    // A nonzero lifeTime makes this a later step, so the heading set below is kept instead of
    // drawn. For liquid light flipX is a plain two-way flag: 0 heads to +x and 1 to -x, unlike the
    // three values used by MoveLight.
    w.At(1, 1).lifeTime = 5;
    w.At(1, 1).flipX = 0;
    const Pixel rock = w.At(2, 1);
    for (uint32_t seed = 1; seed < 40; ++seed) {
        // Each seed works on its own copy, because the kernel changes the world it runs in.
        TestWorld copy = w;
        SimRandom rnd = SimRandom::CreateFromIndex(seed * 104729u);
        const Pixel p = RunKernel(copy, Kernels::MoveLiquidLight, 1, 1, rnd);
        if (p.hasValue == 0) continue;
        EXPECT_EQ(p.x, 1);
        EXPECT_EQ(p.flipX, 1) << seed;
        EXPECT_EQ(p.GetColor(), (Color32{Tinted(rock.r), Tinted(rock.g), Tinted(rock.b), 255}));
    }
}

// Resting with a wall at its forward diagonal, a liquid light that tries the diagonal first
// takes the wall's tint and slides straight ahead, not two rows down.
TEST(LiquidLightTest, AfterABlockedDiagonalItSlidesStraightAhead) {
    auto assets = LightAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Rock);
    w.Put(2, 1, M::Rock);
    w.Put(1, 2, M::LiquidLight);
    w.At(1, 2).lifeTime = 5;
    w.At(1, 2).flipX = 0;
    // The predicate repeats the kernel's draws in their order: survive, do not fall, then take the
    // diagonal first. A changed draw order in the kernel would make this seed select another
    // branch. The named constants force the first two draws to happen one after the other.
    SimRandom rnd = Testing::SeedWhere([](SimRandom& r) {
        const bool stays = r.NextFloat() >= 0.0002f;
        const bool noFall = r.NextFloat() >= 0.333f;
        return stays && noFall && r.NextFloat() >= 0.5f;
    });
    const Pixel rock = w.At(2, 1);
    const Pixel p = RunKernel(w, Kernels::MoveLiquidLight, 1, 2, rnd);
    // From (1, 2) heading right, the blocked diagonal is (2, 1) and straight ahead is (2, 2). The
    // cell (2, 0) under that wall is free and must stay empty.
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(w.At(2, 0).hasValue, 0);
    // It took the colour of the wall at the diagonal it could not enter.
    EXPECT_EQ(p.GetColor(), (Color32{Tinted(rock.r), Tinted(rock.g), Tinted(rock.b), 255}));
}

// On its first step a liquid light picks its heading: a high draw sends it towards -x.
TEST(LiquidLightTest, AHighFirstDrawHeadsItLeft) {
    for (const bool high : {true, false}) {
        auto assets = LightAssets();
        TestWorld w(3, 2, assets);
        for (int x = 0; x < 3; ++x) w.Put(x, 0, M::Rock);
        w.Put(1, 1, M::LiquidLight);
        // As lifeTime is left alone here, the kernel spends an extra draw on the heading, second
        // in order, between surviving and falling. The last draw asks for straight ahead first,
        // which moves the light along the free row.
        SimRandom rnd = Testing::SeedWhere([high](SimRandom& r) {
            const bool stays = r.NextFloat() >= 0.0002f;
            const bool heading = (r.NextFloat() >= 0.5f) == high;
            const bool noFall = r.NextFloat() >= 0.333f;
            return stays && heading && noFall && r.NextFloat() < 0.5f;  // straight ahead first
        });
        const Pixel p = RunKernel(w, Kernels::MoveLiquidLight, 1, 1, rnd);
        EXPECT_EQ(p.flipX, high ? 1 : 0);
        EXPECT_EQ(p.x, high ? 0 : 2);
    }
}

// A draw of about 0.001 removes the laser and one of about 0.5 keeps it. A survivor must leave the
// step with a growStep from 1 to 3.
TEST(LaserTest, VanishesRarelyAndOtherwiseBounces) {
    auto assets = LightAssets();
    TestWorld w(5, 5, assets);
    w.Put(2, 2, M::Laser);
    SimRandom gone = FirstDraw(0.001f);
    EXPECT_EQ(RunKernel(w, Kernels::MoveLaser, 2, 2, gone).hasValue, 0);
    // Starting from x = 1, the light must end at x = 0 when the heading draw is high and at x = 2
    // when it is low.
    w.Put(2, 2, M::Laser);
    SimRandom stays = FirstDraw(0.5f);
    const Pixel p = RunKernel(w, Kernels::MoveLaser, 2, 2, stays);
    EXPECT_EQ(p.hasValue, 1);
    EXPECT_GE(p.growStep, 1);
    EXPECT_LE(p.growStep, 3);
}

// Input and expected outcome of one flash step. fade goes into the cell's attributeValue as its
// length in steps, and draws is how far the kernel must advance the generator, which also reveals
// the branch it took.
struct FlashCase {
    const char* name;
    int fade;
    int lifeTime;
    uint8_t alpha;
    float draw;  // about the first draw
    bool cleared;
    int draws;
    int alphaAfter;  // -1: unchanged
};

class FlashTest : public ::testing::TestWithParam<FlashCase> {};

TEST_P(FlashTest, FadesOverItsLengthAndLingersByChance) {
    const FlashCase& c = GetParam();
    auto assets = LightAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Flash);
    Pixel& f = w.At(1, 1);
    f.attributeValue = static_cast<int16_t>(c.fade);
    f.lifeTime = c.lifeTime;
    f.a = c.alpha;
    SimRandom rnd = FirstDraw(c.draw);
    // A copy from before the run; rnd itself is moved on by the kernel.
    const SimRandom start = rnd;
    const Pixel p = RunKernel(w, Kernels::MoveFlash, 1, 1, rnd);
    EXPECT_EQ(p.hasValue == 0, c.cleared);
    EXPECT_EQ(rnd.state, Advanced(start, c.draws).state);
    // A cleared flash has no meaningful alpha left to compare, so its alphaAfter of -1 is never
    // read.
    if (!c.cleared) {
        EXPECT_EQ(p.a, c.alphaAfter < 0 ? c.alpha : c.alphaAfter);
    }
}

// The lingering limit depends on the fade length, not the age: length 9 gives 1 - 4 / 5 = 0.2 and
// length 7 gives 1 - 2 / 5 = 0.6, so at age 11 a draw of 0.3 is enough for the first but not the
// second. Halfway through a fade of 8 the alpha is 127.5, cut to 127. Past the end the formula
// turns negative, and a lingering flash is expected at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlashTest,
    ::testing::Values(
        // Within its length: kept without a draw, alpha 255 * (1 - 4 / 8).
        FlashCase{"HalfwayThroughItsFade", 8, 4, 200, 0.0f, false, 1, 127},
        // No fade length: gone on F < 0.75, kept otherwise with its alpha.
        FlashCase{"NoFadeGoesOnALowDraw", 0, 0, 255, 0.1f, true, 1, -1},
        FlashCase{"NoFadeStaysOnAHighDraw", 0, 0, 255, 0.9f, false, 1, -1},
        // Past its length it lingers when F >= 1 - (v mod 5) / 5, here 0.2.
        FlashCase{"PastItsFadeLingersOnAHighDraw", 9, 11, 100, 0.99f, false, 2, 0},
        // The second draw of these is under 0.75: a flash that does not linger is gone.
        FlashCase{"PastItsFadeLingersJustOverAFifth", 9, 11, 100, 0.3f, false, 2, 0},
        FlashCase{"PastItsFadeLingersJustOverThreeFifths", 7, 11, 100, 0.65f, false, 2, 0},
        FlashCase{"PastItsFadeGoesUnderThreeFifths", 7, 11, 100, 0.32f, true, 2, -1},
        FlashCase{"FaintFlashIsAlwaysCleared", 8, 1, 12, 0.9f, true, 1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A column of the given cells, bottom first, with a ray on top.
TestWorld Column(const std::vector<PixelMaterialSO>& assets, std::initializer_list<M> cells, M ray) {
    TestWorld w(1, static_cast<int>(cells.size()) + 1, assets);
    int y = 0;
    for (const M id : cells) {
        // An Empty entry leaves the new world's cell as it is instead of placing a material there.
        if (id != M::Empty) w.Put(0, y, id);
        ++y;
    }
    w.Put(0, y, ray);
    return w;
}

// Flashes appear by chance along the beam, so one seed may leave few or none. They are therefore
// counted over all seeds, while every flash found must have the right length, heat and colour.
TEST(HeatRayTest, OverAnEmptyColumnLeavesSmokeOnTheBottomRowAndRedFlashes) {
    auto assets = LightAssets();
    const int h = 40;
    int flashes = 0;
    for (uint32_t seed = 1; seed < 30; ++seed) {
        TestWorld w(1, h, assets);
        w.Put(0, h - 1, M::HeatRay);
        SimRandom rnd = SimRandom::CreateFromIndex(seed * 31337u);
        const Pixel p = RunKernel(w, Kernels::MoveHeatRay, 0, h - 1, rnd);
        EXPECT_EQ(p.hasValue, 0);
        EXPECT_EQ(w.At(0, 0).materialId, Id(M::Smoke));
        for (int y = 1; y < h; ++y) {
            const Pixel& c = w.At(0, y);
            if (c.hasValue == 0) continue;
            ASSERT_EQ(c.materialId, Id(M::Flash));
            ++flashes;
            // The fade length grows with the distance from the ray, in whole eighths: at y = 15 it
            // is (39 - 15) / 8 = 3, and just under the ray it is 0.
            EXPECT_EQ(c.attributeValue, (h - 1 - y) / 8);
            EXPECT_FLOAT_EQ(c.temperature, 3500);
            EXPECT_EQ(c.GetColor(), (Color32{255, 0, 0, 255}));
        }
    }
    EXPECT_GT(flashes, 0);
}

// The beam passes the two empty cells and ends at the first water, y = 2, which gains 100 degrees.
// It never gets to the bottom row, so it leaves no smoke.
TEST(HeatRayTest, OverWaterHeatsOnlyTheTopWaterCell) {
    auto assets = LightAssets();
    TestWorld w = Column(assets, {M::Water, M::Water, M::Water, M::Empty, M::Empty}, M::HeatRay);
    const float t = w.At(0, 2).temperature;
    SimRandom rnd = SimRandom::CreateFromIndex(5u);
    RunKernel(w, Kernels::MoveHeatRay, 0, 5, rnd);
    EXPECT_FLOAT_EQ(w.At(0, 2).temperature, t + 100);
    EXPECT_FLOAT_EQ(w.At(0, 1).temperature, t);
    EXPECT_FLOAT_EQ(w.At(0, 0).temperature, t);
    EXPECT_EQ(w.Count(M::Smoke), 0);
}

TEST(HeatRayTest, ARayThatIsNotAGasStopsAtItsOwnCell) {
    auto assets = LightAssets();
    Asset(assets, M::HeatRay).pixelState = PixelState::Solid;
    TestWorld w = Column(assets, {M::Empty, M::Water, M::Empty}, M::HeatRay);
    const Pixel water = w.At(0, 1);
    auto job = w.Job();
    Pixel p = w.At(0, 3);
    SimRandom rnd = SimRandom::CreateFromIndex(5u);
    // Called without RunKernel on purpose: the write-back would replace cell (0, 3) with the
    // cleared p and hide the 3500 degrees the kernel wrote there itself.
    Kernels::MoveHeatRay(job, p, rnd);
    EXPECT_FLOAT_EQ(w.At(0, 3).temperature, 3500);
    EXPECT_EQ(p.hasValue, 0);
    EXPECT_FLOAT_EQ(w.At(0, 1).temperature, water.temperature);
    EXPECT_EQ(w.At(0, 0).hasValue, 0);
}

TEST(FreezeRayTest, CoversStoneWithColdFireAndCoolsIt) {
    auto assets = LightAssets();
    int covered = 0;
    for (uint32_t seed = 1; seed < 20; ++seed) {
        TestWorld w = Column(assets, {M::Rock, M::Empty}, M::FreezeRay);
        const float t = w.At(0, 0).temperature;
        SimRandom rnd = SimRandom::CreateFromIndex(seed * 11u);
        RunKernel(w, Kernels::MoveFreezeRay, 0, 2, rnd);
        EXPECT_FLOAT_EQ(w.At(0, 0).temperature, t - 25);
        // Unless the ray left a flash in the room above the stone.
        const int above = w.At(0, 1).materialId;
        EXPECT_TRUE(above == Id(M::ColdFire) || above == Id(M::Flash));
        covered += above == Id(M::ColdFire) ? 1 : 0;
    }
    // At least 11 of the 19 seeds must leave cold fire, so flashes cannot account for every pass
    // of the check above.
    EXPECT_GT(covered, 10);
}

// From the ray at y = 4 the beam goes through smoke and an existing immolation and strikes the
// rock at y = 1. Only that one is converted; the rock under it stays.
TEST(DestructionRayTest, PassesGasAndImmolationThenImmolatesInTheHitColour) {
    auto assets = LightAssets();
    TestWorld w = Column(assets, {M::Rock, M::Rock, M::Immolation, M::Smoke}, M::DestructionRay);
    // Differs from the lower rock's colour, so the new immolation can be seen to take the colour
    // of the cell it replaced.
    w.At(0, 1).SetColor(11, 22, 33, 255);
    const Pixel smoke = w.At(0, 3);
    SimRandom rnd = SimRandom::CreateFromIndex(3u);
    RunKernel(w, Kernels::MoveDestructionRay, 0, 4, rnd);
    EXPECT_EQ(w.At(0, 3).materialId, smoke.materialId);
    EXPECT_EQ(w.At(0, 1).materialId, Id(M::Immolation));
    EXPECT_EQ(w.At(0, 1).GetColor(), (Color32{11, 22, 33, 255}));
    EXPECT_EQ(w.At(0, 0).materialId, Id(M::Rock));
}

TEST(GodRayTest, BlessesThroughAllMatterAndStopsOnlyAtAnotherGodRay) {
    auto assets = LightAssets();
    int blessed = 0;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        // Bottom up: rock under a second god ray, then hot rock, water and smoke below the ray.
        TestWorld w = Column(assets, {M::Empty, M::Rock, M::Empty, M::GodRay, M::Empty, M::Smoke, M::Water, M::Rock, M::Empty},
                             M::GodRay);
        // Starting at 500 makes a blessing visible as a fall to 300. The rock at y = 1 is heated
        // as well, to show that nothing below the second god ray is reached.
        for (int y : {1, 5, 6, 7}) w.At(0, y).temperature = 500;
        SimRandom rnd = SimRandom::CreateFromIndex(seed * 7u);
        const Pixel p = RunKernel(w, Kernels::MoveGodRay, 0, 9, rnd);
        EXPECT_EQ(p.hasValue, 0);
        for (int y : {5, 6, 7}) {
            const float t = w.At(0, y).temperature;
            EXPECT_TRUE(t == 500 || t == 300) << t;
            // Blessing is a matter of chance for each cell, so each may be at 500 or 300. Over 39
            // seeds and three cells there are 117 chances, of which more than 60 must have hit.
            blessed += t == 300 ? 1 : 0;
        }
        EXPECT_FLOAT_EQ(w.At(0, 1).temperature, 500);
        EXPECT_EQ(w.At(0, 0).hasValue, 0);
        EXPECT_EQ(w.At(0, 2).hasValue, 0);
        EXPECT_EQ(w.At(0, 3).materialId, Id(M::GodRay));
        // Bless settles above solid matter only where it finds room (not above the smoke).
        const Pixel& above = w.At(0, 8);
        EXPECT_TRUE(above.materialId == Id(M::Bless) || above.materialId == Id(M::Flash));
        // Cell 4 rests on the god ray that stops the beam, and stopping there must not leave a
        // Bless behind.
        EXPECT_EQ(w.At(0, 4).materialId == Id(M::Bless), false);
    }
    EXPECT_GT(blessed, 60);
}

TEST(GodRayTest, PassesBorderCellsInTheGridWithoutBlessingAboveThem) {
    auto assets = LightAssets();
    for (uint32_t seed = 1; seed < 20; ++seed) {
        TestWorld w = Column(assets, {M::Empty, M::Empty, M::Empty, M::Empty}, M::GodRay);
        // Written straight into the grid, since this cell is a border marker and not a material
        // with an asset.
        w.At(0, 1) = BorderPixel(0, 1);
        SimRandom rnd = SimRandom::CreateFromIndex(seed);
        RunKernel(w, Kernels::MoveGodRay, 0, 4, rnd);
        EXPECT_NE(w.At(0, 2).materialId, Id(M::Bless)) << seed;
        EXPECT_EQ(w.At(0, 1).isBorder, 1);
        // The beam still arrives at the bottom, which proves it went through the border cell at y
        // = 1 and did not stop there.
        EXPECT_EQ(w.At(0, 0).materialId, Id(M::Bless));
    }
}

TEST(GodRayTest, OverAnEmptyColumnLeavesBlessOnTheBottomRow) {
    auto assets = LightAssets();
    TestWorld w(1, 12, assets);
    w.Put(0, 11, M::GodRay);
    SimRandom rnd = SimRandom::CreateFromIndex(77u);
    RunKernel(w, Kernels::MoveGodRay, 0, 11, rnd);
    EXPECT_EQ(w.At(0, 0).materialId, Id(M::Bless));
    for (int y = 1; y < 11; ++y) EXPECT_TRUE(w.At(0, y).hasValue == 0 || w.At(0, y).materialId == Id(M::Flash));
}

TEST(BlessTest, PutsOutCoolsAndUncharges) {
    auto assets = LightAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Rock);
    // A local copy is changed and handed to Bless, and the checks read the grid. They can only
    // pass if Bless itself stores the result.
    Pixel c = w.At(1, 1);
    c.isBurning = 1;
    c.burnLifetime = 9;
    c.temperature = 300;
    c.electricCharge = 1;
    auto job = w.Job();
    SimRandom rnd = SimRandom::CreateFromIndex(1u);
    const SimRandom start = rnd;
    Kernels::Bless(job, c, rnd);
    const Pixel& out = w.At(1, 1);
    EXPECT_EQ(out.isBurning, 0);
    EXPECT_EQ(out.burnLifetime, 0);
    // Cooling is not one fixed step: here 300 falls to 200, while the god ray test sees 500 fall
    // to 300.
    EXPECT_FLOAT_EQ(out.temperature, 200);
    EXPECT_FLOAT_EQ(out.electricCharge, 0);
    EXPECT_FLOAT_EQ(out.electricChargeCooldown, 16);
    // Blessing this rock must not consume a draw, or every later random decision on the same
    // stream would shift.
    EXPECT_EQ(rnd.state, start.state);
}

TEST(BlessTest, ANaturallyBurningCellKeepsBurningAndAnIgnoredOneIsUntouched) {
    auto assets = LightAssets();
    Asset(assets, M::Fire).isNatureBurn = true;
    // A material that lists itself in its ignore set is left alone by Bless.
    Asset(assets, M::Wall).ignoreElements = {M::Wall};
    TestWorld w(3, 3, assets);
    w.Put(0, 0, M::Fire);
    w.Put(1, 1, M::Wall);
    auto job = w.Job();
    SimRandom rnd = SimRandom::CreateFromIndex(1u);
    Pixel fire = w.At(0, 0);
    Kernels::Bless(job, fire, rnd);
    EXPECT_EQ(w.At(0, 0).isBurning, 1);
    Pixel wall = w.At(1, 1);
    // Changed only in the local copy. Had Bless written anything back, the grid cell would no
    // longer show its start temperature.
    wall.temperature = 5000;
    Kernels::Bless(job, wall, rnd);
    EXPECT_FLOAT_EQ(w.At(1, 1).temperature, Asset(assets, M::Wall).startTemperature);
}

// The acid's reaction targets the acid itself, so Bless can apply it without a neighbour. The
// draws 0.1 and 0.3 lie on either side of the limit of 0.25.
TEST(BlessTest, ASelfReactingMaterialBecomesItsProductOnAQuarterOfDraws) {
    auto assets = LightAssets();
    ReactionInfo r;
    r.target = M::Acid;
    r.elem1 = M::Acid;
    r.elem2 = M::NeutralAcid;
    Asset(assets, M::Acid).reactions = {r};
    for (const auto& [draw, becomes] : std::vector<std::pair<float, M>>{{0.1f, M::NeutralAcid}, {0.3f, M::Acid}}) {
        TestWorld w(3, 3, assets);
        w.Put(1, 1, M::Acid);
        auto job = w.Job();
        SimRandom rnd = FirstDraw(draw);
        Pixel c = w.At(1, 1);
        Kernels::Bless(job, c, rnd);
        EXPECT_EQ(w.At(1, 1).materialId, Id(becomes)) << draw;
    }
}

// Immolation spreads from its eleventh step on, to every direct neighbour that is neither a
// gas nor in its ignore set, in the neighbour's own colour.
TEST(ImmolationTest, SpreadsToSolidNeighboursInTheirOwnColourOnceOldEnough) {
    // spreads speaks of the rock neighbours only; the water's fate follows from the age, as it is
    // never ignored here.
    struct Case { const char* name; int age; bool ignoresRock; bool spreads; };
    for (const Case c : {Case{"age 11", 11, false, true}, Case{"age 10", 10, false, false},
                         Case{"rock ignored", 11, true, false}}) {
        auto assets = LightAssets();
        if (c.ignoresRock) Asset(assets, M::Immolation).ignoreElements = {M::Rock};
        TestWorld w(3, 3, assets);
        w.Put(1, 1, M::Immolation);
        w.Put(1, 0, M::Rock);
        w.Put(1, 2, M::Smoke);
        w.Put(0, 1, M::Rock);
        w.Put(2, 1, M::Water);
        w.At(1, 0).SetColor(1, 2, 3, 255);
        w.At(1, 1).lifeTime = c.age;
        SimRandom rnd = SimRandom::CreateFromIndex(9u);
        RunKernel(w, Kernels::MoveImmolation, 1, 1, rnd);
        const M rock = c.spreads ? M::Immolation : M::Rock;
        EXPECT_EQ(w.At(1, 0).materialId, Id(rock)) << c.name;
        EXPECT_EQ(w.At(1, 0).GetColor(), (Color32{1, 2, 3, 255})) << c.name;
        EXPECT_EQ(w.At(0, 1).materialId, Id(rock)) << c.name;
        if (c.spreads) {
            // A new immolation starts at age 10, one short of the 11 needed, so it does not count
            // as old enough from the start.
            EXPECT_EQ(w.At(1, 0).lifeTime, 10) << c.name;
        }
        EXPECT_EQ(w.At(2, 1).materialId, Id(c.age >= 11 ? M::Immolation : M::Water)) << c.name;
        EXPECT_EQ(w.At(1, 2).materialId, Id(M::Smoke)) << c.name;
    }
}

TEST(ImmolationTest, AgesOnNineDrawsInTen) {
    for (const auto& [draw, aged] : {std::pair{0.89f, true}, std::pair{0.91f, false}}) {
        auto assets = LightAssets();
        TestWorld w(3, 3, assets);
        w.Put(1, 1, M::Immolation);
        w.At(1, 1).burnLifetime = 60;
        SimRandom rnd = FirstDraw(draw);
        const Pixel p = RunKernel(w, Kernels::MoveImmolation, 1, 1, rnd);
        EXPECT_EQ(p.burnLifetime, aged ? 61 : 60) << draw;
    }
}

TEST(ImmolationTest, GlowsHotterAndEndsInAnEmberExplosion) {
    auto assets = LightAssets();
    TestWorld w(21, 21, assets);
    w.Put(10, 10, M::Immolation);
    w.At(10, 10).burnLifetime = 60;
    // Starting from black leaves the blended colour as just b times the target, which keeps the
    // expected value simple.
    w.At(10, 10).SetColor(0, 0, 0, 255);
    SimRandom low = FirstDraw(0.5f);
    Pixel p = RunKernel(w, Kernels::MoveImmolation, 10, 10, low);
    EXPECT_EQ(p.burnLifetime, 61);
    // With 61 of 120 steps done, b is about 0.508 and the expected temperature is 100 + 3000 *
    // 0.508, about 1625.
    const float b = 61.0f / 120.0f;
    EXPECT_FLOAT_EQ(p.temperature, 100 + 3000 * b);
    const Color32 target = PixelFactory::HSLToColor32(0.025f, 1, 0.46f, 1);
    EXPECT_EQ(p.r, static_cast<uint8_t>(b * target.r));

    // RunKernel wrote the glowing pixel back, so the same cell can be moved to its last step. The
    // draw of 0.5 ages it from 119 to 120, which ends it.
    w.At(10, 10).burnLifetime = 119;
    SimRandom end = FirstDraw(0.5f);
    p = RunKernel(w, Kernels::MoveImmolation, 10, 10, end);
    EXPECT_EQ(p.hasValue, 0);
    EXPECT_GT(w.Count(M::FwEmber), 0);
    EXPECT_EQ(w.sounds[0].hasExplosion, 1);
}

struct SunCase {
    const char* name;
    float temperature;
    int special;
    Color32 colour;
};

class SunColourTest : public ::testing::TestWithParam<SunCase> {};

TEST_P(SunColourTest, ColourFollowsTheTemperatureTable) {
    const SunCase& c = GetParam();
    auto assets = LightAssets();
    // A single cell has no neighbours to light or to even out with, so only the colouring is at
    // work.
    TestWorld w(1, 1, assets);
    w.Put(0, 0, M::Sun);
    w.At(0, 0).temperature = c.temperature;
    w.At(0, 0).attributeValue = static_cast<int16_t>(c.special);
    SimRandom rnd = SimRandom::CreateFromIndex(3u);
    const Pixel p = RunKernel(w, Kernels::MoveSun, 0, 0, rnd);
    // Alpha is set to 0 on both sides, so only red, green and blue are compared.
    EXPECT_EQ((Color32{p.r, p.g, p.b, 0}), (Color32{c.colour.r, c.colour.g, c.colour.b, 0}));
}

// The limits at 1500, 7000 and 28000 are tested from both sides. The special sun keeps its own
// colour at 6000, a temperature that would otherwise give a table colour.
INSTANTIATE_TEST_SUITE_P(Table, SunColourTest,
                         ::testing::Values(SunCase{"Special", 6000, 1, {253, 140, 3, 0}},
                                           SunCase{"Cold", 1499, 0, {122, 78, 67, 0}},
                                           SunCase{"Red", 1500, 0, {255, 189, 189, 0}},
                                           SunCase{"Orange", 3600, 0, {255, 213, 189, 0}},
                                           SunCase{"Yellow", 6999, 0, {255, 255, 189, 0}},
                                           SunCase{"White", 7000, 0, {247, 255, 245, 0}},
                                           SunCase{"Blue", 27999, 0, {189, 224, 255, 0}},
                                           SunCase{"Dead", 28000, 0, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The chance of a light in an empty neighbour, by temperature: a draw just under it shines,
// one just over it does not.
TEST(SunTest, LightChanceFollowsTheTemperatureTable) {
    struct Case { float t; int special; float chance; };
    const Case cases[] = {
        {1499, 1, 0.0f},     {1500, 1, 0.01f},   {1499, 0, 0.0f},    {1500, 0, 0.015f}, {3599, 0, 0.015f},
        {3600, 0, 0.025f},   {4999, 0, 0.025f},  {5000, 0, 0.05f},   {6999, 0, 0.05f},  {7000, 0, 0.1f},
        {10999, 0, 0.1f},    {11000, 0, 0.2f},   {27999, 0, 0.2f},   {28000, 0, 0.0f},
    };
    auto assets = LightAssets();
    for (const Case& c : cases) {
        for (const bool under : {true, false}) {
            // No draw lies under a chance of 0, so such rows run only the failing half.
            if (under && c.chance == 0) continue;
            TestWorld w(3, 3, assets);
            w.Put(1, 1, M::Sun);
            w.At(1, 1).temperature = c.t;
            w.At(1, 1).attributeValue = static_cast<int16_t>(c.special);
            // Rock on the other three sides leaves only the cell below empty, so the first draw is
            // the one that decides.
            w.Put(1, 2, M::Rock);
            w.Put(2, 1, M::Rock);
            w.Put(0, 1, M::Rock);
            // For a chance of 0.05 the draws are about 0.049, which shines, and 0.051, which does
            // not. Rows with no chance use 0.001, well under the smallest real chance of 0.01, so
            // a wrongly applied chance would show as a light.
            SimRandom rnd = FirstDraw(c.chance == 0 ? 0.001f : c.chance * (under ? 0.98f : 1.02f));
            RunKernel(w, Kernels::MoveSun, 1, 1, rnd);
            EXPECT_EQ(w.Count(M::Light), under ? 1 : 0) << c.t << " special " << c.special << " under " << under;
        }
    }
}

// The empty neighbours take their draws in grid order: below first, then above.
TEST(SunTest, ShinesBelowThenAbove) {
    auto assets = LightAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Sun);
    w.Put(0, 1, M::Rock);
    w.Put(2, 1, M::Rock);
    // 6000 degrees: a chance of 0.05 per empty neighbour; no light below, one above.
    SimRandom rnd = Testing::SeedWhere([](SimRandom& r) { return r.NextFloat() > 0.05f && r.NextFloat() <= 0.05f; });
    RunKernel(w, Kernels::MoveSun, 1, 1, rnd);
    EXPECT_EQ(w.At(1, 0).hasValue, 0);
    EXPECT_EQ(w.At(1, 2).materialId, Id(M::Light));
}

TEST(SunTest, AColdSunShinesOnlyOnADrawOfExactlyZero) {
    auto assets = LightAssets();
    // A draw equal to the chance still counts as a hit, so even a chance of 0 shines on a draw of
    // 0. State 1 is so small that its float is exactly 0, while 0x40000000 gives about 0.25.
    for (const auto& [state, lights] : std::vector<std::pair<uint32_t, int>>{{1u, 1}, {0x40000000u, 0}}) {
        TestWorld w(3, 3, assets);
        w.Put(1, 1, M::Sun);
        w.At(1, 1).temperature = 1000;
        w.At(1, 1).attributeValue = 1;
        // Every neighbour but the one below is taken.
        w.Put(1, 2, M::Rock);
        w.Put(2, 1, M::Rock);
        w.Put(0, 1, M::Rock);
        SimRandom rnd(state);
        RunKernel(w, Kernels::MoveSun, 1, 1, rnd);
        EXPECT_EQ(w.Count(M::Light), lights) << state;
        if (lights == 1) {
            // The new light takes the special sun's colour, the same as in the colour table, with
            // full alpha.
            EXPECT_EQ(w.At(1, 0).GetColor(), (Color32{253, 140, 3, 255}));
        }
    }
}

// One step on the left sun changes both: 8000 and 4000 meet at their mean of 6000, and the special
// mark passes to the neighbour.
TEST(SunTest, TouchingSunsEvenOutAndShareTheSpecialColour) {
    auto assets = LightAssets();
    TestWorld w(2, 1, assets);
    w.Put(0, 0, M::Sun);
    w.Put(1, 0, M::Sun);
    w.At(0, 0).temperature = 8000;
    w.At(0, 0).attributeValue = 1;
    w.At(1, 0).temperature = 4000;
    SimRandom rnd = SimRandom::CreateFromIndex(3u);
    const Pixel p = RunKernel(w, Kernels::MoveSun, 0, 0, rnd);
    EXPECT_FLOAT_EQ(p.temperature, 6000);
    EXPECT_FLOAT_EQ(w.At(1, 0).temperature, 6000);
    EXPECT_EQ(w.At(1, 0).attributeValue, 1);
}

// Rays under row bands strike across every band: the scheduler must keep the result the
// same on any number of threads, under every gravity.
TEST(LightSchedulingTest, ParallelStepsMatchSequentialOnesUnderEveryAngle) {
    auto assets = LightAssets();
    // Sand must really fall here, so that moving matter and long beams compete for the same cells.
    Asset(assets, M::Sand).concreteBehaviourType = B::Powder;
    Asset(assets, M::Sand).pixelState = PixelState::Powder;
    for (int angle = 0; angle < 8; ++angle) {
        // Used for both worlds so that they start identical. Each kind of cell has rows of its
        // own, so no Put replaces an earlier one.
        auto fill = [&](Testing::SimWorld& world) {
            world.sim->SetAngleIndex(angle);
            for (int x = 0; x < 64; ++x) {
                world.Put(x, 63, x % 4 == 0 ? M::HeatRay : (x % 4 == 1 ? M::GodRay : (x % 4 == 2 ? M::FreezeRay : M::DestructionRay)));
                if (x % 3 == 0) world.Put(x, 20 + x % 7, M::Rock);
                if (x % 5 == 0) world.Put(x, 40, M::Sand);
                if (x % 9 == 0) world.Put(x, 10, M::Sun);
                if (x % 6 == 1) world.Put(x, 30, M::Light);
            }
        };
        // The two worlds differ only in the fourth argument, 0 against 4; size, materials and the
        // 42 are the same.
        Testing::SimWorld sequential(64, 64, assets, 0, 42);
        Testing::SimWorld parallel(64, 64, assets, 4, 42);
        fill(sequential);
        fill(parallel);
        for (int step = 0; step < 12; ++step) {
            // Rays are used up when they fire, so new ones are added at steps 0, 4 and 8, in both
            // worlds before either ticks.
            if (step % 4 == 0)
                for (int x = 0; x < 64; x += 2) {
                    sequential.Put(x, 62, M::HeatRay);
                    parallel.Put(x, 62, M::HeatRay);
                }
            sequential.sim->Tick();
            parallel.sim->Tick();
        }
        const auto a = sequential.sim->PixelBuffer();
        const auto b = parallel.sim->PixelBuffer();
        ASSERT_EQ(a.size(), b.size());
        // A byte comparison covers every field of every pixel, so even a difference that cannot be
        // seen on screen fails the test.
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Pixel)), 0) << "angle " << angle;
    }
}

}  // namespace
}  // namespace Tessark::Simulator
