/*
 * Runs creature kernels one call at a time in tiny worlds and checks where the creature ends, what
 * it leaves and often which draws it used. SeedWhereIndexed finds a generator whose coming draws
 * meet a condition, RunKernel starts the kernel from it, and a probe copied from the same seed
 * replays draws to get the expected result. Conditions and probes must therefore draw in the
 * kernel's own order. The last part steps a mixed world through the scheduler and compares thread
 * counts. Up is larger y.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "SimTestSupport.h"
#include "KernelTestSupport.h"
#include "TestTables.h"
#include "sim/kernels/CreatureFields.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator {
namespace {

using namespace Testing;

using M = PixelMaterialId;
using Testing::Asset;
using Testing::InertAssets;
using Testing::TestWorld;

// The first generator (from the hashed index seeds) whose coming draws satisfy `want`; the
// expectations then follow from the draw order, not from a magic seed.
// Runs a kernel on the cell at (x, y) as the step does: on a working copy written back at its
// own position afterwards.
struct Ran {
    // The working copy after the kernel, so its x and y are the position it moved to.
    Pixel cell;
    // The generator after the kernel's draws; comparing its state with a probe's shows whether
    // both drew the same amount.
    SimRandom rnd;
};
// The generator is taken by value, so the caller's seed stays unused and can be replayed by a
// probe. Without UpdatePixel the changes the kernel made to its copy would not reach the world.
Ran RunKernel(TestWorld& w, Kernel kernel, int x, int y, SimRandom rnd) {
    auto job = w.Job();
    Pixel cell = w.At(x, y);
    kernel(job, cell, rnd);
    job.UpdatePixel(cell);
    return {cell, rnd};
}

// Both corners are included, so Fill(w, 0, 0, 3, 0, id) paints four cells.
void Fill(TestWorld& w, int x0, int y0, int x1, int y1, M id) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) w.Put(x, y, id);
}

// Empties every cell, so one world (and its table) serves many runs.
void Clear(TestWorld& w) {
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x) w.At(x, y) = Pixel::Empty(x, y);
}

// hasValue is tested as well, so an empty cell does not match through a leftover material id.
bool Is(TestWorld& w, int x, int y, M id) { return w.At(x, y).hasValue != 0 && w.At(x, y).materialId == Id(id); }

// ---- walking core and ants ------------------------------------------------------------------

TEST(AntTest, AirborneAntFallsAndPicksHeadingZeroOrTwoEndingItsStep) {
    for (int heading = 0; heading < 4; ++heading) {
        for (const bool low : {true, false}) {
            TestWorld w(5, 5, InertAssets());
            w.Put(2, 2, M::Ant);
            Kernels::SetWalkerHeading(w.At(2, 2), heading);
            // Fixes the side of 0.5 on which the first draw falls: below gives heading 0,
            // otherwise 2, whatever heading the ant had before.
            const SimRandom seed = SeedWhereIndexed([&](SimRandom& p) { return (p.NextFloat() < 0.5f) == low; });
            const Ran r = RunKernel(w, Kernels::MoveAnt, 2, 2, seed);

            EXPECT_TRUE(Is(w, 2, 1, M::Ant)) << heading;
            EXPECT_EQ(Kernels::WalkerHeading(w.At(2, 1)), low ? 0 : 2);
            // The heading draw is the only one: a fall ends the step before the dig draw.
            SimRandom expected = seed;
            expected.NextFloat();
            EXPECT_EQ(r.rnd.state, expected.state);
        }
    }
}

struct BlockCase {
    const char* name;
    M blocker;
    // True when the blocker takes over the ant's heading instead of the ant drawing a new one.
    bool handsHeading;
    // The blocked ant's attributeType after the step; of these blockers only AntWall sets it to 1.
    int attributeType;
};

class AntBlockedTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(AntBlockedTest, HandsItsHeadingToAnAntOrDrawsANewOne) {
    const BlockCase c = GetParam();
    for (uint32_t k = 0; k < 20; ++k) {
        TestWorld w(4, 3, InertAssets());
        // The floor keeps the ant from falling and closes the lower diagonal, and the rock at (2,
        // 2) closes the upper one. With the blocker straight ahead, the ant has no way forward.
        Fill(w, 0, 0, 3, 0, M::Rock);
        w.Put(2, 2, M::Rock);
        w.Put(1, 1, M::Ant);
        Kernels::SetWalkerHeading(w.At(1, 1), 0);
        w.Put(2, 1, c.blocker);
        // Heading 2 is the opposite of the ant's 0, so a handed-over heading can be told from an
        // untouched one. It is set on rock and wall too, where it must survive.
        Kernels::SetWalkerHeading(w.At(2, 1), 2);
        const SimRandom seed = SimRandom::CreateFromIndex(k);
        RunKernel(w, Kernels::MoveAnt, 1, 1, seed);

        ASSERT_TRUE(Is(w, 1, 1, M::Ant)) << "the blocked ant stays";
        SimRandom probe = seed;
        probe.NextFloat();  // the diagonal walk's coin
        // The second draw is the new heading, 0 to 3. It may equal the old one, so the test
        // compares with the draw and does not ask for a change.
        const int drawn = probe.NextInt(4);
        if (c.handsHeading) {
            EXPECT_EQ(Kernels::WalkerHeading(w.At(2, 1)), 0);
            EXPECT_EQ(Kernels::WalkerHeading(w.At(1, 1)), 0);
        } else {
            EXPECT_EQ(Kernels::WalkerHeading(w.At(1, 1)), drawn);
            EXPECT_EQ(Kernels::WalkerHeading(w.At(2, 1)), 2);
        }
        EXPECT_EQ(w.At(1, 1).attributeType, c.attributeType);
    }
}

INSTANTIATE_TEST_SUITE_P(Blockers, AntBlockedTest,
                         ::testing::Values(BlockCase{"Ant", M::Ant, true, 0}, BlockCase{"Rock", M::Rock, false, 0},
                                           BlockCase{"AntWall", M::AntWall, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AntTest, WalksAlongTheFloorAndTurnsDownOverAnEdge) {
    struct Case {
        int floorEnd;  // floor under x = 0 .. floorEnd
        int2 at;
        int heading;
    };
    // With floor under x = 0 to 4 the ant steps from (1, 1) to (2, 1) and keeps heading 0. With
    // floor only to x = 1 it steps out over the edge, goes on down to (2, 0) in the same run and
    // takes heading 1.
    for (const Case c : {Case{4, {2, 1}, 0}, Case{1, {2, 0}, 1}}) {
        TestWorld w(5, 3, InertAssets());
        Fill(w, 0, 0, c.floorEnd, 0, M::Rock);
        w.Put(1, 1, M::Ant);
        // A draw of 0.01 or more means no digging, which would otherwise move the ant into the
        // ground.
        const SimRandom seed = SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() >= 0.01f; });
        RunKernel(w, Kernels::MoveAnt, 1, 1, seed);
        EXPECT_TRUE(Is(w, c.at.x, c.at.y, M::Ant)) << c.floorEnd;
        EXPECT_EQ(Kernels::WalkerHeading(w.At(c.at.x, c.at.y)), c.heading);
    }
}

// The ant first walks from (1, 1) to (2, 1), and the climb is judged from there, so the cell ahead
// and above is (3, 2). Sand can be dug and lets it in; rock leaves it at (2, 1).
TEST(AntTest, ClimbsIntoDiggableGroundAheadAndAbove) {
    for (const M above : {M::Sand, M::Rock}) {
        TestWorld w(5, 4, InertAssets());
        Fill(w, 0, 0, 4, 0, M::Rock);
        w.Put(3, 2, above);
        w.Put(1, 1, M::Ant);
        // The dig coin (over rock, so no dig), then the climb coin.
        const SimRandom seed = SeedWhereIndexed([](SimRandom& p) {
            p.NextFloat();
            return p.NextFloat() < 0.08f;
        });
        RunKernel(w, Kernels::MoveAnt, 1, 1, seed);
        const bool climbs = above == M::Sand;
        EXPECT_TRUE(Is(w, climbs ? 3 : 2, climbs ? 2 : 1, M::Ant)) << climbs;
        // A climb swaps the two cells: the sand drops to (2, 1), where the ant stood, so no
        // material is lost.
        EXPECT_TRUE(Is(w, climbs ? 2 : 3, climbs ? 1 : 2, above));
    }
}

// The ant steps from (2, 2) to (3, 2) and digs the cell below and ahead, (4, 1). All the cells
// checked afterwards lie round that dig point, not round the ant's start.
TEST(AntTest, DiggingLinesTheTunnelButKeepsTheMouthOpenUnderHeadRoom) {
    for (const bool headRoom : {true, false}) {
        TestWorld w(7, 6, InertAssets());
        Fill(w, 0, 0, 6, 1, M::Sand);
        w.Put(4, 2, M::Sand);  // ahead of the ant once it has stepped, above the dig point
        // (3, 4) is two cells above the place the ant digs from, so this rock takes away the head
        // room and the cell above the dig point is lined too.
        if (!headRoom) w.Put(3, 4, M::Rock);
        w.Put(2, 2, M::Ant);
        // Dig coin below 0.01, the first optional diagonal taken, the second not.
        const SimRandom seed = SeedWhereIndexed([](SimRandom& p) {
            // The && chain stops at the first failed test, but then the candidate is rejected, so
            // an accepted seed has consumed its draws in the kernel's order.
            return p.NextFloat() < 0.01f && p.NextFloat() < 0.15f && p.NextFloat() >= 0.15f;
        });
        RunKernel(w, Kernels::MoveAnt, 2, 2, seed);

        EXPECT_TRUE(Is(w, 4, 1, M::Ant)) << "the ant moves into the dug cell";
        EXPECT_TRUE(Is(w, 3, 0, M::AntWall));
        // The second optional diagonal had a draw of 0.15 or more, so it stays sand, while the
        // cells left, right and below the dig point are lined without a draw.
        EXPECT_TRUE(Is(w, 5, 0, M::Sand));
        EXPECT_TRUE(Is(w, 4, 0, M::AntWall));
        EXPECT_TRUE(Is(w, 5, 1, M::AntWall));
        EXPECT_TRUE(Is(w, 3, 1, M::AntWall));
        EXPECT_TRUE(Is(w, 4, 2, headRoom ? M::Sand : M::AntWall)) << headRoom;
        EXPECT_TRUE(w.At(3, 2).hasValue == 0) << "the ant's old cell is left empty";
    }
}

TEST(AntTest, EachOptionalDiagonalOfTheLiningTakesADrawBelowFifteenPercent) {
    // The first optional diagonal on a draw just above 0.15 is not lined; the second is, below it.
    TestWorld w(7, 6, InertAssets());
    Fill(w, 0, 0, 6, 1, M::Sand);
    w.Put(2, 2, M::Ant);
    const SimRandom seed = SeedWhereIndexed([](SimRandom& p) {
        if (!(p.NextFloat() < 0.01f)) return false;
        // Kept in a variable because each call draws anew. The band from 0.15 to 0.3 pins the
        // limit: if it were raised to 0.3, the first diagonal would be lined and the test would
        // fail.
        const float f1 = p.NextFloat();
        return f1 >= 0.15f && f1 < 0.3f && p.NextFloat() < 0.15f;
    });
    RunKernel(w, Kernels::MoveAnt, 2, 2, seed);
    ASSERT_TRUE(Is(w, 4, 1, M::Ant));
    EXPECT_TRUE(Is(w, 3, 0, M::Sand)) << "down-left of the dig point";
    EXPECT_TRUE(Is(w, 5, 0, M::AntWall)) << "down-right of the dig point";
}

// Mirrors the dig to the right: from (4, 2) with heading 2 the ant steps to (3, 2) and digs (2,
// 1), so the upper diagonal on the far side is (1, 2).
TEST(AntTest, AnAntDiggingLeftLinesTheUpperLeftDiagonalToo) {
    TestWorld w(7, 6, InertAssets());
    Fill(w, 0, 0, 6, 1, M::Sand);
    w.Put(1, 2, M::Sand);  // up-left of the dig point once the ant has stepped left
    w.Put(4, 2, M::Ant);
    Kernels::SetWalkerHeading(w.At(4, 2), 2);
    // Only the dig coin is fixed. The optional diagonals below may fall either way, as nothing
    // here looks at them.
    RunKernel(w, Kernels::MoveAnt, 4, 2, SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() < 0.01f; }));
    ASSERT_TRUE(Is(w, 2, 1, M::Ant));
    EXPECT_TRUE(Is(w, 1, 2, M::AntWall));
}

// Rock at (3, 2) bars the straight way. On the up coin the ant goes to (3, 3), on top of the rock;
// on the down coin to (3, 1), emptied for that case, where the sand at (3, 0) carries it.
TEST(AntTest, ABlockedWalkerStepsOneCellUpOrDownAhead) {
    for (const bool up : {true, false}) {
        TestWorld w(6, 6, InertAssets());
        Fill(w, 0, 0, 5, 1, M::Sand);
        w.Put(3, 2, M::Rock);                           // in the way
        if (!up) w.At(3, 1) = Pixel::Empty(3, 1);        // a dip ahead
        w.Put(2, 2, M::Ant);
        Kernels::SetWalkerHeading(w.At(2, 2), 0);
        // The up-or-down coin, then no dig.
        const Ran r = RunKernel(w, Kernels::MoveAnt, 2, 2, SeedWhereIndexed([up](SimRandom& p) {
            // The first draw picks up at 0.5 or more and down below it; the second keeps the ant
            // from digging after the step.
            return (p.NextFloat() >= 0.5f) == up && p.NextFloat() >= 0.01f;
        }));
        EXPECT_TRUE(Is(w, 3, up ? 3 : 1, M::Ant)) << up;
        EXPECT_EQ(r.cell.attributeValue, 0) << "standing on the obstacle or the dip's floor, it keeps its heading";
    }
}

// ---- spiders ------------------------------------------------------------------------------------

TEST(SpiderTest, ExtendsAWebOnlyWhenTouchingExactlyOneWebCell) {
    // The web at (1, 1) touches the spider diagonally and the second one at (3, 2) from the side,
    // so the second round differs only in the number of touching webs.
    for (const int webs : {1, 2}) {
        int extended = 0;
        TestWorld w(5, 5, InertAssets());
        for (uint32_t k = 0; k < 3000; ++k) {
            Clear(w);
            w.Put(1, 1, M::Web);
            if (webs == 2) w.Put(3, 2, M::Web);
            w.Put(2, 2, M::Spider);
            const Ran r = RunKernel(w, Kernels::MoveSpider, 2, 2, SimRandom::CreateFromIndex(k));
            EXPECT_EQ(r.cell.attributeType, 1) << "touching a web marks the spider";
            // Most seeds spin nothing. The checks below are only for runs in which the number of
            // webs changed.
            if (w.Count(M::Web) == webs) continue;
            ++extended;
            EXPECT_EQ(w.Count(M::Web), 2);
            EXPECT_TRUE(Is(w, 2, 2, M::Spider)) << "a spider that spins stays put";
            // The new strand touches the old one.
            bool touches = false;
            // One old and one new web exist here, so the condition holds for a single cell and
            // touches is assigned once.
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 5; ++x)
                    if (Is(w, x, y, M::Web) && !(x == 1 && y == 1))
                        touches = std::abs(x - 1) <= 1 && std::abs(y - 1) <= 1;
            EXPECT_TRUE(touches);
        }
        if (webs == 1) {
            // 0.1 to travel, then 0.1 to spin into the first empty cell round the strand.
            EXPECT_GT(extended, 5);
            // Two draws of 0.1 give 0.01, or about 30 of the 3000 seeds, so 5 and 60 leave wide
            // room on both sides.
            EXPECT_LT(extended, 60);
        } else {
            EXPECT_EQ(extended, 0);
        }
    }
}

TEST(SpiderTest, TravelsAlongAWebOnlyOnADrawBelowTenPercent) {
    TestWorld w(3, 4, InertAssets());
    // Rock leaves a shaft one cell wide: the spider at the bottom, a web above it and an empty
    // cell beyond, so travelling along the web could only end at (1, 3).
    Fill(w, 0, 0, 2, 3, M::Rock);
    w.At(1, 1) = Pixel::Empty(1, 1);
    w.At(1, 2) = Pixel::Empty(1, 2);
    w.At(1, 3) = Pixel::Empty(1, 3);
    w.Put(1, 1, M::Spider);
    w.Put(1, 2, M::Web);
    RunKernel(w, Kernels::MoveSpider, 1, 1, SeedWhereIndexed([](SimRandom& p) {
        for (int k = 0; k < 7; ++k) p.NextInt(8);
        const float f = p.NextFloat();
        // The band just above 0.1 pins the limit: a kernel that travelled below 0.2 would move the
        // spider and fail here.
        return f >= 0.1f && f < 0.2f;
    }));
    EXPECT_TRUE(Is(w, 1, 1, M::Spider));
    EXPECT_EQ(w.At(1, 3).hasValue, 0);
}

TEST(SpiderTest, SpinsAThreadUpwardsAfterElevenStepsWithoutTurning) {
    // The step taken in this run is counted first: 11 becomes 12 and spins, 9 becomes 10 and does
    // not. The seed passes the spin coin in both cases, so the count alone decides.
    for (const int walked : {11, 9}) {
        TestWorld w(3, 5, InertAssets());
        Fill(w, 2, 0, 2, 4, M::Rock);
        w.Put(1, 1, M::Spider);
        Kernels::SetWalkerHeading(w.At(1, 1), 3);
        // growColorSet holds the number of steps the spider has walked without turning.
        w.At(1, 1).growColorSet = static_cast<int16_t>(walked);
        // Seven shuffle draws, then the spin coin.
        const SimRandom seed = SeedWhereIndexed([](SimRandom& p) {
            for (int i = 0; i < 7; ++i) p.NextInt(8);
            return p.NextFloat() < 0.1f;
        });
        RunKernel(w, Kernels::MoveSpider, 1, 1, seed);
        if (walked == 11) {
            // The thread is left at (1, 2), the cell the spider climbed to, and the spider goes
            // one further to (1, 3). Without spinning it stops at (1, 2).
            EXPECT_TRUE(Is(w, 1, 3, M::Spider));
            EXPECT_TRUE(Is(w, 1, 2, M::Web));
            EXPECT_EQ(w.At(1, 3).attributeType, 1);
            EXPECT_EQ(w.At(1, 3).growColorSet, 12);
        } else {
            EXPECT_TRUE(Is(w, 1, 2, M::Spider));
            EXPECT_EQ(w.Count(M::Web), 0);
            EXPECT_EQ(w.At(1, 2).growColorSet, 10);
        }
    }
}

// ---- flies, bees, fireflies -----------------------------------------------------------------------

struct FlyerCase {
    const char* name;
    Kernel kernel;
    M material;
};

class FlyerTest : public ::testing::TestWithParam<FlyerCase> {};

TEST_P(FlyerTest, FacingTheBorderTurnsAroundEveryStep) {
    const FlyerCase c = GetParam();
    for (const bool left : {true, false}) {
        for (const bool boxed : {false, true}) {
            for (uint32_t k = 0; k < 10; ++k) {
                TestWorld w(3, 7, InertAssets());
                const int x = left ? 0 : 2;
                w.Put(x, 3, c.material);
                // flipX 1 faces left and 0 faces right, so the flyer looks out of the world at
                // either edge.
                w.At(x, 3).flipX = left ? 1 : 0;
                w.At(x, 3).lifeTime = 1;
                if (boxed) {
                    // Rock above and below takes away the straight hop as well. The flyer then
                    // cannot move, but must still turn.
                    w.Put(x, 2, M::Rock);
                    w.Put(x, 4, M::Rock);
                }
                const Ran r = RunKernel(w, c.kernel, x, 3, SimRandom::CreateFromIndex(k));
                EXPECT_EQ(r.cell.x, x) << "only a straight hop is open";
                // y stays 3 exactly when the flyer is boxed in; otherwise it hops straight up or
                // down.
                EXPECT_EQ(r.cell.y == 3, boxed);
                EXPECT_EQ(r.cell.flipX, left ? 0 : 1);
            }
        }
    }
}

TEST_P(FlyerTest, HopsDiagonallyForwardAndSometimesTurnsInOpenAir) {
    const FlyerCase c = GetParam();
    int turns = 0;
    TestWorld w(7, 7, InertAssets());
    for (uint32_t k = 0; k < 400; ++k) {
        Clear(w);
        w.Put(3, 3, c.material);
        w.At(3, 3).flipX = 0;
        w.At(3, 3).attributeValue = 50;  // a firefly's period, so its blink draws nothing here
        w.At(3, 3).lifeTime = 7;
        const SimRandom seed = SimRandom::CreateFromIndex(k);
        const Ran r = RunKernel(w, c.kernel, 3, 3, seed);
        SimRandom probe = seed;
        // The first draw picks the diagonal, up below 0.5 and down otherwise. The second is the
        // turn.
        const int e = probe.NextFloat() < 0.5f ? 1 : -1;
        EXPECT_EQ(r.cell.x, 4);
        EXPECT_EQ(r.cell.y, 3 + e);
        const bool turned = probe.NextFloat() < 0.02f;
        EXPECT_EQ(r.cell.flipX, turned ? 1 : 0);
        turns += turned ? 1 : 0;
        // Equal states mean that the kernel made the probe's two draws and no more.
        EXPECT_EQ(r.rnd.state, probe.state);
    }
    // At 0.02 a turn, about 8 are expected in 400 runs; none at all would mean the turning branch
    // was not covered.
    EXPECT_GT(turns, 0);
}

// What is ahead is judged from the cell the flyer landed in, not the one it left.
TEST_P(FlyerTest, TurnsAtWhatIsAheadOfWhereItLanded) {
    const FlyerCase c = GetParam();
    TestWorld w(7, 7, InertAssets());
    for (uint32_t k = 0; k < 50; ++k) {
        Clear(w);
        // A hop from (3, 3) lands on (4, 2) or (4, 4), and each has one of these rocks straight
        // ahead. Nothing stands ahead of the starting cell, so a flyer that looked from there
        // would see open air.
        w.Put(5, 2, M::Rock);
        w.Put(5, 4, M::Rock);
        w.Put(3, 3, c.material);
        w.At(3, 3).flipX = 0;
        w.At(3, 3).attributeValue = 50;
        w.At(3, 3).lifeTime = 7;
        const SimRandom seed = SimRandom::CreateFromIndex(k);
        const Ran r = RunKernel(w, c.kernel, 3, 3, seed);
        ASSERT_EQ(r.cell.x, 4);
        EXPECT_EQ(r.cell.flipX, 1);
        SimRandom probe = seed;
        probe.NextFloat();
        EXPECT_EQ(r.rnd.state, probe.state) << "a blocked way ahead turns without a draw";
    }
}

INSTANTIATE_TEST_SUITE_P(Flyers, FlyerTest,
                         ::testing::Values(FlyerCase{"Fly", Kernels::MoveFly, M::Fly},
                                           FlyerCase{"Bee", Kernels::MoveBee, M::Bee},
                                           FlyerCase{"Firefly", Kernels::MoveFirefly, M::Firefly}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlyTest, ABlockedDiagonalHopTriesTheOtherDiagonalForwardNext) {
    TestWorld w(4, 5, InertAssets());
    w.Put(1, 2, M::Fly);
    w.At(1, 2).flipX = 0;
    w.Put(2, 3, M::Rock);  // the first diagonal (up, on this draw)
    // A first draw below 0.5 picks the upper diagonal, which is rock, so the fly must end on the
    // lower one at (2, 1).
    RunKernel(w, Kernels::MoveFly, 1, 2, SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() < 0.5f; }));
    EXPECT_TRUE(Is(w, 2, 1, M::Fly));
}

TEST(FireflyTest, ChoosesAPeriodOnceAndBlinksOnItsBeat) {
    {
        TestWorld w(3, 3, InertAssets());
        w.Put(1, 1, M::Firefly);
        const SimRandom seed = SimRandom::CreateFromIndex(3);
        const Ran r = RunKernel(w, Kernels::MoveFirefly, 1, 1, seed);
        SimRandom probe = seed;
        // A firefly without a period draws one before anything else, from 20 to 79.
        EXPECT_EQ(r.cell.attributeValue, 20 + probe.NextInt(60));
    }
    struct Case {
        int lifeTime;
        int period;
        Color32 near;  // (0, 0, 0) for no blink
    };
    // With a period of 30, step 60 leaves remainder 0 and blinks bright, 62 leaves 2 and shows the
    // second colour, and 61 leaves 1 and shows none. Step 0 does not blink although its remainder
    // is 0. For INT_MIN and -1 the quotient does not fit an int, so a plain % would be undefined;
    // the case has to count as remainder 0.
    for (const Case c : {Case{60, 30, {217, 217, 80}}, Case{62, 30, {104, 72, 65}}, Case{61, 30, {}},
                         Case{0, 30, {}}, Case{INT_MIN, -1, {217, 217, 80}}}) {
        TestWorld w(3, 3, InertAssets());
        w.Put(1, 1, M::Firefly);
        // A colour far from both blink colours, so an untouched cell can be recognised exactly.
        w.At(1, 1).SetColor(1, 2, 3);
        w.At(1, 1).lifeTime = c.lifeTime;
        w.At(1, 1).attributeValue = static_cast<int16_t>(c.period);
        const Ran r = RunKernel(w, Kernels::MoveFirefly, 1, 1, SimRandom::CreateFromIndex(11));
        if (c.near == Color32{}) {
            EXPECT_EQ(r.cell.GetColor(), (Color32{1, 2, 3, 255})) << c.lifeTime;
        } else {
            // Blink colours are matched within 14 a channel, not exactly.
            EXPECT_LE(std::abs(r.cell.r - c.near.r), 14) << c.lifeTime;
            EXPECT_LE(std::abs(r.cell.g - c.near.g), 14);
            EXPECT_LE(std::abs(r.cell.b - c.near.b), 14);
        }
    }
}

// ---- dead bugs ------------------------------------------------------------------------------------

TEST(DeadBugTest, StaysCaughtInAWebOtherwiseFallsLikePowder) {
    struct Case {
        bool web;
        int2 at;
    };
    // One web touches the bug diagonally and the other from the side; either holds it at (1, 2).
    // Without a web it drops one cell to (1, 1).
    for (const Case c : {Case{true, {0, 3}}, Case{true, {2, 2}}, Case{false, {}}}) {
        TestWorld w(3, 4, InertAssets());
        if (c.web) w.Put(c.at.x, c.at.y, M::Web);
        w.Put(1, 2, M::DeadBug);
        RunKernel(w, Kernels::MoveDeadBug, 1, 2, SimRandom::CreateFromIndex(1));
        EXPECT_TRUE(Is(w, 1, c.web ? 2 : 1, M::DeadBug)) << c.web;
    }
}

// ---- birds ---------------------------------------------------------------------------------------

struct GlideCase {
    const char* name;
    M target;
    PixelState state;
    // Expected bird mode as a number: 0 is on the ground, 2 flying and 3 climbing.
    int mode;
    int otherMode;  // -1: no other bird
};

class BirdGlideTest : public ::testing::TestWithParam<GlideCase> {};

TEST_P(BirdGlideTest, ABlockedGlideLandsOrClimbsByWhatItMeets) {
    const GlideCase c = GetParam();
    auto assets = InertAssets();
    // The reaction depends on the pixel state of what is met, so it is set in the table before the
    // world is built.
    Asset(assets, c.target).pixelState = c.state;
    for (uint32_t k = 0; k < 6; ++k) {
        TestWorld w(4, 4, assets);
        // The target fills both the cell ahead and the one below it, so the glide is blocked
        // whichever of the two it tries.
        w.Put(2, 1, c.target);
        w.Put(2, 2, c.target);
        w.Put(1, 2, M::Bird);
        Kernels::SetBirdMode(w.At(1, 2), Kernels::BirdMode::Gliding);
        w.At(1, 2).flipX = 0;
        // A first draw of 0.00007 or more rules out the feather.
        const SimRandom seed = SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() >= 0.00007f; }, k);
        const Ran r = RunKernel(w, Kernels::MoveBird, 1, 2, seed);
        EXPECT_TRUE(Is(w, 1, 2, M::Bird));
        EXPECT_EQ(Kernels::BirdModeOf(r.cell), c.mode);
        if (c.otherMode >= 0) {
            SimRandom probe = seed;
            probe.NextFloat();
            // The draw after the feather coin decides which cell the glide tries: the lower one at
            // 0.5 or more, else the one ahead. Only the bird that was met changes mode, so only
            // that one is checked.
            const int ty = probe.NextFloat() >= 0.5f ? 1 : 2;
            EXPECT_EQ(Kernels::BirdModeOf(w.At(2, ty)), c.otherMode);
        }
    }
}

// Powder normally means landing, as with sand. The bird that is given the powder state still makes
// both climb, so the rule for birds comes before the rule for states.
INSTANTIATE_TEST_SUITE_P(
    Targets, BirdGlideTest,
    ::testing::Values(GlideCase{"IntoWaterClimbs", M::Water, PixelState::Liquid, 3, -1},
                      GlideCase{"OntoSandLands", M::Sand, PixelState::Powder, 0, -1},
                      GlideCase{"IntoRockClimbs", M::Rock, PixelState::Solid, 3, -1},
                      GlideCase{"IntoAPowderBirdBothClimb", M::Bird, PixelState::Powder, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BirdTest, GlidingIntoTheBorderLands) {
    TestWorld w(3, 4, InertAssets());
    w.Put(2, 2, M::Bird);
    Kernels::SetBirdMode(w.At(2, 2), Kernels::BirdMode::Gliding);
    w.At(2, 2).flipX = 0;
    const Ran r = RunKernel(w, Kernels::MoveBird, 2, 2, SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() >= 0.00007f; }));
    // The border counts as ground here and gives mode 0, whereas a solid cell in the way makes a
    // gliding bird climb.
    EXPECT_EQ(Kernels::BirdModeOf(r.cell), 0);
}

TEST(BirdTest, DropsAFeatherIntoTheEmptyCellBelowOnARareDraw) {
    for (const bool roofed : {false, true}) {
        TestWorld w(3, 5, InertAssets());
        w.Put(1, 2, M::Bird);
        if (roofed) w.Put(1, 3, M::Rock);  // an occupied cell above must not matter
        w.At(1, 2).growStep = 9;  // a mode that does nothing, so only the feather rule acts
        // Only about one generator in 14,000 starts with a draw this low, so the seed is searched
        // for and not left to chance.
        RunKernel(w, Kernels::MoveBird, 1, 2, SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() < 0.00007f; }));
        EXPECT_TRUE(Is(w, 1, 1, M::Feather)) << roofed;
    }
}

TEST(BirdTest, ClimbsAtLeastTwentyOneStepsThenLevelsOff) {
    struct Case {
        int climbed;
        bool blocked;
        bool levelCoin;  // the draw after the feather coin is below 0.05
        int climbedAfter;
        int mode;
    };
    // At 5 steps the low coin is ignored and the count goes to 6. At 21 a high coin goes on to 22,
    // while a low one levels off: mode 2 and the count back to 0. A blocked bird levels off at
    // once, even after 7 steps and with a high coin.
    for (const Case c : {Case{5, false, true, 6, 3}, Case{21, false, false, 22, 3}, Case{21, false, true, 0, 2},
                         Case{7, true, false, 0, 2}}) {
        TestWorld w(4, 5, InertAssets());
        w.Put(1, 1, M::Bird);
        if (c.blocked) w.Put(2, 2, M::Rock);
        Kernels::SetBirdMode(w.At(1, 1), Kernels::BirdMode::Climbing);
        // attributeValue counts the steps of the present climb.
        w.At(1, 1).attributeValue = static_cast<int16_t>(c.climbed);
        const SimRandom seed = SeedWhereIndexed(
            [&](SimRandom& p) { return p.NextFloat() >= 0.00007f && (p.NextFloat() < 0.05f) == c.levelCoin; });
        const Ran r = RunKernel(w, Kernels::MoveBird, 1, 1, seed);
        // Levelling off by the coin still takes the diagonal step to (2, 2) in the same run; only
        // the blocked bird stays.
        EXPECT_EQ(r.cell.x, c.blocked ? 1 : 2) << c.climbed;
        EXPECT_EQ(r.cell.y, c.blocked ? 1 : 2);
        EXPECT_EQ(r.cell.attributeValue, c.climbedAfter);
        EXPECT_EQ(Kernels::BirdModeOf(r.cell), c.mode);
    }
}

TEST(BirdTest, BirdsThatBumpOnTheGroundTakeOffTogether) {
    TestWorld w(3, 4, InertAssets());
    w.Put(1, 1, M::Bird);
    w.Put(1, 2, M::Bird);
    // No feather, straight down, no take-off of its own.
    const SimRandom seed = SeedWhereIndexed([](SimRandom& p) {
        // In draw order: no feather, straight down onto the other bird, and no take-off by chance.
        // Mode 3 can then come only from the bump.
        return p.NextFloat() >= 0.00007f && p.NextFloat() >= 0.05f && p.NextFloat() >= 0.01f;
    });
    const Ran r = RunKernel(w, Kernels::MoveBird, 1, 2, seed);
    EXPECT_EQ(Kernels::BirdModeOf(r.cell), 3);
    EXPECT_EQ(Kernels::BirdModeOf(w.At(1, 1)), 3);
    EXPECT_TRUE(Is(w, 1, 2, M::Bird));
}

TEST(BirdTest, AFlyingBirdTurnsAtAnObstacleAndClimbsUnlessItIsTheBorder) {
    for (const bool border : {false, true}) {
        TestWorld w(3, 4, InertAssets());
        const int x = border ? 2 : 1;
        // The wall covers the full height, so neither a level nor a diagonal way forward is open.
        if (!border) Fill(w, 2, 0, 2, 3, M::Rock);
        w.Put(x, 2, M::Bird);
        Kernels::SetBirdMode(w.At(x, 2), Kernels::BirdMode::Flying);
        w.At(x, 2).flipX = 0;
        const SimRandom seed = SeedWhereIndexed([](SimRandom& p) {
            p.NextFloat();
            p.NextFloat();
            return p.NextFloat() >= 0.01f;  // stays in flight mode before the move
        });
        const Ran r = RunKernel(w, Kernels::MoveBird, x, 2, seed);
        EXPECT_EQ(r.cell.flipX, 1);
        // Both birds turn round, but the border leaves the mode at flying (2), while the rock wall
        // sends the bird into a climb (3).
        EXPECT_EQ(Kernels::BirdModeOf(r.cell), border ? 2 : 3);
    }
}

// ---- snakes --------------------------------------------------------------------------------------

TEST(SnakeTest, CrawlsAlongItsHeadingSignatureLeavingPlant) {
    struct Case {
        int signature;
        int2 to;
    };
    // Signatures 0 to 3 lead up, right, down and left. An out-of-range 9 goes up like 0; it is not
    // wrapped, as 9 % 4 = 1 would lead right.
    for (const Case c : {Case{0, {2, 3}}, Case{1, {3, 2}}, Case{2, {2, 1}}, Case{3, {1, 2}}, Case{9, {2, 3}}}) {
        TestWorld w(5, 5, InertAssets());
        w.Put(2, 2, M::Snake);
        // Marks the first step as past; otherwise the snake would draw a new sense and heading
        // over the signature set below.
        w.At(2, 2).lifeTime = 1;
        Kernels::SetSnakeSignature(w.At(2, 2), c.signature);
        // A first draw of 0.05 or more means that the snake does not turn of its own accord.
        RunKernel(w, Kernels::MoveSnake, 2, 2, SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() >= 0.05f; }));
        EXPECT_TRUE(Is(w, c.to.x, c.to.y, M::Snake)) << c.signature;
        EXPECT_TRUE(Is(w, 2, 2, M::Plant));
    }
}

TEST(SnakeTest, WhenBothWaysRoundAreBlockedButOneItTakesTheOther) {
    TestWorld w(3, 3, InertAssets());
    w.Put(1, 1, M::Snake);
    w.At(1, 1).lifeTime = 1;
    Kernels::SetSnakeSignature(w.At(1, 1), 1);  // heading right
    w.Put(2, 1, M::Rock);
    w.Put(1, 0, M::Rock);  // clockwise of right is down
    RunKernel(w, Kernels::MoveSnake, 1, 1,
              SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() >= 0.05f && p.NextFloat() < 0.5f; }));
    // The low second draw tries clockwise first, which is down and blocked, so the snake falls
    // back to the other side, up to (1, 2).
    EXPECT_TRUE(Is(w, 1, 2, M::Snake));
    EXPECT_TRUE(Is(w, 1, 1, M::Plant));
}

TEST(SnakeTest, FirstStepChoosesTurningSenseAndHeading) {
    for (uint32_t k = 0; k < 20; ++k) {
        TestWorld w(5, 5, InertAssets());
        w.Put(2, 2, M::Snake);
        const SimRandom seed = SimRandom::CreateFromIndex(k);
        const Ran r = RunKernel(w, Kernels::MoveSnake, 2, 2, seed);
        SimRandom probe = seed;
        EXPECT_EQ(r.cell.flipX, probe.NextFloat() < 0.5f ? 1 : 0);
        const int drawn = probe.NextInt(4);
        // The heading can be compared only when this third draw makes no turn, because a turn
        // changes the signature in the same step.
        if (probe.NextFloat() >= 0.05f) {
            EXPECT_EQ(Kernels::SnakeSignature(r.cell), drawn);
        }
    }
}

TEST(SnakeTest, TurnsAQuarterByItsSenseAndSlipsRoundObstaclesKeepingItsHeading) {
    // Turning: heading up (0); counter-clockwise goes left, clockwise goes right.
    for (const int sense : {1, 0}) {
        TestWorld w(5, 5, InertAssets());
        w.Put(2, 2, M::Snake);
        w.At(2, 2).lifeTime = 1;
        // flipX is the turning sense: 1 for counter-clockwise, 0 for clockwise.
        w.At(2, 2).flipX = static_cast<uint8_t>(sense);
        const Ran r = RunKernel(w, Kernels::MoveSnake, 2, 2, SeedWhereIndexed([](SimRandom& p) { return p.NextFloat() < 0.05f; }));
        EXPECT_EQ(r.cell.x, sense == 1 ? 1 : 3);
        // Counter-clockwise from 0 wraps round to 3, and clockwise goes to 1.
        EXPECT_EQ(Kernels::SnakeSignature(r.cell), sense == 1 ? 3 : 1);
    }
    // Blocked upwards: clockwise first (right) when the coin is below 0.5.
    for (const bool clockwiseFirst : {true, false}) {
        TestWorld w(5, 5, InertAssets());
        w.Put(2, 3, M::Rock);
        w.Put(2, 2, M::Snake);
        w.At(2, 2).lifeTime = 1;
        const SimRandom seed =
            SeedWhereIndexed([&](SimRandom& p) { return p.NextFloat() >= 0.05f && (p.NextFloat() < 0.5f) == clockwiseFirst; });
        const Ran r = RunKernel(w, Kernels::MoveSnake, 2, 2, seed);
        EXPECT_EQ(r.cell.x, clockwiseFirst ? 3 : 1);
        // Slipping aside moves the snake but not its signature, so it tries upwards again next
        // step. A real turn, as above, does change it.
        EXPECT_EQ(Kernels::SnakeSignature(r.cell), 0);
        EXPECT_TRUE(Is(w, 2, 2, M::Plant));
    }
}


// ---- threads ---------------------------------------------------------------------------------

std::vector<PixelMaterialSO> LivingAssets() {
    // Gives the materials of the mixed world the behaviour types, states and densities that a
    // whole simulation step works with. Web, dirt and rock are not set and keep what InertAssets
    // gives them.
    auto assets = InertAssets();
    auto set = [&](M id, PixelState state, ConcreteBehaviourType type, float density) {
        Asset(assets, id).pixelState = state;
        Asset(assets, id).concreteBehaviourType = type;
        Asset(assets, id).density = density;
    };
    set(M::Sand, PixelState::Powder, ConcreteBehaviourType::Powder, 1600);
    set(M::Water, PixelState::Liquid, ConcreteBehaviourType::Liquid, 1000);
    set(M::Ant, PixelState::Powder, ConcreteBehaviourType::Ant, 500);
    set(M::Spider, PixelState::Powder, ConcreteBehaviourType::Spider, 500);
    set(M::Fly, PixelState::Powder, ConcreteBehaviourType::Fly, 300);
    set(M::Bee, PixelState::Powder, ConcreteBehaviourType::Bee, 300);
    set(M::Firefly, PixelState::Powder, ConcreteBehaviourType::Firefly, 300);
    set(M::DeadBug, PixelState::Powder, ConcreteBehaviourType::DeadBug, 400);
    set(M::Bird, PixelState::Powder, ConcreteBehaviourType::Bird, 600);
    set(M::Snake, PixelState::Powder, ConcreteBehaviourType::Snake, 700);
    Asset(assets, M::Bird).flipX = true;
    Asset(assets, M::Fly).flipX = true;
    return assets;
}

// Lays a ground of 12 rows, about 60% sand, 20% dirt and 20% rock, below air with scattered
// creatures. The generator is local with a fixed seed and draws once for each cell, even for those
// left empty, so each call paints the same world.
void FillLivingWorld(Testing::SimWorld& world) {
    SimRandom r(31u);
    const M kinds[] = {M::Ant, M::Spider, M::Fly, M::Bee, M::Firefly, M::DeadBug, M::Bird, M::Snake, M::Web, M::Water};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 192; ++x) {
            // In the air a pick below 20 chooses among ten kinds by pick % 10, about 2% each; 20
            // to 22 give rock, and the other 77% of picks leave the cell alone.
            const int pick = r.NextInt(100);
            if (y < 12) world.Put(x, y, pick < 60 ? M::Sand : (pick < 80 ? M::Dirt : M::Rock));
            else if (pick < 20) world.Put(x, y, kinds[static_cast<size_t>(pick % 10)]);
            else if (pick < 23) world.Put(x, y, M::Rock);
        }
    }
}

// Builds and fills a new world on each call, so runs share no state. The cells are returned as a
// copy because the buffer belongs to the local world and goes with it.
std::vector<Pixel> StepLivingWorld(int threads, int angle, int steps) {
    // The size has to match the loops in FillLivingWorld and the width of 192 passed by the test
    // below.
    Testing::SimWorld world(192, 64, LivingAssets(), threads, 77);
    world.sim->SetAngleIndex(angle);
    FillLivingWorld(world);
    for (int i = 0; i < steps; ++i) world.sim->Tick();
    return {world.sim->PixelBuffer().begin(), world.sim->PixelBuffer().end()};
}

TEST(CreatureWorldTest, ThreadCountNeverChangesTheWorld) {
    // Runs with the same angle and step count start from the same cells, so a difference between
    // them comes from how the bands were shared among threads.
    ExpectSameWorldOnEveryThreadCount(StepLivingWorld, 192, 80, 200, {0, 2, 4, 7}, {1, 8});
}

}  // namespace
}  // namespace Tessark::Simulator
