/*
 * Checks material kernels one at a time: a test lays out a few cells in a tiny grid, runs one
 * kernel on one cell, then compares the cells, temperatures and colours left behind. ChemAssets
 * supplies the material table and a TestWorld built from it holds the cells. RunKernel drives a
 * single kernel call, while TestWorld's Step is used where the passing of whole steps matters.
 * Chance outcomes are mostly pinned by searching for a generator state whose coming draws lie in
 * the wanted range, or by predicting draws on a copy. The tests therefore depend on the number and
 * order of draws in a kernel, and an added or reordered draw can fail them even if the rule itself
 * is unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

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

// The table is returned by value, so a test can alter its own copy without touching the others.
// Tests that change an entry do so before they construct the world from it.
std::vector<PixelMaterialSO> ChemAssets() {
    auto assets = InertAssets();
    // Handing back a reference lets a call go on to fill ignoreElements or reactions in the same
    // entry. That reference points into the table, so it stays usable only while the table isn't
    // resized.
    auto set = [&](M id, B behaviour, PixelState state) -> PixelMaterialSO& {
        auto& a = Asset(assets, id);
        a.concreteBehaviourType = behaviour;
        a.pixelState = state;
        return a;
    };
    set(M::Blackhole, B::Blackhole, PixelState::Solid);
    set(M::Hail, B::Hail, PixelState::Powder);
    set(M::Sand, B::Powder, PixelState::Powder);
    set(M::Water, B::Liquid, PixelState::Liquid);
    set(M::Steam, B::Gas, PixelState::Gas);
    set(M::Sodium, B::Sodium, PixelState::Powder);
    set(M::Calcium, B::Calcium, PixelState::Solid);
    set(M::Quicklime, B::Quicklime, PixelState::Powder);
    set(M::Thermite, B::Thermite, PixelState::Powder);
    set(M::MoltenThermite, B::MoltenThermite, PixelState::Liquid);
    set(M::ColorSand, B::ColorSand, PixelState::Powder);
    set(M::StainedGlass, B::StainedGlass, PixelState::Solid);
    set(M::MoltenStainedGlass, B::MoltenStainedGlass, PixelState::Liquid);
    set(M::Rainbow, B::Rainbow, PixelState::Solid);
    set(M::Static, B::Static, PixelState::Solid);
    set(M::SodiumAcetate, B::SodiumAcetate, PixelState::Powder);
    set(M::Tin, B::Tin, PixelState::Solid);
    set(M::Pointer, B::Pointer, PixelState::Solid);
    set(M::Ecloner, B::Ecloner, PixelState::Solid).ignoreElements = {M::Wire, M::Fuse};
    set(M::Fuse, B::Fuse, PixelState::Solid);
    set(M::Random, B::Random, PixelState::Powder);
    set(M::StrangeMatter, B::StrangeMatter, PixelState::Powder).ignoreElements = {M::Sand, M::Diamond, M::Empty};
    // Diamond at fortification 1 is the cell that must resist in the Midas and strange matter
    // tests. The unmovable wall separates gilding into Gold from gilding into GoldCoin.
    Asset(assets, M::Diamond).fortification = 1;
    Asset(assets, M::RockWall).isMovable = false;
    // The reaction makes Wood a partner of the Midas touch, and the gilding test relies on this to
    // show that partners are left alone.
    auto& midas = set(M::MidasTouch, B::MidasTouch, PixelState::Liquid);
    ReactionInfo withWood;
    withWood.target = M::Wood;
    withWood.elem1 = M::MidasTouch;
    withWood.elem2 = M::Wood;
    midas.reactions = {withWood};
    // Distinct start temperatures make "keeping heat" visible as a mean.
    for (M id : {M::Quicklime, M::Limestone, M::MoltenThermite, M::Rainbow, M::MetalScrap, M::Flash, M::GoldCoin,
                 M::Gold, M::MoltenGold, M::StrangeMatter})
        Asset(assets, id).startTemperature = 100;
    return assets;
}

// Runs one kernel on the cell at (x, y) and writes the working copy back, as the step does.
Pixel RunKernel(TestWorld& w, int x, int y, Kernel kernel, SimRandom& rnd, int angle = 0, float time = 0) {
    // The first two job arguments are fixed, so a test varies only the cells, the generator, the
    // angle and the time. The generator comes in by reference, which lets the caller compare its
    // state afterwards and so count the draws taken.
    auto job = w.Job(7, 1, angle);
    job.Time = time;
    return RunKernelWith(job, w, kernel, x, y, rnd);
}

// Works on a copy, so the caller's generator stays where it was. A test that expects a kernel to
// take two draws compares the state left behind with Advanced(start, 2).
SimRandom Advanced(SimRandom r, int draws) {
    for (int i = 0; i < draws; ++i) r.NextState();
    return r;
}

// The float draw taken after `skip` others from this state.
float FloatAfter(SimRandom r, int skip) { return Advanced(r, skip).NextFloat(); }

// The n-th generator state (of a fixed sequence) for which the predicate on a copy holds.
template <typename Pred>
SimRandom FindStateWhere(Pred pred, int nth = 0) {
    // The loop ends only on a match, so the predicate must be one that some state satisfies. The
    // multiplier is odd, so different values of s give different seeds until s wraps.
    for (uint32_t s = 1;; ++s) {
        SimRandom r(s * 2654435761u);
        // The order of the two conditions matters: nth drops only when the predicate holds. With
        // nth = 2, two matching states are passed over and the third is returned. The returned
        // state hasn't taken the draws that the predicate looked at, provided the predicate takes
        // its argument by value.
        if (pred(r) && nth-- == 0) return r;
    }
}

// The first state whose draw number `skip` satisfies the predicate.
template <typename Pred>
SimRandom FindState(int skip, Pred pred, int nth = 0) {
    // The skipped draws are taken on a copy. With skip = 1 the returned state still has its first
    // draw ahead of it, and its second draw is the one that satisfies the predicate.
    return FindStateWhere([&](SimRandom r) { return pred(FloatAfter(r, skip)); }, nth);
}

// Empties every cell, so one world (and its table) serves many trials.
void Clear(TestWorld& w) {
    // Each cell is rebuilt with its own coordinates rather than filled from one blank, because
    // cells carry their position and the strange matter test checks that it matches their place in
    // the grid.
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x) w.At(x, y) = Pixel::Empty(x, y);
}

// Both conditions are needed: an erased cell is recognised by hasValue 0, so the material id alone
// doesn't prove that something is there. For an erased cell, test hasValue directly.
bool Is(const Pixel& p, M id) { return p.hasValue == 1 && p.materialId == Id(id); }

// Sand and water share an edge with the black hole and are erased, the second black hole shares an
// edge and stays, and the rock touches only at a corner.
TEST(BlackHoleTest, DeletesTouchingCellsButNotAnotherBlackHole) {
    auto assets = ChemAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Blackhole);
    w.Put(1, 0, M::Sand);
    w.Put(2, 1, M::Blackhole);
    w.Put(0, 1, M::Water);
    w.Put(0, 0, M::Rock);
    SimRandom rnd(99);
    // An unchanged state at the end shows that deletion is certain and takes no draw.
    const uint32_t before = rnd.state;
    RunKernel(w, 1, 1, Kernels::MoveBlackHole, rnd);
    EXPECT_EQ(rnd.state, before);
    EXPECT_EQ(w.At(1, 0).hasValue, 0);
    EXPECT_EQ(w.At(0, 1).hasValue, 0);
    EXPECT_TRUE(Is(w.At(2, 1), M::Blackhole));
    EXPECT_TRUE(Is(w.At(0, 0), M::Rock));  // diagonal
}

// The same rock layout gives the opposite result to the unturned case: the rock straight below at
// (1, 0) survives and the one at the corner (0, 0) is erased.
TEST(BlackHoleTest, ItsNeighboursTurnWithGravity) {
    auto assets = ChemAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Blackhole);
    w.Put(1, 0, M::Rock);
    w.Put(0, 0, M::Rock);
    SimRandom rnd(1);
    // An eighth turn makes the four neighbours the diagonals.
    RunKernel(w, 1, 1, Kernels::MoveBlackHole, rnd, 1);
    EXPECT_TRUE(Is(w.At(1, 0), M::Rock));
    EXPECT_EQ(w.At(0, 0).hasValue, 0);
}

// Falling lowers y in these grids, so row 0 is the floor. From row 5, three moves end in row 2,
// with free cells still below, and so nothing uses the hail up.
TEST(HailTest, FallsThreeCellsAStepAndSurvivesInTheAir) {
    auto assets = ChemAssets();
    TestWorld w(1, 6, assets);
    w.Put(0, 5, M::Hail);
    SimRandom rnd(5);
    // The returned pixel carries its position after the move, so p.y is 2 although the kernel was
    // called on row 5. The count of 1 shows that the starting cell was vacated.
    const Pixel p = RunKernel(w, 0, 5, Kernels::MoveHail, rnd);
    EXPECT_TRUE(Is(p, M::Hail));
    EXPECT_EQ(p.y, 2);
    EXPECT_TRUE(Is(w.At(0, 2), M::Hail));
    EXPECT_EQ(w.Count(M::Hail), 1);
}

// Only row 2 is free between the two hailstones, so the upper one moves a single cell and stops.
// Unlike the landings tested next, contact with hail leaves both stones in place.
TEST(HailTest, PilesUpOnHail) {
    auto assets = ChemAssets();
    TestWorld w(1, 4, assets);
    w.Put(0, 0, M::Rock);
    w.Put(0, 1, M::Hail);
    w.Put(0, 3, M::Hail);
    SimRandom rnd(5);
    const uint32_t before = rnd.state;
    const Pixel p = RunKernel(w, 0, 3, Kernels::MoveHail, rnd);
    EXPECT_TRUE(Is(p, M::Hail));
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(w.Count(M::Hail), 2);
    EXPECT_EQ(rnd.state, before);  // a move into empty space and landing on hail draw nothing
}

// One row of the landing table. The break list has at most one entry, so the product doesn't
// depend on which entry a draw would pick.
struct HailLanding {
    const char* name;
    M below;
    float fortification;
    std::vector<M> breakInto;
    M expectedBelow;  // Empty when the cell below is erased
};

// The stone starts directly on the cell under test, so its first move is already the landing.
// Fortification 0 breaks and 1 resists whatever the draw, which is why one expected result holds
// for all 20 seeds.
TEST(HailTest, LandingUsesTheHailstoneUp) {
    const HailLanding cases[] = {
        {"powder that breaks", M::Sand, 0, {M::Dirt}, M::Dirt},
        {"powder that cannot break is cleared", M::Sand, 0, {}, M::Empty},
        {"powder of fortification 1 never breaks", M::Sand, 1, {M::Dirt}, M::Sand},
        {"powder breaking into Empty is cleared", M::Sand, 0, {M::Empty}, M::Empty},
        {"water is not a powder", M::Water, 0, {M::Dirt}, M::Water},
        {"a solid is not a powder", M::Rock, 0, {M::Dirt}, M::Rock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto assets = ChemAssets();
        Asset(assets, c.below).fortification = c.fortification;
        Asset(assets, c.below).breakIntoElements = c.breakInto;
        TestWorld w(1, 3, assets);
        w.Put(0, 0, c.below);
        w.Put(0, 1, M::Hail);
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SimRandom rnd(seed * 7919u);
            // Both cells must be laid again for each seed, since the previous run erased the hail
            // and may have changed or erased the cell below.
            w.Put(0, 0, c.below);
            w.Put(0, 1, M::Hail);
            const Pixel p = RunKernel(w, 0, 1, Kernels::MoveHail, rnd);
            EXPECT_EQ(p.hasValue, 0);
            EXPECT_EQ(w.At(0, 1).hasValue, 0);
            // Erasure is read from hasValue because Is demands hasValue 1 and would fail for a
            // cleared cell.
            if (c.expectedBelow == M::Empty) EXPECT_EQ(w.At(0, 0).hasValue, 0);
            else EXPECT_TRUE(Is(w.At(0, 0), c.expectedBelow));
        }
    }
}

TEST(HailTest, HitsTheFloorAfterFallingPartWay) {
    auto assets = ChemAssets();
    // Three rows give the hail one free cell fewer than the three it can cover: it goes from row 2
    // to 1 to 0, and the third move is the one that meets the border.
    TestWorld w(1, 3, assets);
    w.Put(0, 2, M::Hail);
    SimRandom rnd(8);
    RunKernel(w, 0, 2, Kernels::MoveHail, rnd);
    // Two moves, then the border: used up.
    EXPECT_EQ(w.Count(M::Hail), 0);
}

TEST(SodiumTest, VanishesOnlyWhereAirTouchesIt) {
    auto assets = ChemAssets();
    // Bottom middle of a 3 x 2 world between rocks: one free side (up). MovePowder draws its
    // coin flip, then one draw for the free side.
    auto make = [&] {
        TestWorld w(3, 2, assets);
        w.Put(0, 0, M::Rock);
        w.Put(2, 0, M::Rock);
        w.Put(1, 0, M::Sodium);
        return w;
    };
    {
        TestWorld w = make();
        // Skipping one draw passes over the coin flip, so it is the free side's draw that falls
        // below 0.005 and removes the sodium.
        SimRandom rnd = FindState(1, [](float f) { return f < 0.005f; });
        EXPECT_EQ(RunKernel(w, 1, 0, Kernels::MoveSodium, rnd).hasValue, 0);
    }
    {
        TestWorld w = make();
        SimRandom rnd = FindState(1, [](float f) { return f >= 0.005f; });
        // Computed before the run, because RunKernel advances rnd. Two draws in total also show
        // that the border below the sodium doesn't count as a free side: it would have cost a
        // third.
        const SimRandom expected = Advanced(rnd, 2);
        EXPECT_TRUE(Is(RunKernel(w, 1, 0, Kernels::MoveSodium, rnd), M::Sodium));
        EXPECT_EQ(rnd.state, expected.state);
    }
    {
        TestWorld w = make();
        // With the top closed as well, the sodium has rock on three sides and the border below, so
        // no draw can make it vanish.
        w.Put(1, 1, M::Rock);
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            SimRandom rnd(seed * 31u);
            ASSERT_TRUE(Is(RunKernel(w, 1, 0, Kernels::MoveSodium, rnd), M::Sodium));
        }
    }
}

TEST(CalciumTest, TurnsToQuicklimeInAirKeepingHeat) {
    auto assets = ChemAssets();
    TestWorld w(1, 2, assets);
    w.Put(0, 0, M::Calcium);
    w.At(0, 0).temperature = 40;
    // Down is the border; up is the only free side and takes the first draw.
    SimRandom rnd = FindState(0, [](float f) { return f < 0.005f; });
    const Pixel p = RunKernel(w, 0, 0, Kernels::MoveCalcium, rnd);
    EXPECT_TRUE(Is(p, M::Quicklime));
    // ChemAssets starts Quicklime at 100, so a calcium cell at 40 gives (40 + 100) / 2 = 70.
    // Getting 100 would mean that the old heat was dropped, and 40 that the mean wasn't taken.
    EXPECT_FLOAT_EQ(p.temperature, (40.0f + 100.0f) * 0.5f);

    w.Put(0, 0, M::Calcium);
    w.Put(0, 1, M::Rock);
    // Draws are taken per free side, so a cell between the border and a rock must leave the
    // generator untouched.
    SimRandom enclosed(3);
    const uint32_t before = enclosed.state;
    EXPECT_TRUE(Is(RunKernel(w, 0, 0, Kernels::MoveCalcium, enclosed), M::Calcium));
    EXPECT_EQ(enclosed.state, before);
}

// Three temperature ranges are covered: 2500 lights the free neighbours, 20 allows setting into
// limestone, and 1000 does neither.
TEST(QuicklimeTest, GlowsAbove2400AndSetsInCoolAir) {
    auto assets = ChemAssets();
    {
        TestWorld w(3, 3, assets);
        w.Put(1, 1, M::Quicklime);
        w.Put(1, 0, M::Rock);
        w.At(1, 1).temperature = 2500;
        SimRandom rnd(11);
        const Pixel p = RunKernel(w, 1, 1, Kernels::MoveQuicklime, rnd);
        EXPECT_TRUE(Is(p, M::Quicklime));
        EXPECT_EQ(w.Count(M::Flash), 3);
        for (auto pos : {int2{1, 2}, int2{0, 1}, int2{2, 1}}) {
            EXPECT_TRUE(Is(w.At(pos.x, pos.y), M::Flash));
            // The flash takes over the full 2500 of the quicklime. A mean with its own start
            // temperature would be (2500 + 100) / 2 = 1300.
            EXPECT_FLOAT_EQ(w.At(pos.x, pos.y).temperature, 2500.0f);
        }
        EXPECT_TRUE(Is(w.At(1, 0), M::Rock));
    }
    {
        TestWorld w(1, 2, assets);
        w.Put(0, 0, M::Quicklime);
        w.At(0, 0).temperature = 20;
        SimRandom rnd = FindState(0, [](float f) { return f < 0.05f; });
        const Pixel p = RunKernel(w, 0, 0, Kernels::MoveQuicklime, rnd);
        EXPECT_TRUE(Is(p, M::Limestone));
        // The mean of 20 and Limestone's start temperature of 100.
        EXPECT_FLOAT_EQ(p.temperature, 60.0f);
    }
    {
        // Between the thresholds nothing happens and nothing is drawn.
        TestWorld w(1, 2, assets);
        w.Put(0, 0, M::Quicklime);
        // The cell above is free, so the temperature alone keeps the quicklime from drawing and
        // setting.
        w.At(0, 0).temperature = 1000;
        SimRandom rnd(4);
        const uint32_t before = rnd.state;
        EXPECT_TRUE(Is(RunKernel(w, 0, 0, Kernels::MoveQuicklime, rnd), M::Quicklime));
        EXPECT_EQ(rnd.state, before);
        EXPECT_EQ(w.Count(M::Flash), 0);
    }
}

// The 1 x 1 world gives the powder nowhere to go, so the same cell serves both runs and the
// burning flag is the only difference between them.
TEST(ThermiteTest, BurningThermiteMeltsAt2200) {
    auto assets = ChemAssets();
    TestWorld w(1, 1, assets);
    w.Put(0, 0, M::Thermite);
    SimRandom rnd(2);
    EXPECT_TRUE(Is(RunKernel(w, 0, 0, Kernels::MoveThermite, rnd), M::Thermite));
    w.At(0, 0).isBurning = 1;
    const Pixel p = RunKernel(w, 0, 0, Kernels::MoveThermite, rnd);
    EXPECT_TRUE(Is(p, M::MoltenThermite));
    // The product is put at exactly 2200. The start temperature of 100 that ChemAssets gives
    // molten thermite isn't averaged in.
    EXPECT_FLOAT_EQ(p.temperature, 2200.0f);
}

TEST(ThermiteTest, MoltenThermiteFlowsAndHeatsUp) {
    auto assets = ChemAssets();
    TestWorld w(1, 2, assets);
    w.Put(0, 1, M::MoltenThermite);
    w.At(0, 1).temperature = 2200;
    SimRandom rnd(2);
    const Pixel p = RunKernel(w, 0, 1, Kernels::MoveMoltenThermite, rnd);
    EXPECT_EQ(p.y, 0);
    // One run of the kernel both moves the cell down and adds one degree: 2200 becomes 2201 in the
    // new row.
    EXPECT_FLOAT_EQ(p.temperature, 2201.0f);
}

TEST(ColorCycleTest, ColourSandTakesTheHueOfItsBirthTime) {
    auto assets = ChemAssets();
    TestWorld w(1, 1, assets);
    w.Put(0, 0, M::ColorSand);
    // An alpha other than 255 is set on purpose, since the sand's colouring is expected to
    // overwrite it. Stained glass, tested next, keeps its own.
    w.At(0, 0).a = 10;
    SimRandom rnd(2);
    // Seven seconds is 420 degrees: the same hue as one second.
    const Pixel p = RunKernel(w, 0, 0, Kernels::MoveColorSand, rnd, 0, 7.0f);
    const Color32 expected = PixelFactory::HSLToColor32(60.0f / 360.0f, 1, 0.65f, 1);
    EXPECT_EQ(p.GetColor(), (Color32{expected.r, expected.g, expected.b, 255}));
    // At a lifeTime of 1 the sand is no longer newborn, so time 3, which would mean a hue of 180
    // degrees, must leave the first colour in place.
    w.At(0, 0).lifeTime = 1;
    EXPECT_EQ(RunKernel(w, 0, 0, Kernels::MoveColorSand, rnd, 0, 3.0f).GetColor(), p.GetColor());
}

// Both kernels share one rule and differ in lightness. At two seconds the hue is 2 * 60 = 120
// degrees, and the alpha of 90 has to come through unchanged. At a lifeTime of 5, a run at four
// seconds must not shift the hue to 240.
TEST(ColorCycleTest, StainedGlassKeepsItsAlphaAndColour) {
    struct Case {
        M id;
        Kernel kernel;
        float lightness;
    };
    for (const Case c : {Case{M::StainedGlass, Kernels::MoveStainedGlass, 0.3f},
                         Case{M::MoltenStainedGlass, Kernels::MoveMoltenStainedGlass, 0.6f}}) {
        auto assets = ChemAssets();
        TestWorld w(1, 1, assets);
        w.Put(0, 0, c.id);
        w.At(0, 0).a = 90;
        SimRandom rnd(2);
        const Pixel p = RunKernel(w, 0, 0, c.kernel, rnd, 0, 2.0f);
        const Color32 e = PixelFactory::HSLToColor32(120.0f / 360.0f, 0.4f, c.lightness, 1);
        EXPECT_EQ(p.GetColor(), (Color32{e.r, e.g, e.b, 90}));
        w.At(0, 0).lifeTime = 5;
        EXPECT_EQ(RunKernel(w, 0, 0, c.kernel, rnd, 0, 4.0f).GetColor(), p.GetColor());
    }
}

TEST(RainbowTest, BandsFollowPositionAndTimeWithoutDraws) {
    auto assets = ChemAssets();
    TestWorld w(4, 2, assets);
    for (int x = 0; x < 4; ++x) w.Put(x, 0, M::Rainbow);
    w.Put(0, 1, M::Rainbow);
    SimRandom rnd(77);
    const uint32_t before = rnd.state;
    // Colour depends on position and time alone, so the calls can be repeated in any order. Where
    // one frame is compared with one cell, a small amount is added to the 60th so that rounding
    // cannot leave the time just short of the next frame.
    auto colourAt = [&](int x, int y, float time) { return RunKernel(w, x, y, Kernels::MoveRainbow, rnd, 0, time).GetColor(); };
    const Color32 origin = colourAt(0, 0, 0);
    EXPECT_EQ(origin.r, 0);  // cos 0 = 1
    // The angle is a third of a full turn, with a cosine of about -0.5, so green is floor(1.5 *
    // 127) = floor(190.5) = 190. By the same formula red is 0, as 1 - cos 0 is 0.
    const double g = std::floor((1.0 - std::cos(static_cast<double>(2.0943952f))) * 127.0);
    EXPECT_EQ(origin.g, static_cast<uint8_t>(g));
    // A step of one 60th of a second moves the bands by one cell; x and y count alike.
    EXPECT_EQ(colourAt(1, 0, 0), colourAt(0, 0, 1.0f / 60.0f + 1e-4f));
    // Since x and y weigh the same, cells with an equal x + y share a colour and the bands run
    // diagonally.
    EXPECT_EQ(colourAt(1, 0, 0), colourAt(0, 1, 0));
    EXPECT_NE(colourAt(3, 0, 0), origin);
    // A time that is not a number counts as frame 0.
    EXPECT_EQ(colourAt(0, 0, std::numeric_limits<float>::quiet_NaN()), origin);
    EXPECT_EQ(rnd.state, before);
}

// The rainbow sits on the right edge of the static cell, and one whole step is enough to convert
// it. Compare the next test, where the rainbow is only at a corner.
TEST(StaticTest, BecomesRainbowNextToRainbow) {
    auto assets = ChemAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Static);
    w.At(1, 1).temperature = 40;
    w.Put(2, 1, M::Rainbow);
    w.Step(5);
    EXPECT_TRUE(Is(w.At(1, 1), M::Rainbow));
    EXPECT_EQ(w.Count(M::Static), 0);
}

TEST(StaticTest, FlickersBetweenThreeGreysWhenAlone) {
    auto assets = ChemAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Static);
    w.Put(0, 0, M::Rainbow);  // a diagonal does not count
    SimRandom rnd(21);
    bool seen[3] = {false, false, false};
    for (int i = 0; i < 60; ++i) {
        // The copy is taken before the kernel runs and draws from the same state, so it foretells
        // which grey will be chosen: 0 gives 255, 1 gives 136 and 2 gives 0.
        SimRandom predict = rnd;
        const int k = predict.NextInt(3);
        const Pixel p = RunKernel(w, 1, 1, Kernels::MoveStatic, rnd);
        ASSERT_TRUE(Is(p, M::Static));
        const uint8_t expected = k == 0 ? 255 : (k == 1 ? 136 : 0);
        // The pixel's own alpha is used in the expected colour, so the comparison checks the three
        // colour channels and leaves alpha open.
        EXPECT_EQ(p.GetColor(), (Color32{expected, expected, expected, p.a}));
        seen[k] = true;
    }
    // Makes sure that the 60 runs really met each grey, as otherwise the checks in the loop would
    // have covered only part of the rule.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(SodiumAcetateTest, PushesOutItsFoamOneCellAStep) {
    auto assets = ChemAssets();
    TestWorld w(1, 3, assets);
    w.Put(0, 0, M::SodiumAcetate);
    w.At(0, 0).spoutElement = 3;
    SimRandom rnd(6);
    Pixel p = RunKernel(w, 0, 0, Kernels::MoveSodiumAcetate, rnd);
    EXPECT_EQ(p.spoutElement, 2);
    EXPECT_TRUE(Is(w.At(0, 1), M::Foam));
    // The foam receives the count as it was before the push, 3, while the source drops to 2.
    EXPECT_EQ(w.At(0, 1).spoutElement, 3);
    // Blocked above: nothing pushed, nothing spent.
    p = RunKernel(w, 0, 0, Kernels::MoveSodiumAcetate, rnd);
    EXPECT_EQ(p.spoutElement, 2);
    EXPECT_EQ(w.Count(M::Foam), 1);
}

TEST(SodiumAcetateTest, WithoutFoamLeftItFizzesAQuarterOfTheSteps) {
    auto assets = ChemAssets();
    {
        TestWorld w(1, 2, assets);
        w.Put(0, 0, M::SodiumAcetate);
        // The foam count of the source is left as Put made it, so the push of the previous test
        // doesn't apply and a draw below 0.25 decides. The foam made this way carries a count of
        // 0.
        SimRandom rnd = FindState(0, [](float f) { return f < 0.25f; });
        RunKernel(w, 0, 0, Kernels::MoveSodiumAcetate, rnd);
        EXPECT_TRUE(Is(w.At(0, 1), M::Foam));
        EXPECT_EQ(w.At(0, 1).spoutElement, 0);
    }
    {
        // The draw is taken even when the cell above is occupied.
        TestWorld w(1, 2, assets);
        w.Put(0, 0, M::SodiumAcetate);
        w.Put(0, 1, M::Rock);
        SimRandom rnd = FindState(0, [](float f) { return f < 0.25f; });
        const SimRandom expected = Advanced(rnd, 1);
        RunKernel(w, 0, 0, Kernels::MoveSodiumAcetate, rnd);
        EXPECT_EQ(rnd.state, expected.state);
        EXPECT_EQ(w.Count(M::Foam), 0);
    }
}

TEST(TinTest, CrumblesOnlyBelow13Point2) {
    auto assets = ChemAssets();
    TestWorld w(1, 1, assets);
    w.Put(0, 0, M::Tin);
    // The limit is exclusive: at exactly 13.2 tin stays and takes no draw. The generator is
    // therefore unmoved, and the same lucky draw below 0.0005 is still waiting for the second run
    // at temperature 0.
    w.At(0, 0).temperature = 13.2f;
    SimRandom rnd = FindState(0, [](float f) { return static_cast<double>(f) < 0.0005; });
    const SimRandom start = rnd;
    EXPECT_TRUE(Is(RunKernel(w, 0, 0, Kernels::MoveTin, rnd), M::Tin));
    EXPECT_EQ(rnd.state, start.state);
    w.At(0, 0).temperature = 0;
    const Pixel p = RunKernel(w, 0, 0, Kernels::MoveTin, rnd);
    EXPECT_TRUE(Is(p, M::MetalScrap));
    // The mean of 0 and MetalScrap's start temperature of 100.
    EXPECT_FLOAT_EQ(p.temperature, 50.0f);
}

// Steps are run instead of a lone kernel call because the life span is measured in steps: the
// pointer is still there after the first and gone after the second.
TEST(PointerTest, LivesOneStep) {
    auto assets = ChemAssets();
    TestWorld w(1, 1, assets);
    w.Put(0, 0, M::Pointer);
    w.Step(1);
    EXPECT_TRUE(Is(w.At(0, 0), M::Pointer));
    w.Step(2);
    EXPECT_EQ(w.At(0, 0).hasValue, 0);
}

// A clone of 0 stands for nothing learnt. The warm sand below could be cloned, yet neither its
// material nor its temperature of 70 may be taken over.
TEST(EclonerTest, WithoutACloneItNeverChoosesByItself) {
    auto assets = ChemAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Ecloner);
    w.Put(1, 0, M::Sand);
    w.At(1, 0).temperature = 70;
    SimRandom rnd(1);
    const Pixel p = RunKernel(w, 1, 1, Kernels::MoveEcloner, rnd);
    EXPECT_EQ(p.clone, 0);
    EXPECT_FLOAT_EQ(p.temperature, 0.0f);
}

// Neighbours are visited down, up, right, left, and the search stops at the first that yields a
// material. In the ignored-material row the wire below is refused, the cell above is empty, and
// the sand on the right is learnt, so the expected temperature is 3.
TEST(EclonerTest, RelearnsFromTheFirstNeighbourItMayClone) {
    struct Case {
        const char* name;
        M down, up, right, left;
        uint16_t upClone;
        int expectedClone;
        float expectedTemperature;  // the last visited neighbour's
    };
    const Case cases[] = {
        {"down first", M::Sand, M::Rock, M::Rock, M::Rock, 0, Id(M::Sand), 1},
        {"own material skipped", M::Ecloner, M::Rock, M::Sand, M::Sand, 0, Id(M::Rock), 2},
        {"a neighbour's clone is taken", M::Ecloner, M::Ecloner, M::Sand, M::Sand, Id(M::Water), Id(M::Water), 2},
        {"ignored material skipped", M::Wire, M::Empty, M::Sand, M::Rock, 0, Id(M::Sand), 3},
        {"fuse learnt though ignored", M::Fuse, M::Rock, M::Rock, M::Rock, 0, Id(M::Fuse), 1},
        {"nothing to learn keeps the clone", M::Ecloner, M::Wire, M::Empty, M::Empty, 0, Id(M::Glass), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto assets = ChemAssets();
        TestWorld w(3, 3, assets);
        w.Put(1, 1, M::Ecloner);
        // Starting from Glass, which none of the neighbours offers, makes relearning visible and
        // lets the last row show that a failed search keeps the old clone.
        w.At(1, 1).clone = static_cast<uint16_t>(Id(M::Glass));
        const std::pair<int2, M> around[] = {{{1, 0}, c.down}, {{1, 2}, c.up}, {{2, 1}, c.right}, {{0, 1}, c.left}};
        float t = 1;
        for (const auto& [pos, id] : around) {
            if (id != M::Empty) {
                w.Put(pos.x, pos.y, id);
                w.At(pos.x, pos.y).temperature = t;
            }
            // The temperature rises even past an empty cell, so 1, 2, 3 and 4 always mean down,
            // up, right and left. The ecloner's final temperature thus tells how far it looked. In
            // the last row it is 2, since the empty sides leave no temperature behind.
            t += 1;
        }
        // Set after the loop because placing the upper neighbour there would replace the whole
        // cell, including its clone.
        w.At(1, 2).clone = c.upClone;
        SimRandom rnd(1);
        const Pixel p = RunKernel(w, 1, 1, Kernels::MoveEcloner, rnd);
        EXPECT_EQ(p.clone, c.expectedClone);
        EXPECT_FLOAT_EQ(p.temperature, c.expectedTemperature);
    }
}

// Lighting and burning out are decided in the same run. A charge of 0.5 lights an unlit fuse and
// is already low enough to burn it out, whereas 0.999 keeps a lit one going. With neither charge
// nor light, nothing happens.
TEST(FuseTest, LightsOnAChargeAndBurnsOutAsItFades) {
    struct Case {
        const char* name;
        float charge;
        int16_t lit;
        bool burnsOut;
        int16_t litAfter;
    };
    const Case cases[] = {
        {"exactly 1 lights and stays", 1.0f, 0, false, 1},
        {"0.999 lit stays", 0.999f, 1, false, 1},
        {"fading lit fuse burns out", 0.75f, 1, true, 0},
        {"a weak first charge lights and burns out at once", 0.5f, 0, true, 0},
        {"uncharged and unlit does nothing", 0.0f, 0, false, 0},
        {"lit and uncharged burns out", 0.0f, 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto assets = ChemAssets();
        TestWorld w(1, 1, assets);
        w.Put(0, 0, M::Fuse);
        w.At(0, 0).electricCharge = c.charge;
        w.At(0, 0).attributeValue = c.lit;
        w.At(0, 0).temperature = 40;
        SimRandom rnd(3);
        const Pixel p = RunKernel(w, 0, 0, Kernels::MoveFuse, rnd);
        // A burnt-out fuse has become a Flash, with its charge cleared and a temperature of (40 +
        // 100) / 2 = 70. The litAfter column is compared only for fuses that remain.
        if (c.burnsOut) {
            EXPECT_TRUE(Is(p, M::Flash));
            EXPECT_EQ(p.electricCharge, 0.0f);
            EXPECT_FLOAT_EQ(p.temperature, 70.0f);
        } else {
            EXPECT_TRUE(Is(p, M::Fuse));
            EXPECT_EQ(p.attributeValue, c.litAfter);
            EXPECT_EQ(p.electricCharge, c.charge);
        }
    }
}

// Nothing recharges the fuse between the steps, so the charge has to fade by itself. The first
// step only lights it and the second finds it too weak.
TEST(FuseTest, AFullChargeBurnsOutOnTheStepAfter) {
    auto assets = ChemAssets();
    TestWorld w(1, 1, assets);
    w.Put(0, 0, M::Fuse);
    w.At(0, 0).electricCharge = 1.0f;
    w.Step(1);
    EXPECT_TRUE(Is(w.At(0, 0), M::Fuse));
    EXPECT_EQ(w.At(0, 0).attributeValue, 1);
    w.Step(2);
    EXPECT_TRUE(Is(w.At(0, 0), M::Flash));
}

TEST(RandomTest, BecomesAnEntryOfTheRandomListWithoutKeepingHeat) {
    auto assets = ChemAssets();
    TestWorld w(1, 1, assets);
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        w.Put(0, 0, M::Random);
        w.At(0, 0).temperature = 500;
        SimRandom rnd(seed * 104729u);
        SimRandom predict = rnd;
        // The index is drawn from a copy of the same state, so the bound of 44 must agree with the
        // kernel's own draw, and the list must have at least that many entries.
        const int expected = Id(PixelFactory::RandomCollection()[static_cast<size_t>(predict.NextInt(44))]);
        const Pixel p = RunKernel(w, 0, 0, Kernels::MoveRandom, rnd);
        EXPECT_EQ(p.materialId, expected);
        // The 500 set above must leave no trace. For a material that starts at 100, a mean would
        // give 300 instead of 100.
        EXPECT_FLOAT_EQ(p.temperature, w.factory.Material(expected).startTemperature);
    }
}

// The Midas touch sits on the bottom row between two cells, so it cannot flow; the 3 x 4
// cells around it hold one case each.
struct MidasCase {
    const char* name;
    int2 pos;
    M id;
    float temperature;
    M gold;  // Empty: never changes
};

// Gilding is a matter of chance, so a single run proves little. Over 60 seeds each cell is either
// untouched or changed exactly as its row says, and at the end every row with a product must have
// changed at least once.
TEST(MidasTouchTest, GildsWhatItTouchesByState) {
    const MidasCase cases[] = {
        {"movable solid -> coin", {0, 0}, M::Rock, 20, M::GoldCoin},
        {"unmovable wall -> gold", {2, 0}, M::RockWall, 20, M::Gold},
        {"cold liquid -> more Midas", {0, 1}, M::Water, 20, M::MidasTouch},
        {"hot liquid -> molten gold", {1, 1}, M::Water, 600, M::MoltenGold},
        {"gas -> gold spray paint", {2, 1}, M::Steam, 20, M::SprayPaint},
        {"fortification 1 resists", {0, 2}, M::Diamond, 20, M::Empty},
        {"a reaction partner is left alone", {1, 2}, M::Wood, 20, M::Empty},
        {"another Midas cell is left alone", {2, 2}, M::MidasTouch, 20, M::Empty},
        {"three rows up is reached", {1, 3}, M::Sand, 20, M::GoldCoin},
    };
    auto assets = ChemAssets();
    bool gilded[std::size(cases)] = {};
    TestWorld w(4, 5, assets);
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // Earlier rounds leave gold, coins and paint behind, so the grid is emptied and the whole
        // layout placed again for each seed.
        Clear(w);
        w.Put(1, 0, M::MidasTouch);
        for (const auto& c : cases) {
            w.Put(c.pos.x, c.pos.y, c.id);
            w.At(c.pos.x, c.pos.y).temperature = c.temperature;
        }
        w.Put(3, 0, M::Rock);  // two columns away
        w.Put(1, 4, M::Rock);  // four rows up
        SimRandom rnd(seed * 6151u);
        const Pixel p = RunKernel(w, 1, 0, Kernels::MoveMidasTouch, rnd);
        // The case positions are chosen around the Midas cell, so the rest of the round makes
        // sense only if it hasn't flowed away.
        ASSERT_EQ(p.x, 1);
        ASSERT_EQ(p.y, 0);
        EXPECT_TRUE(Is(w.At(3, 0), M::Rock));
        EXPECT_TRUE(Is(w.At(1, 4), M::Rock));
        for (size_t i = 0; i < std::size(cases); ++i) {
            const auto& c = cases[i];
            SCOPED_TRACE(c.name);
            const Pixel& cell = w.At(c.pos.x, c.pos.y);
            // The temperature is compared too, because for the neighbouring Midas cell an
            // unchanged id would not show whether it had been converted into itself.
            if (Is(cell, c.id) && cell.temperature == c.temperature) continue;  // resisted
            // A cell that gets here has changed, which is a failure for the rows whose product is
            // Empty.
            ASSERT_NE(c.gold, M::Empty);
            ASSERT_TRUE(Is(cell, c.gold));
            // For the hot water at 600 this is (600 + 100) / 2 = 350, and for the rock at 20 it is
            // 60.
            EXPECT_FLOAT_EQ(cell.temperature, (c.temperature + w.factory.Material(Id(c.gold)).startTemperature) * 0.5f);
            // Paint is checked against a range for each channel instead of one fixed colour.
            if (c.gold == M::SprayPaint) {
                EXPECT_GE(cell.r, 241);
                EXPECT_GE(cell.g, 209);
                EXPECT_LE(cell.g, 244);
                EXPECT_GE(cell.b, 80);
                EXPECT_LE(cell.b, 144);
            }
            gilded[i] = true;
        }
    }
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(gilded[i], cases[i].gold != M::Empty) << cases[i].name;
}

TEST(MidasTouchTest, ResistsAQuarterOfTheTimeAtLeast) {
    // Fortification below 0.25 counts as 0.25; each gilding attempt takes one draw.
    auto assets = ChemAssets();
    // At 0.1 the rock lies under the floor of 0.25. A draw from 0.1 up to 0.25 would gild it by
    // its own value and is resisted only because of the floor.
    Asset(assets, M::Rock).fortification = 0.1f;
    TestWorld w(3, 1, assets);
    w.Put(0, 0, M::Rock);
    w.Put(1, 0, M::MidasTouch);
    w.Put(2, 0, M::RockWall);
    // MoveLiquid takes five draws here: spreading, three picks, the side order.
    SimRandom rnd = FindState(5, [](float f) { return f < 0.25f && f >= 0.1f; });
    // Read before the kernel moves the generator. The rock uses draw 5 and the wall draw 6, so the
    // wall may go either way and its result is judged by its own draw.
    const float wallDraw = FloatAfter(rnd, 6);
    RunKernel(w, 1, 0, Kernels::MoveMidasTouch, rnd);
    EXPECT_TRUE(Is(w.At(0, 0), M::Rock));
    EXPECT_TRUE(Is(w.At(2, 0), wallDraw < 0.25f ? M::RockWall : M::Gold));
}

TEST(StrangeMatterTest, NeverSwapsWithTheBorder) {
    // Its ignore list holds Empty, the border's material: the down draw below 0.05 would swap.
    auto assets = ChemAssets();
    TestWorld w(2, 2, assets);
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Clear(w);
        w.Put(0, 0, M::StrangeMatter);
        w.Put(1, 1, M::StrangeMatter);
        // The seed serves as the match number here, so each round starts from a different state
        // whose first draw is below 0.05.
        SimRandom rnd = FindState(0, [](float f) { return f < 0.05f; }, static_cast<int>(seed));
        RunKernel(w, 0, 0, Kernels::MoveStrangeMatter, rnd);
        w.Step(seed);
        int borders = 0;
        // A swap with the border would bring a border cell into the grid and lose a strange matter
        // cell, so both are counted. The coordinates checked below would also reveal a cell that
        // was moved without being updated.
        for (const auto& c : w.cells) borders += c.isBorder;
        ASSERT_EQ(borders, 0);
        ASSERT_EQ(w.Count(M::StrangeMatter), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                ASSERT_EQ(w.At(x, y).x, x);
                ASSERT_EQ(w.At(x, y).y, y);
            }
    }
}

TEST(StrangeMatterTest, TurnsListedSideNeighboursAndSwapsWithListedOnesBelow) {
    auto assets = ChemAssets();
    {
        TestWorld w(3, 3, assets);
        w.Put(1, 1, M::StrangeMatter);
        w.Put(0, 1, M::Sand);     // listed, fortification 0
        w.Put(2, 1, M::Diamond);  // listed, fortification 1
        w.Put(1, 0, M::Rock);     // not listed
        w.At(0, 1).temperature = 40;
        SimRandom rnd(12);
        // Sand turns and takes the mean (40 + 100) / 2 = 70. Diamond is listed too but is
        // protected by its fortification, and the rock below is not listed, so it neither swaps
        // nor turns.
        RunKernel(w, 1, 1, Kernels::MoveStrangeMatter, rnd);
        EXPECT_TRUE(Is(w.At(0, 1), M::StrangeMatter));
        EXPECT_FLOAT_EQ(w.At(0, 1).temperature, 70.0f);
        EXPECT_TRUE(Is(w.At(2, 1), M::Diamond));
        EXPECT_TRUE(Is(w.At(1, 0), M::Rock));
    }
    {
        TestWorld w(1, 3, assets);
        w.Put(0, 2, M::StrangeMatter);
        w.Put(0, 1, M::Sand);
        w.Put(0, 0, M::Rock);
        // Draw 0 is the down neighbour's; below 0.05 it swaps. Draw 1 (the sand, now above)
        // must not swap it back.
        SimRandom rnd = FindStateWhere([](SimRandom r) { return r.NextFloat() < 0.05f && r.NextFloat() >= 0.05f; });
        const Pixel p = RunKernel(w, 0, 2, Kernels::MoveStrangeMatter, rnd);
        EXPECT_EQ(p.y, 1);
        EXPECT_TRUE(Is(w.At(0, 1), M::StrangeMatter));
        EXPECT_TRUE(Is(w.At(0, 2), M::Sand));
        SimRandom miss = FindState(0, [](float f) { return f >= 0.05f; });
        // The swap left sand in row 2 and strange matter in row 1, so both are placed again. The
        // rock in row 0 is still there.
        w.Put(0, 2, M::StrangeMatter);
        w.Put(0, 1, M::Sand);
        EXPECT_EQ(RunKernel(w, 0, 2, Kernels::MoveStrangeMatter, miss).y, 2);
    }
}

TEST(StrangeMatterTest, FallsLikeAPowderAndRarelySideways) {
    auto assets = ChemAssets();
    TestWorld w(3, 3, assets);
    w.Put(1, 2, M::StrangeMatter);
    SimRandom rnd(9);
    const Pixel p = RunKernel(w, 1, 2, Kernels::MoveStrangeMatter, rnd);
    EXPECT_EQ(p.y, 1);
    // On the floor with only the sides free it moves only on the steps that add a side.
    int moved = 0;
    const int trials = 2000;
    // In a single row the border closes off the way down, so any change of x comes from a side
    // having been added to the move.
    TestWorld f(3, 1, assets);
    for (int i = 0; i < trials; ++i) {
        Clear(f);
        f.Put(1, 0, M::StrangeMatter);
        // Each trial gets its own seed, and the added 1 makes trial 0 start from seed 1 rather
        // than 0.
        SimRandom r(static_cast<uint32_t>(i) * 2246822519u + 1u);
        moved += RunKernel(f, 1, 0, Kernels::MoveStrangeMatter, r).x != 1 ? 1 : 0;
    }
    // Either side is added with chance 0.1: 1 - 0.9^2 = 0.19.
    EXPECT_GT(moved, trials * 15 / 100);
    // With 2000 trials about 380 moves are expected, and the limits are 300 and 460. The seeds are
    // fixed, so the count is the same on each run.
    EXPECT_LT(moved, trials * 23 / 100);
}

TEST(CementTest, SetsIntoConcreteOnlyWhenOld) {
    auto assets = ChemAssets();
    // ChemAssets doesn't set up cement, so its liquid state is given here. Its behaviour type can
    // stay as it is because the kernel is passed in directly.
    Asset(assets, M::Cement).pixelState = PixelState::Liquid;
    TestWorld w(1, 1, assets);
    w.Put(0, 0, M::Cement);
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        SimRandom rnd(seed * 7u);
        ASSERT_TRUE(Is(RunKernel(w, 0, 0, Kernels::MoveCement, rnd), M::Cement));
    }
    // Age is the condition under test: the fresh cell above stayed cement for 100 seeds, and at
    // 101 a draw below 0.1 is enough to set it.
    w.At(0, 0).lifeTime = 101;
    // MoveLiquid takes five draws in a 1 x 1 world, then the setting draw.
    SimRandom rnd = FindState(5, [](float f) { return f < 0.1f; });
    EXPECT_TRUE(Is(RunKernel(w, 0, 0, Kernels::MoveCement, rnd), M::Concrete));
}

}  // namespace
}  // namespace Tessark::Simulator
