/*
 * Checks the plant kernels one cell at a time, then all together in a full simulation. Most tests
 * build a small TestWorld, place a few cells, set their growth fields by hand and call RunKernel
 * once with a chosen generator. SeedWhereIndexed supplies a generator whose coming draws meet a
 * condition, so a rare event happens on the first try; other tests sweep fixed indices and count
 * outcomes. Results are read from the returned cell and from the world it was written back to. The
 * last part steps a mixed world through SimWorld and compares the results across thread counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "SimTestSupport.h"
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

// The first generator (from the hashed index seeds) whose coming draws satisfy `want`,
// skipping the first `skip` matches.
struct Ran {
    // The cell as the kernel left it. Its x and y are the position after any move, so tests read
    // them to see a fall or a climb.
    Pixel cell;
    // The generator after the kernel's draws. A state equal to the seed's shows that the kernel
    // drew nothing.
    SimRandom rnd;
};
// Runs a kernel on a working copy of the cell and writes the copy back, as the step does.
Ran RunKernel(TestWorld& w, Kernel kernel, int x, int y, SimRandom rnd, int angle = 0) {
    // The kernel changes a local copy, so a test must read the world again through At to see what
    // ended up at a position. The generator comes in by value, which leaves the caller's seed
    // untouched for comparison or replay.
    auto job = w.Job(7, 1, angle);
    Pixel cell = w.At(x, y);
    kernel(job, cell, rnd);
    job.UpdatePixel(cell);
    return {cell, rnd};
}

// Both corners are included, so a row is filled by giving the same y twice.
void Fill(TestWorld& w, int x0, int y0, int x1, int y1, M id) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) w.Put(x, y, id);
}

// Each empty cell is given its own coordinates again, because cells carry their position and a
// kernel may have moved them.
void Clear(TestWorld& w) {
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x) w.At(x, y) = Pixel::Empty(x, y);
}

// Tests hasValue first, so an empty cell never matches, whatever id it holds.
bool Is(TestWorld& w, int x, int y, M id) { return w.At(x, y).hasValue != 0 && w.At(x, y).materialId == Id(id); }

// Allows a difference of 14 on each colour channel for the random jitter that placed cells get.
// Alpha is not compared.
bool Near(Color32 got, Color32 base) {
    return std::abs(got.r - base.r) <= 14 && std::abs(got.g - base.g) <= 14 && std::abs(got.b - base.b) <= 14;
}

// Each palette entry is a pair with the leaf colour first and the wood colour second. The index
// must be a real palette: the unset value -1 would turn into a huge index in the cast.
Color32 Wood(int palette) { return PixelFactory::GrowColorList()[static_cast<size_t>(palette)].second; }
Color32 Leaf(int palette) { return PixelFactory::GrowColorList()[static_cast<size_t>(palette)].first; }

// ---- grass -----------------------------------------------------------------------------------

TEST(GrassTest, FallsBeforeAnythingElse) {
    // Angle 4 turns gravity over, so the same cell at y 2 falls to 1 at angle 0 and to 3 at angle
    // 4.
    for (const int angle : {0, 4}) {
        TestWorld w(3, 5, InertAssets());
        w.Put(1, 2, M::Grass);
        const SimRandom seed = SimRandom::CreateFromIndex(1);
        const Ran r = RunKernel(w, Kernels::MoveGrass, 1, 2, seed, angle);
        EXPECT_EQ(r.cell.y, angle == 0 ? 1 : 3) << "down is turned by gravity";
        // The fall takes no draw, so growth was not even tried in that step.
        EXPECT_EQ(r.rnd.state, seed.state);
    }
}

TEST(GrassTest, GrowsAtMostTwoCellsTall) {
    for (const int grown : {0, 1, 2}) {
        TestWorld w(3, 4, InertAssets());
        Fill(w, 0, 0, 2, 0, M::Rock);
        w.Put(1, 1, M::Grass);
        // growStep holds the height reached so far. At 0 and 1 a lucky draw adds a cell; at 2 the
        // same draw adds nothing.
        w.At(1, 1).growStep = static_cast<uint8_t>(grown);
        const Ran r = RunKernel(w, Kernels::MoveGrass, 1, 1, SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() < 0.0005f; }));
        if (grown < 2) {
            ASSERT_TRUE(Is(w, 1, 2, M::Grass)) << grown;
            EXPECT_EQ(w.At(1, 2).growStep, grown + 1);
            // Parent and child both take the new height. Starting from 1, both end at 2, so
            // neither can grow upwards again.
            EXPECT_EQ(r.cell.growStep, grown + 1);
        } else {
            EXPECT_EQ(w.At(1, 2).hasValue, 0);
        }
    }
}

TEST(GrassTest, SpreadsOnlyOntoEmptyCellsAboveSoil) {
    TestWorld w(5, 3, InertAssets());
    int spread = 0;
    // The indices are fixed, so the count is the same on each run and the bounds below cannot fail
    // by chance.
    for (uint32_t k = 0; k < 4000; ++k) {
        Clear(w);
        Fill(w, 0, 0, 4, 0, M::Rock);
        w.Put(1, 0, M::Dirt);
        w.Put(2, 1, M::Grass);
        // Full height rules out upward growth and leaves the sideways spread to be measured. The
        // left neighbour has dirt below it, the right one has rock.
        w.At(2, 1).growStep = 2;
        RunKernel(w, Kernels::MoveGrass, 2, 1, SimRandom::CreateFromIndex(k));
        EXPECT_FALSE(Is(w, 3, 1, M::Grass)) << "rock is not soil";
        spread += Is(w, 1, 1, M::Grass) ? 1 : 0;
    }
    // The bounds frame a rare event: more than 5 and fewer than 60 spreads in 4000 tries, roughly
    // 0.13% to 1.5%.
    EXPECT_GT(spread, 5);
    EXPECT_LT(spread, 60);
}

// ---- saplings and branches ---------------------------------------------------------------------

struct SaplingCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    M ground;
    // The limit is strict: 99.9 still climbs, 100 does not.
    float temperature;
    int lifeTime;
    bool climbs;
    // What the cell under the sapling must be afterwards. Dirt and grass turn to Root when the
    // sapling climbs; rock stays as it is, and so does dirt under a sapling that waits.
    M groundAfter;
};

class SaplingGroundTest : public ::testing::TestWithParam<SaplingCase> {};

TEST_P(SaplingGroundTest, ClimbsOnlyWhenOldAndCoolRootingSoilAndGrass) {
    const SaplingCase c = GetParam();
    std::set<int> trunks;
    for (uint32_t k = 0; k < 12; ++k) {
        TestWorld w(3, 5, InertAssets());
        w.Put(1, 0, c.ground);
        w.Put(1, 1, M::Sapling);
        w.At(1, 1).temperature = c.temperature;
        w.At(1, 1).lifeTime = c.lifeTime;
        // k skips that many matching seeds, giving twelve different generators that all pass the
        // 2% climb draw. A sapling that stays put is therefore held back by its age or
        // temperature, not by luck.
        const Ran r = RunKernel(w, Kernels::MoveSapling, 1, 1, SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() < 0.02f; }, k));
        EXPECT_TRUE(Is(w, 1, 0, c.groundAfter));
        if (!c.climbs) {
            EXPECT_TRUE(Is(w, 1, 1, M::Sapling));
            EXPECT_EQ(w.At(1, 2).hasValue, 0);
            continue;
        }
        // Climbing moves the sapling to y 2 and leaves a trunk cell at y 1, so from here r.cell is
        // the sapling and w.At(1, 1) is the trunk.
        ASSERT_TRUE(Is(w, 1, 2, M::Sapling));
        const Pixel trunk = w.At(1, 1);
        ASSERT_TRUE(trunk.materialId == Id(M::Wood) || trunk.materialId == Id(M::TreeBranch));
        trunks.insert(trunk.materialId);
        ASSERT_GE(r.cell.growColorSet, 0);
        ASSERT_LE(r.cell.growColorSet, 8);
        // The palette chosen at the climb is stored in both cells, so later growth keeps the same
        // colours.
        EXPECT_EQ(trunk.growColorSet, r.cell.growColorSet);
        EXPECT_TRUE(Near(trunk.GetColor(), Wood(r.cell.growColorSet)));
        EXPECT_TRUE(Near(r.cell.GetColor(), Wood(r.cell.growColorSet)));
    }
    if (c.climbs) {
        // The trunk kind is itself random, so both kinds are expected across the twelve seeds
        // rather than in one run.
        EXPECT_EQ(trunks.size(), 2u) << "wood and branches both appear";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, SaplingGroundTest,
    ::testing::Values(SaplingCase{"OnDirtRoots", M::Dirt, 20, 60, true, M::Root},
                      SaplingCase{"OnGrassRoots", M::Grass, 99.9f, 60, true, M::Root},
                      SaplingCase{"OnStoneClimbsRootingNothing", M::Rock, 20, 60, true, M::Rock},
                      SaplingCase{"AtHundredDegreesNeverClimbs", M::Dirt, 100, 60, false, M::Dirt},
                      SaplingCase{"YoungerThanFiftyOneStepsWaits", M::Dirt, 20, 50, false, M::Dirt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaplingTest, KeepsAChosenPaletteAndOldSaplingsTurnToWood) {
    {
        TestWorld w(3, 5, InertAssets());
        w.Put(1, 0, M::Rock);
        w.Put(1, 1, M::Sapling);
        w.At(1, 1).lifeTime = 60;
        // A palette that is already set must survive the climb, even though a first climb would
        // draw one.
        w.At(1, 1).growColorSet = 3;
        const Ran r = RunKernel(w, Kernels::MoveSapling, 1, 1, SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() < 0.02f; }));
        EXPECT_EQ(r.cell.growColorSet, 3);
        EXPECT_EQ(w.At(1, 1).growColorSet, 3);
    }
    // The limit is strict: at 1001 the sapling may turn to wood, at 1000 the same draws leave it a
    // sapling.
    for (const int age : {1001, 1000}) {
        TestWorld w(3, 5, InertAssets());
        w.Put(1, 0, M::Rock);
        w.Put(1, 1, M::Sapling);
        w.At(1, 1).lifeTime = age;
        // The first draw misses the climb and the second hits the chance of turning to wood.
        // Without the miss the sapling would climb and the second draw would serve another
        // purpose.
        RunKernel(w, Kernels::MoveSapling, 1, 1,
                  SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() >= 0.02f && p.NextFloat() < 0.025f; }));
        EXPECT_TRUE(Is(w, 1, 1, age > 1000 ? M::Wood : M::Sapling)) << age;
    }
}

TEST(TreeBranchTest, TakesPaletteEightBeforeSproutingLeavesAndBranches) {
    for (const bool leaf : {true, false}) {
        TestWorld w(3, 3, InertAssets());
        w.Put(1, 1, M::TreeBranch);
        ASSERT_EQ(w.At(1, 1).growColorSet, -1);
        // Up-left is the first sprout tried.
        const SimRandom seed = SeedWhereIndexed([&](SimRandom& p) { return p.NextFloat() < 0.02f && (p.NextFloat() < 0.6f) == leaf; });
        // The first draw of the seed passes the 2% sprout chance. The second picks the kind: below
        // 0.6 gives a leaf, otherwise a branch.
        const Ran r = RunKernel(w, Kernels::MoveTreeBranch, 1, 1, seed);
        EXPECT_EQ(r.cell.growColorSet, 8);
        const Pixel sprout = w.At(0, 2);
        if (leaf) {
            ASSERT_TRUE(Is(w, 0, 2, M::Plant));
            // The leaf is coloured from palette 8, which shows that the branch took its palette
            // before it sprouted. Taken afterwards, the sprout would have been coloured from -1.
            EXPECT_TRUE(Near(sprout.GetColor(), Leaf(8)));
        } else {
            ASSERT_TRUE(Is(w, 0, 2, M::TreeBranch));
            EXPECT_EQ(sprout.growColorSet, 8);
            EXPECT_TRUE(Near(sprout.GetColor(), Wood(8)));
        }
    }
}

TEST(TreeBranchTest, ABurningBranchDoesNothing) {
    TestWorld w(3, 3, InertAssets());
    for (uint32_t k = 0; k < 300; ++k) {
        Clear(w);
        w.Put(1, 1, M::TreeBranch);
        w.At(1, 1).isBurning = 1;
        const SimRandom seed = SimRandom::CreateFromIndex(k);
        const Ran r = RunKernel(w, Kernels::MoveTreeBranch, 1, 1, seed);
        // The palette is still unset, so the burning check comes before even the default palette
        // is taken.
        EXPECT_EQ(r.cell.growColorSet, -1);
        EXPECT_EQ(r.rnd.state, seed.state);
        EXPECT_EQ(w.Count(M::TreeBranch) + w.Count(M::Plant), 1);
    }
}

// ---- conifers ------------------------------------------------------------------------------------

TEST(PineconeTest, HeightSixLeavesWoodAndBoughsThenBecomesTheTip) {
    for (const M ground : {M::Rock, M::Dirt}) {
        TestWorld w(3, 10, InertAssets());
        w.Put(1, 0, ground);
        w.Put(1, 1, M::Pinecone);
        // growStep is the height still to climb. Six climbs take the cone from y 1 to y 7, and the
        // seventh run, at 0, turns it into the tip where it stands.
        w.At(1, 1).growStep = 6;
        w.At(1, 1).lifeTime = 60;
        int2 at{1, 1};
        for (uint32_t step = 0; step < 7; ++step) {
            ASSERT_TRUE(Is(w, at.x, at.y, M::Pinecone)) << step;
            const Ran r = RunKernel(w, Kernels::MovePinecone, at.x, at.y,
                                    SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() < 0.02f; }, step));
            // The cone moves, so the next run must start from where the last one ended.
            at = {r.cell.x, r.cell.y};
            w.At(at.x, at.y).lifeTime += 1;
        }
        EXPECT_TRUE(Is(w, 1, 0, ground == M::Dirt ? M::Root : M::Rock));
        // An even height leaves wood and an odd one leaves a bough: 6, 4 and 2 give the wood at y
        // 1, 3 and 5, while 5, 3 and 1 give the evergreen between them.
        const M column[] = {M::Wood, M::Evergreen, M::Wood, M::Evergreen, M::Wood, M::Evergreen, M::Evergreen};
        // The bough length each evergreen cell receives, equal to the cone's height when it left
        // that cell. Entries for wood are placeholders and are not compared.
        const int boughs[] = {0, 5, 0, 3, 0, 1, 0};
        for (int y = 1; y <= 7; ++y) {
            EXPECT_TRUE(Is(w, 1, y, column[y - 1])) << y;
            if (column[y - 1] == M::Evergreen) {
                EXPECT_EQ(w.At(1, y).growStep, boughs[y - 1]) << y;
            }
        }
        EXPECT_EQ(w.At(1, 8).hasValue, 0);
    }
}

TEST(PineconeTest, FirstStepPicksAnEvenHeightFromSixToEighteenAndFalls) {
    std::set<int> heights;
    TestWorld w(3, 4, InertAssets());
    for (uint32_t k = 0; k < 400; ++k) {
        Clear(w);
        w.Put(1, 2, M::Pinecone);
        const SimRandom seed = SimRandom::CreateFromIndex(k);
        const Ran r = RunKernel(w, Kernels::MovePinecone, 1, 2, seed);
        // Replays the kernel's first draw from the same seed. NextInt(14) gives 0 to 13, so the
        // sum is 6 to 19, and clearing the lowest bit makes it even: a draw of 13 gives 19, then
        // 18.
        SimRandom probe = seed;
        EXPECT_EQ(r.cell.growStep, (6 + probe.NextInt(14)) & ~1);
        // Choosing the height does not use up the step; the cone also falls in the same run.
        EXPECT_EQ(r.cell.y, 1);
        heights.insert(r.cell.growStep);
    }
    EXPECT_EQ(heights, (std::set<int>{6, 8, 10, 12, 14, 16, 18}));
}

TEST(EvergreenTest, BoughsGrowSidewaysTwoShorterOnTheirBeat) {
    struct Case {
        int g;
        int lifeTime;
        int side;  // -1: no side boughs
    };
    // The growing cases have a lifeTime that is a multiple of 50 + growStep: 52 and 104 for 2, 55
    // for 5. 53 is off the beat for 2. With growStep 0 nothing grows even at 50, which ends the
    // bough.
    for (const Case c : {Case{2, 52, 0}, Case{2, 104, 0}, Case{5, 55, 3}, Case{2, 53, -1}, Case{0, 50, -1}}) {
        TestWorld w(3, 3, InertAssets());
        w.Put(1, 1, M::Evergreen);
        w.At(1, 1).growStep = static_cast<uint8_t>(c.g);
        w.At(1, 1).lifeTime = c.lifeTime;
        RunKernel(w, Kernels::MoveEvergreen, 1, 1, SimRandom::CreateFromIndex(2));
        for (const int x : {0, 2}) {
            if (c.side < 0) {
                EXPECT_EQ(w.At(x, 1).hasValue, 0) << c.g << " " << c.lifeTime;
            } else {
                ASSERT_TRUE(Is(w, x, 1, M::Evergreen)) << c.g;
                // Each side cell is two shorter than its parent, so 5 gives 3, and 2 gives a cell
                // of 0 that grows no further.
                EXPECT_EQ(w.At(x, 1).growStep, c.side);
            }
        }
    }
}

// ---- cacti ---------------------------------------------------------------------------------------

TEST(CactusTest, ACellOnAnUnrootedCactusDoesNothing) {
    TestWorld w(3, 4, InertAssets());
    w.Put(1, 0, M::Rock);
    w.Put(1, 1, M::Cactus);
    // The lower cactus has not been run, so its food is still 0 and it counts as unrooted although
    // it stands on rock.
    w.Put(1, 2, M::Cactus);
    const SimRandom seed = SimRandom::CreateFromIndex(5);
    const Ran r = RunKernel(w, Kernels::MoveCactus, 1, 2, seed);
    EXPECT_EQ(r.cell.food, 0);
    EXPECT_EQ(r.cell.growStep, 0);
    EXPECT_EQ(r.rnd.state, seed.state);
}

TEST(CactusTest, AColumnCellTakesRootAndGrowsUpwards) {
    TestWorld w(3, 4, InertAssets());
    w.Put(1, 0, M::Rock);
    w.Put(1, 1, M::Cactus);
    // The draw is compared as a double because 0.02f lies slightly below 0.02: a draw of exactly
    // 0.02f passes here but would fail a float comparison.
    const Ran r = RunKernel(w, Kernels::MoveCactus, 1, 1,
                            SeedWhereIndexed([](SimRandom& p) { return static_cast<double>(p.NextFloat()) < 0.02; }));
    // food 1 marks the cell as rooted. The cell above looks for it, so cells must take root from
    // the ground upwards.
    EXPECT_EQ(r.cell.food, 1);
    EXPECT_EQ(r.cell.growStep, 1);
    ASSERT_TRUE(Is(w, 1, 2, M::Cactus));
    EXPECT_EQ(w.At(1, 2).growStep, 0);
    // attributeType 1 marks a cell that grew from another one, as opposed to a base cell placed
    // with 0. It decides later whether the cell may put out an arm.
    EXPECT_EQ(w.At(1, 2).attributeType, 1);
    // The new cell now stands on a rooted cell and may grow in turn.
    RunKernel(w, Kernels::MoveCactus, 1, 2, SeedWhereIndexed([](SimRandom& p) { return static_cast<double>(p.NextFloat()) < 0.02; }));
    EXPECT_TRUE(Is(w, 1, 3, M::Cactus));
}

TEST(CactusTest, AColumnCellMaySometimesMatureAndFlower) {
    TestWorld w(3, 4, InertAssets());
    w.Put(1, 0, M::Rock);
    w.Put(1, 1, M::Cactus);
    const Ran r = RunKernel(w, Kernels::MoveCactus, 1, 1, SeedWhereIndexed([](SimRandom& p) {
        // Three draws in order: miss the upward growth, hit the rare maturing, then hit the one in
        // four chance of a flower.
        return p.NextFloat() >= 0.02f && p.NextFloat() < 0.0025f && p.NextFloat() < 0.25f;
    }));
    EXPECT_EQ(r.cell.growStep, 2);
    const Color32 c = r.cell.GetColor();
    EXPECT_TRUE(Near(c, {224, 0, 123, 255}));
    // The pink takes one jitter on every channel, green clamped at 0.
    EXPECT_EQ(c.r - c.b, 224 - 123);
    // Red shows the jitter, since 224 plus or minus 14 stays within range. A jitter of 5 gives
    // green 5; a jitter of -5 would give a negative green, so it is held at 0.
    EXPECT_EQ(c.g, std::max(0, c.r - 224));
    EXPECT_EQ(c.a, 255);
    EXPECT_EQ(w.At(1, 2).hasValue, 0);
}

TEST(CactusTest, BranchingArmsAndTips) {
    struct Case {
        const char* name;
        // The growStep before the run. In these cases 1 is a column cell that may branch, 3 a
        // joint that pushes out a tip, 4 a growing tip and 2 a cell that has matured.
        int stage;
        int attributeType;
        bool leftBlocked;
        int draws;  // how many of the pattern's draws matter
        float pattern[3];
        int stageAfter;
        int2 grown;  // {-1, -1}: nothing grown
        int grownStage;
    };
    const Case cases[] = {
        {"GrownCellBranchesLeft", 1, 1, false, 3, {0.0f, 0.0f, 0.0f}, 2, {0, 1}, 3},
        {"BranchBlockedStaysInStageOne", 1, 1, true, 3, {0.0f, 0.0f, 0.0f}, 1, {-1, -1}, 0},
        {"BaseCellMaturesWithoutArm", 1, 0, false, 2, {0.0f, 0.0f, 0.0f}, 2, {-1, -1}, 0},
        {"JointPushesATipRight", 3, 0, false, 1, {0.0f, 0.0f, 0.0f}, 3, {2, 1}, 4},
        {"TipGrowsUpAndMatures", 4, 0, false, 2, {0.0f, 0.0f, 0.0f}, 2, {1, 2}, 4},
        {"TipStopsGrowing", 4, 0, false, 2, {0.0f, 0.9f, 0.0f}, 2, {-1, -1}, 0},
    };
    for (const Case& c : cases) {
        TestWorld w(3, 4, InertAssets());
        w.Put(1, 0, M::Rock);
        w.Put(1, 1, M::Cactus);
        // Rock fills the place where the arm would go. The cell then keeps stage 1 instead of
        // maturing, so it can try again later.
        if (c.leftBlocked) w.Put(0, 1, M::Rock);
        w.At(1, 1).growStep = static_cast<uint8_t>(c.stage);
        w.At(1, 1).attributeType = static_cast<uint8_t>(c.attributeType);
        // Each pattern value p stands for a draw in [p, p + 0.01).
        const SimRandom seed = SeedWhereIndexed([&](SimRandom& p) {
            for (int i = 0; i < c.draws; ++i) {
                const float f = p.NextFloat();
                if (f < c.pattern[i] || f >= c.pattern[i] + 0.01f) return false;
            }
            return true;
        });
        const Ran r = RunKernel(w, Kernels::MoveCactus, 1, 1, seed);
        EXPECT_EQ(r.cell.growStep, c.stageAfter) << c.name;
        // Counts the cactus cells besides the one under test. After the expected one is taken off,
        // anything left is growth in a wrong place.
        int others = w.Count(M::Cactus) - 1;
        if (c.grown.x >= 0) {
            ASSERT_TRUE(Is(w, c.grown.x, c.grown.y, M::Cactus)) << c.name;
            EXPECT_EQ(w.At(c.grown.x, c.grown.y).growStep, c.grownStage) << c.name;
            --others;
        }
        EXPECT_EQ(others, 0) << c.name;
    }
}

// ---- vines ---------------------------------------------------------------------------------------

TEST(VineTest, CreepingCellsStartOneStepOldAndCarryTheFruit) {
    TestWorld w(5, 5, InertAssets());
    Fill(w, 0, 4, 4, 4, M::Rock);
    w.Put(2, 3, M::Vine);
    // A lifeTime above 0 skips the first step, which would otherwise choose the fruit and
    // overwrite the value set next.
    w.At(2, 3).lifeTime = 5;
    w.At(2, 3).spoutElement = static_cast<int16_t>(Id(M::Grape));
    const Ran r = RunKernel(w, Kernels::MoveVine, 2, 3, SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() < 0.03f; }));
    EXPECT_EQ(r.cell.attributeValue, 1) << "held by the rock above";
    ASSERT_TRUE(Is(w, 1, 3, M::Vine));
    // Starting at 1 rather than 0 keeps the new cell out of the first-step choices, so it keeps
    // the inherited fruit instead of drawing its own.
    EXPECT_EQ(w.At(1, 3).lifeTime, 1);
    EXPECT_EQ(w.At(1, 3).spoutElement, Id(M::Grape));

    // Its own first step chooses no fruit, no downward growth and no length.
    for (uint32_t k = 0; k < 50; ++k) {
        // Each seed works on a copy, so all fifty runs start from the same freshly crept cell.
        TestWorld again = w;
        const Ran t = RunKernel(again, Kernels::MoveVine, 1, 3, SimRandom::CreateFromIndex(k));
        EXPECT_EQ(t.cell.spoutElement, Id(M::Grape));
        EXPECT_EQ(t.cell.attributeType, 0);
        EXPECT_EQ(t.cell.growStep, 0);
    }
}

TEST(VineTest, FirstStepChoosesFruitGrowthAndLength) {
    std::set<int> fruits;
    TestWorld w(3, 3, InertAssets());
    for (uint32_t k = 0; k < 300; ++k) {
        Clear(w);
        Fill(w, 0, 2, 2, 2, M::Rock);
        w.Put(1, 1, M::Vine);
        const SimRandom seed = SimRandom::CreateFromIndex(k);
        const Ran r = RunKernel(w, Kernels::MoveVine, 1, 1, seed);
        SimRandom probe = seed;
        int fruit = 0;
        // The second draw is made only after the first one hits, and the replay must follow that
        // order. A miss leaves the fruit at 0, meaning none.
        if (probe.NextFloat() < 0.1f) fruit = Id(probe.NextFloat() < 0.5f ? M::Grape : M::Tomato);
        EXPECT_EQ(r.cell.spoutElement, fruit);
        fruits.insert(fruit);
        EXPECT_GE(r.cell.growStep, 10);
        EXPECT_LE(r.cell.growStep, 29);
    }
    // 300 seeds are enough for all three results to appear, so neither fruit can be silently
    // unreachable.
    EXPECT_EQ(fruits, (std::set<int>{0, Id(M::Grape), Id(M::Tomato)}));
}

TEST(VineTest, LooseVinesFallAndHangingVinesGrowDown) {
    {
        TestWorld w(3, 4, InertAssets());
        w.Put(1, 2, M::Vine);
        w.At(1, 2).lifeTime = 5;
        const Ran r = RunKernel(w, Kernels::MoveVine, 1, 2, SimRandom::CreateFromIndex(1));
        EXPECT_EQ(r.cell.attributeValue, 0);
        EXPECT_EQ(r.cell.y, 1);
    }
    {
        TestWorld w(3, 4, InertAssets());
        Fill(w, 0, 3, 2, 3, M::Rock);
        w.Put(1, 2, M::Vine);
        w.At(1, 2).lifeTime = 5;
        // attributeType 1 lets the vine grow down and growStep is the length left. The child
        // inherits the first and gets one less of the second, so 5 gives 4 and the chain is
        // finite.
        w.At(1, 2).attributeType = 1;
        w.At(1, 2).growStep = 5;
        RunKernel(w, Kernels::MoveVine, 1, 2, SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() < 0.01f; }));
        ASSERT_TRUE(Is(w, 1, 1, M::Vine));
        EXPECT_EQ(w.At(1, 1).attributeType, 1);
        EXPECT_EQ(w.At(1, 1).growStep, 4);
    }
    {
        // Under a loose vine a vine is loose too; under a hanging one it hangs.
        for (const int above : {0, 1}) {
            TestWorld w(3, 5, InertAssets());
            w.Put(1, 3, M::Vine);
            // attributeValue 1 means held, 0 loose. The upper vine is not run itself, so the value
            // set here is exactly what the lower one reads.
            w.At(1, 3).attributeValue = static_cast<int16_t>(above);
            w.Put(1, 2, M::Vine);
            w.At(1, 2).lifeTime = 5;
            const Ran r = RunKernel(w, Kernels::MoveVine, 1, 2, SimRandom::CreateFromIndex(3));
            EXPECT_EQ(r.cell.attributeValue, above);
        }
    }
}

TEST(VineTest, DeadVinesOnlyHangOrFall) {
    for (const bool held : {true, false}) {
        TestWorld w(3, 4, InertAssets());
        if (held) Fill(w, 0, 3, 2, 3, M::Rock);
        w.Put(1, 2, M::Vine);
        // A dead vine keeps its hold on the rock or falls like a loose one, but skips growth and
        // the first-step choices, although its lifeTime has not been raised.
        w.At(1, 2).isDead = 1;
        const SimRandom seed = SimRandom::CreateFromIndex(4);
        const Ran r = RunKernel(w, Kernels::MoveVine, 1, 2, seed);
        EXPECT_EQ(r.cell.y, held ? 2 : 1);
        EXPECT_EQ(r.rnd.state, seed.state) << "no draws, not even for fruit";
        EXPECT_EQ(w.Count(M::Vine), 1);
    }
}

TEST(VineTest, HangingVinesBearTheirFruitInTheFirstEmptyNeighbour) {
    // The second id is outside the material table. The vine must ignore it rather than look it up.
    for (const int fruit : {Id(M::Tomato), 9999}) {
        TestWorld w(3, 3, InertAssets());
        Fill(w, 0, 2, 2, 2, M::Rock);
        w.Put(1, 1, M::Vine);
        w.At(1, 1).lifeTime = 5;
        w.At(1, 1).spoutElement = static_cast<int16_t>(fruit);
        // No creeping left or right, any climb coin (the cell above is rock), then the fruit coin.
        const SimRandom seed = SeedWhereIndexed([](SimRandom& p) {
            const bool noLeft = p.NextFloat() >= 0.03f;
            const bool noRight = p.NextFloat() >= 0.03f;
            p.NextFloat();
            return noLeft && noRight && p.NextFloat() < 0.01f;
        });
        RunKernel(w, Kernels::MoveVine, 1, 1, seed);
        if (fruit == Id(M::Tomato)) {
            EXPECT_TRUE(Is(w, 1, 0, M::Tomato)) << "down comes first";
        } else {
            EXPECT_EQ(w.At(1, 0).hasValue, 0) << "an id outside the table bears nothing";
        }
        EXPECT_EQ(w.At(0, 1).hasValue, 0);
    }
}

// ---- lichen --------------------------------------------------------------------------------------

TEST(LichenTest, CreepsOntoEmptyCellsAboveAnythingButLichen) {
    TestWorld w(5, 3, InertAssets());
    int crept = 0;
    for (uint32_t k = 0; k < 4000; ++k) {
        Clear(w);
        Fill(w, 0, 0, 4, 0, M::Rock);
        // The right neighbour would stand on lichen and the left one on rock, so a single run
        // tests the refused side and the allowed side.
        w.Put(3, 0, M::Lichen);
        w.Put(2, 1, M::Lichen);
        RunKernel(w, Kernels::MoveLichen, 2, 1, SimRandom::CreateFromIndex(k));
        EXPECT_EQ(w.At(3, 1).hasValue, 0) << "lichen does not stack on lichen";
        crept += Is(w, 1, 1, M::Lichen) ? 1 : 0;
    }
    EXPECT_GT(crept, 5);
    EXPECT_LT(crept, 60);
}


// ---- chances, thresholds and offsets ---------------------------------------------------------

TEST(SaplingTest, ClimbsOnlyOnADrawBelowTwoPercent) {
    for (const bool climbs : {true, false}) {
        TestWorld w(3, 5, InertAssets());
        w.Put(1, 0, M::Rock);
        w.Put(1, 1, M::Sapling);
        w.At(1, 1).lifeTime = 60;
        // The failing band starts right at the limit, so a slightly larger chance would be
        // noticed.
        RunKernel(w, Kernels::MoveSapling, 1, 1, SeedWhereIndexed([climbs](SimRandom& p) {
            const float f = p.NextFloat();
            return climbs ? f < 0.02f : (f >= 0.02f && f < 0.04f);
        }));
        EXPECT_EQ(Is(w, 1, 2, M::Sapling), climbs);
    }
}

TEST(SaplingTest, TheFirstClimbChoosesThePaletteByItsDraw) {
    struct Case {
        // The band includes lo and excludes hi.
        float lo, hi;
        int palette;
    };
    // The bands join without gaps from 0 to 1, so each draw has one palette. A draw of 0.3 belongs
    // to palette 5, not 4, and palette 8 takes the upper half.
    for (const Case c : {Case{0.0f, 0.01f, 0}, Case{0.01f, 0.05f, 1}, Case{0.05f, 0.1f, 2}, Case{0.1f, 0.2f, 3},
                         Case{0.2f, 0.3f, 4}, Case{0.3f, 0.4f, 5}, Case{0.4f, 0.45f, 6}, Case{0.45f, 0.5f, 7},
                         Case{0.5f, 1.0f, 8}}) {
        TestWorld w(3, 5, InertAssets());
        w.Put(1, 0, M::Rock);
        w.Put(1, 1, M::Sapling);
        w.At(1, 1).lifeTime = 60;
        // The first draw must pass the climb, because the palette is drawn only then. The second
        // is the palette draw.
        const Ran r = RunKernel(w, Kernels::MoveSapling, 1, 1, SeedWhereIndexed([c](SimRandom& p) {
            if (!(p.NextFloat() < 0.02f)) return false;
            const float f = p.NextFloat();
            return f >= c.lo && f < c.hi;
        }));
        EXPECT_EQ(r.cell.growColorSet, c.palette) << c.lo;
    }
}

TEST(PineconeTest, GrowsFromItsFiftyFirstStep) {
    for (const int age : {50, 51}) {
        TestWorld w(3, 5, InertAssets());
        w.Put(1, 0, M::Rock);
        w.Put(1, 1, M::Pinecone);
        w.At(1, 1).lifeTime = age;
        // A height is needed as well as the age: at 0 the cone would become the tip instead of
        // climbing.
        w.At(1, 1).growStep = 6;
        RunKernel(w, Kernels::MovePinecone, 1, 1, SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() < 0.02f; }));
        EXPECT_EQ(Is(w, 1, 2, M::Pinecone), age == 51) << age;
    }
}

TEST(VineTest, CreepsSidewaysOnlyUnderSomethingToHoldOn) {
    for (const bool held : {true, false}) {
        TestWorld w(4, 4, InertAssets());
        int crept = 0;
        for (uint32_t k = 0; k < 400; ++k) {
            Clear(w);
            w.Put(1, 2, M::Rock);  // the vine hangs from this
            w.Put(0, 1, M::Rock);  // nothing to the left
            // Held, this rock lies directly above the free cell on the right; otherwise it is one
            // row higher, out of reach. The vine's own support stays the same, so only the hold of
            // the target cell differs.
            w.Put(2, held ? 2 : 3, M::Rock);
            w.Put(1, 1, M::Vine);
            w.At(1, 1).lifeTime = 5;
            RunKernel(w, Kernels::MoveVine, 1, 1, SimRandom::CreateFromIndex(k));
            crept += Is(w, 2, 1, M::Vine) ? 1 : 0;
        }
        if (held) EXPECT_GT(crept, 3);
        else EXPECT_EQ(crept, 0) << "only the cell just above the free side counts";
    }
}

TEST(LichenTest, CreepsOnlyIntoTheNeighbouringCells) {
    TestWorld w(6, 3, InertAssets());
    int right = 0;
    for (uint32_t k = 0; k < 2000; ++k) {
        Clear(w);
        Fill(w, 0, 0, 5, 0, M::Rock);
        w.Put(1, 1, M::Lichen);
        RunKernel(w, Kernels::MoveLichen, 1, 1, SimRandom::CreateFromIndex(k));
        // The cell two steps away stays empty although it too has rock below, so one run creeps
        // one cell at most.
        EXPECT_EQ(w.At(3, 1).hasValue, 0);
        right += Is(w, 2, 1, M::Lichen) ? 1 : 0;
    }
    EXPECT_GT(right, 3);
}

// ---- threads ---------------------------------------------------------------------------------

std::vector<PixelMaterialSO> LivingAssets() {
    auto assets = InertAssets();
    // Overrides the inert entries for the materials that should act. Dirt and rock keep their
    // inert settings and serve as fixed ground.
    auto set = [&](M id, PixelState state, ConcreteBehaviourType type, float density) {
        Asset(assets, id).pixelState = state;
        Asset(assets, id).concreteBehaviourType = type;
        Asset(assets, id).density = density;
    };
    set(M::Sand, PixelState::Powder, ConcreteBehaviourType::Powder, 1600);
    set(M::Grass, PixelState::Powder, ConcreteBehaviourType::Grass, 900);
    set(M::Sapling, PixelState::Powder, ConcreteBehaviourType::Sapling, 900);
    set(M::TreeBranch, PixelState::Solid, ConcreteBehaviourType::TreeBranch, 900);
    set(M::Pinecone, PixelState::Powder, ConcreteBehaviourType::Pinecone, 900);
    set(M::Evergreen, PixelState::Solid, ConcreteBehaviourType::Evergreen, 900);
    set(M::Cactus, PixelState::Solid, ConcreteBehaviourType::Cactus, 900);
    set(M::Vine, PixelState::Solid, ConcreteBehaviourType::Vine, 900);
    set(M::Lichen, PixelState::Solid, ConcreteBehaviourType::Lichen, 900);
    return assets;
}

void FillLivingWorld(Testing::SimWorld& world) {
    // A fixed seed gives the same starting world on each call, without which runs with different
    // thread counts could not be compared.
    SimRandom r(53u);
    const M kinds[] = {M::Grass, M::Sapling, M::TreeBranch, M::Pinecone, M::Evergreen, M::Cactus, M::Vine, M::Lichen};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 192; ++x) {
            // One draw decides the whole cell. The ground is 50% dirt, 30% sand and 20% rock.
            // Above it 12% of cells are plants, except in the top five rows, where the 40% rock
            // takes those draws first.
            const int pick = r.NextInt(100);
            if (y < 10) world.Put(x, y, pick < 50 ? M::Dirt : (pick < 80 ? M::Sand : M::Rock));
            else if (y > 58 && pick < 40) world.Put(x, y, M::Rock);
            else if (pick < 12) world.Put(x, y, kinds[static_cast<size_t>(pick % 8)]);
        }
    }
    // Some growth right away: old enough cells and fast beats.
    for (auto& cell : world.sim->PixelBuffer()) {
        if (cell.hasValue == 0) continue;
        // Ages run from 40 to 59, on both sides of the age of 51 at which pinecones start to
        // climb, so growth begins at different steps.
        cell.lifeTime = 40 + static_cast<int>(r.NextInt(20));
        // An evergreen with 0 would grow no boughs. Values from 1 to 9 give beats of 51 to 59
        // steps, which these ages reach quickly.
        if (cell.materialId == Id(M::Evergreen)) cell.growStep = static_cast<uint8_t>(1 + r.NextInt(9));
    }
}

std::vector<Pixel> StepLivingWorld(int threads, int angle, int steps) {
    Testing::SimWorld world(192, 64, LivingAssets(), threads, 77);
    world.sim->SetAngleIndex(angle);
    FillLivingWorld(world);
    for (int i = 0; i < steps; ++i) world.sim->Tick();
    // The cells are copied out because the world is destroyed on return.
    return {world.sim->PixelBuffer().begin(), world.sim->PixelBuffer().end()};
}

TEST(PlantWorldTest, ThreadCountNeverChangesTheWorld) {
    // Each call of StepLivingWorld builds and fills its own world, so the compared runs share no
    // state and a difference can come only from the thread count.
    ExpectSameWorldOnEveryThreadCount(StepLivingWorld, 192, 80, 200, {0, 2, 4, 7}, {1, 8});
}

}  // namespace
}  // namespace Tessark::Simulator
