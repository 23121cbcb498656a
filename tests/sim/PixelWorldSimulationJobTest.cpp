/*
 * Checks the simulation job from the outside in: the order in which cells are walked, which cells
 * a pass steps, how a single move resolves, and whether the step done in place on the grid equals
 * a slower reference step. The reference works on a copy of the cell, runs the mover kernel and
 * the later stages in order, and writes the copy back. Both sides start from copies of one world
 * and from generators with one seed, so cells and final generator state must agree exactly.
 * Several tests replay draws by hand, which makes the number and order of draws part of the
 * behaviour being fixed.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <set>
#include <span>
#include <tuple>

#include "TestTables.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator {
namespace {

using Testing::Asset;
using Testing::InertAssets;
using Testing::TestWorld;

// One expected walk. The angle counts eighth turns of gravity, and byRows tells whether the outer
// loop runs over rows or over columns.
struct WalkCase {
    int angle;
    int streamPass;
    bool byRows;
    bool ascending;  // rows (or columns) taken in increasing order
};

class WalkOrderTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkOrderTest, VisitsEveryCellOnceInTheOrderOfAngleAndPass) {
    const WalkCase c = GetParam();
    // Width and height differ, so a walk that mixed up rows and columns would give lines of the
    // wrong length.
    TestWorld world(5, 4, InertAssets());
    auto job = world.Job(1, c.streamPass, c.angle);
    SimRandom rnd(99);
    std::vector<int2> visits;
    job.Walk(rnd, [&](int x, int y) { visits.push_back({x, y}); });
    // Twenty visits together with twenty distinct positions rule out both a repeated and a missed
    // cell. The size is asserted because the loop below indexes up to entry 19.
    ASSERT_EQ(visits.size(), 20u);
    std::set<std::pair<int, int>> unique;
    for (auto v : visits) unique.insert({v.x, v.y});
    EXPECT_EQ(unique.size(), 20u);

    const int lines = c.byRows ? 4 : 5;
    const int perLine = c.byRows ? 5 : 4;
    for (int line = 0; line < lines; ++line) {
        const int expected = c.ascending ? line : lines - 1 - line;
        for (int k = 0; k < perLine; ++k) {
            const int2 v = visits[static_cast<size_t>(line * perLine + k)];
            EXPECT_EQ(c.byRows ? v.y : v.x, expected) << "angle " << c.angle << " pass " << c.streamPass;
        }
    }
}

// Pass 0 starts on the side gravity points to and pass 1 on the opposite side. At angle 0 down is
// (0, -1), so pass 0 begins at row 0 and pass 1 at the last row. Angles 2 and 6 pull sideways and
// are walked by columns; the diagonal angles are walked by rows.
INSTANTIATE_TEST_SUITE_P(
    AllAngles, WalkOrderTest,
    ::testing::Values(WalkCase{0, 0, true, true}, WalkCase{1, 0, true, true}, WalkCase{7, 0, true, true},
                      WalkCase{0, 1, true, false}, WalkCase{1, 1, true, false}, WalkCase{7, 1, true, false},
                      WalkCase{3, 0, true, false}, WalkCase{4, 0, true, false}, WalkCase{5, 0, true, false},
                      WalkCase{3, 1, true, true}, WalkCase{4, 1, true, true}, WalkCase{5, 1, true, true},
                      WalkCase{2, 0, false, true}, WalkCase{2, 1, false, false}, WalkCase{6, 0, false, false},
                      WalkCase{6, 1, false, true}));

TEST(WalkOrderTest, ColumnWalkVisitsShuffledRowsFromTheLastEntry) {
    TestWorld world(2, 3, InertAssets());
    auto job = world.Job(1, 1, 2);
    SimRandom rnd(5), replay(5);
    std::vector<int2> visits;
    job.Walk(rnd, [&](int x, int y) { visits.push_back({x, y}); });
    // Replay the first column's shuffle by hand.
    std::vector<int> Y{0, 1, 2};
    // Each swap draws from all three entries, not from a range that shrinks with d. A standard
    // shrinking shuffle would use the same number of draws but give another order. Pass 1 at angle
    // 2 starts with the last column, hence x = 1 in the checks below.
    for (int d = 2; d >= 1; --d) std::swap(Y[static_cast<size_t>(d)], Y[static_cast<size_t>(replay.NextInt(3))]);
    EXPECT_EQ(visits[0], (int2{1, Y[2]}));
    EXPECT_EQ(visits[1], (int2{1, Y[1]}));
    EXPECT_EQ(visits[2], (int2{1, Y[0]}));
}

TEST(WalkOrderTest, OneColumnJobNeverDrawsForRowShuffles) {
    TestWorld world(1, 6, InertAssets());
    for (int pass : {0, 1}) {
        auto job = world.Job(1, pass, 0);
        SimRandom rnd(1234);
        int n = 0;
        job.Walk(rnd, [&](int, int) { ++n; });
        EXPECT_EQ(n, 6);
        // A row of one cell has nothing to shuffle. The unchanged state shows that no draw is
        // spent on it, in either pass.
        EXPECT_EQ(rnd.state, 1234u);
    }
}

TEST(WalkOrderTest, BandRowsRunFromYMaxDownToYMin) {
    TestWorld world(2, 6, InertAssets());
    auto job = world.Job(1, 1, 0);
    job.YMin = 2;
    // YMin is included and YMax is not: 2 to 4 covers rows 2 and 3, each visited twice because the
    // grid is two cells wide.
    job.YMax = 4;
    SimRandom rnd(1);
    std::vector<int> rows;
    job.Walk(rnd, [&](int, int y) { rows.push_back(y); });
    EXPECT_EQ(rows, (std::vector<int>{3, 3, 2, 2}));
}

TEST(SimulatePixelTest, WeaponCellsWaitForTheWholeGridPass) {
    TestWorld world(3, 3, InertAssets());
    world.Put(1, 1, PixelMaterialId::Nuke);
    // The Nuke belongs to pass 0, so this pass 1 job must leave both its mark and its age alone.
    // The pass 0 job below steps it.
    world.Job(1, 1, 0).Execute();
    EXPECT_EQ(world.At(1, 1).requireSimulation, 1);
    EXPECT_EQ(world.At(1, 1).lifeTime, 0);
    world.Job(1, 0, 0).Execute();
    EXPECT_EQ(world.At(1, 1).requireSimulation, 0);
    EXPECT_EQ(world.At(1, 1).lifeTime, 1);
}

TEST(SimulatePixelTest, CellsAreSteppedOnceAndLifeTimeWraps) {
    TestWorld world(3, 3, InertAssets());
    world.Put(0, 0, PixelMaterialId::Rock);
    world.At(0, 0).lifeTime = INT32_MAX;
    world.Step();
    // The age wraps from the largest to the smallest value instead of stopping, so code that
    // compares ages must allow for negative ones.
    EXPECT_EQ(world.At(0, 0).lifeTime, INT32_MIN);
    EXPECT_EQ(world.At(0, 0).requireSimulation, 0);
    EXPECT_EQ(world.At(1, 1).hasValue, 0);
    EXPECT_EQ(world.At(1, 1).requireSimulation, 1);  // empty cells are left as they were
}

TEST(SimulatePixelTest, CellWithIdOutOfRangeIsSteppedWithoutReadingPastTheTable) {
    TestWorld world(3, 3, InertAssets());
    world.Put(1, 1, PixelMaterialId::Rock);
    // The id is overwritten after the cell is made, because CreatePixel would clamp it into the
    // table. The cell must still age by one.
    world.At(1, 1).materialId = 9999;
    world.Step();
    EXPECT_EQ(world.At(1, 1).lifeTime, 1);
}

// Fixture with a few materials that react and sink.
class TryMoveTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so world exists before job, which works on
    // the world's cells. Declaring job first would have it use a world not yet built.
    TryMoveTest() : world(4, 4, Make()), job(world.Job()) {}
    static std::vector<PixelMaterialSO> Make() {
        auto a = InertAssets();
        Asset(a, PixelMaterialId::Sand).pixelState = PixelState::Powder;
        Asset(a, PixelMaterialId::Sand).density = 1600;
        Asset(a, PixelMaterialId::Water).pixelState = PixelState::Liquid;
        Asset(a, PixelMaterialId::Water).density = 1000;
        Asset(a, PixelMaterialId::Steam).pixelState = PixelState::Gas;
        Asset(a, PixelMaterialId::Steam).density = 5000;  // heavier than water yet a gas
        ReactionInfo acid;  // reaction: Acid + Wood -> Acid + Empty, warms the acid
        acid.target = PixelMaterialId::Wood;
        acid.elem1 = PixelMaterialId::Acid;
        acid.elem2 = PixelMaterialId::Empty;
        acid.temp1 = 5;
        Asset(a, PixelMaterialId::Acid).reactions = {acid};
        // Iron owns this reaction and water has no entry for it. Moving water into iron therefore
        // tests the lookup from the partner's side.
        ReactionInfo rust;  // reaction: Iron + Water -> Rust + Water, owned by iron
        rust.target = PixelMaterialId::Water;
        rust.elem1 = PixelMaterialId::Rust;
        rust.elem2 = PixelMaterialId::Water;
        Asset(a, PixelMaterialId::Iron).reactions = {rust};
        ReactionInfo oneWay = rust;  // reaction: Ice + Water, one-way
        oneWay.isDirect = 1;
        oneWay.elem1 = PixelMaterialId::Snow;
        Asset(a, PixelMaterialId::Ice).reactions = {oneWay};
        return a;
    }
    // Returns a copy of the stored cell. TryMove takes such a working copy by reference and
    // updates it along with the grid, so tests check both.
    Pixel Put(int x, int y, PixelMaterialId id) {
        world.Put(x, y, id);
        return world.At(x, y);
    }
    TestWorld world;
    PixelWorldSimulationJob job;
    SimRandom rnd{321};
};

TEST_F(TryMoveTest, BorderFailsWithoutADraw) {
    Pixel p = Put(0, 0, PixelMaterialId::Sand);
    const uint32_t before = rnd.state;
    EXPECT_FALSE(job.TryMove(p, -1, 0, rnd));
    // The border is refused before any chance is drawn, so a cell resting against an edge does not
    // shift the draws that follow.
    EXPECT_EQ(rnd.state, before);
}

TEST_F(TryMoveTest, EmptyTargetWithLeaveBehindLeavesItWhereTheMoverWas) {
    Pixel p = Put(1, 1, PixelMaterialId::Sand);
    // The last argument is a material to leave in the vacated cell. The new smoke must carry the
    // mover's old position (1, 1), not the one the sand moved to.
    EXPECT_TRUE(job.TryMove(p, 1, 0, rnd, Id(PixelMaterialId::Smoke)));
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(world.At(1, 0).materialId, Id(PixelMaterialId::Sand));
    EXPECT_EQ(world.At(1, 1).materialId, Id(PixelMaterialId::Smoke));
    EXPECT_EQ(world.At(1, 1).hasValue, 1);
    EXPECT_EQ(world.At(1, 1).x, 1);
    EXPECT_EQ(world.At(1, 1).y, 1);
}

TEST_F(TryMoveTest, OwnReactionKeepingTheMoverStillAddsItsHeat) {
    Pixel p = Put(1, 1, PixelMaterialId::Acid);
    const float t = p.temperature;
    Put(2, 1, PixelMaterialId::Wood);
    EXPECT_TRUE(job.TryMove(p, 2, 1, rnd));
    EXPECT_EQ(p.materialId, Id(PixelMaterialId::Acid));
    // The first product is the mover's own material, so the cell is kept rather than made anew.
    // The 5 degrees must still reach both the working copy and the grid.
    EXPECT_FLOAT_EQ(p.temperature, t + 5);
    EXPECT_EQ(world.At(2, 1).hasValue, 0);
    EXPECT_FLOAT_EQ(world.At(1, 1).temperature, t + 5);
}

TEST_F(TryMoveTest, PartnerReactionAppliesWhenTheOtherCellMoves) {
    Pixel water = Put(1, 2, PixelMaterialId::Water);
    Put(1, 1, PixelMaterialId::Iron);
    EXPECT_TRUE(job.TryMove(water, 1, 1, rnd));
    // Products follow ownership, not movement: the first goes to the iron's cell at (1, 1) and the
    // second to the water's cell at (1, 2).
    EXPECT_EQ(world.At(1, 1).materialId, Id(PixelMaterialId::Rust));
    EXPECT_EQ(world.At(1, 2).materialId, Id(PixelMaterialId::Water));
}

TEST_F(TryMoveTest, OneWayReactionIsSkippedWhenItsOwnerIsThePartner) {
    Pixel water = Put(1, 2, PixelMaterialId::Water);
    Put(1, 1, PixelMaterialId::Ice);
    job.TryMove(water, 1, 1, rnd);
    EXPECT_EQ(world.At(1, 1).materialId, Id(PixelMaterialId::Ice));
    Pixel ice = world.At(1, 1);
    // The same pair reacts once the owner is the one moving, which shows that the first try failed
    // because of its direction and not because of the materials.
    EXPECT_TRUE(job.TryMove(ice, 1, 2, rnd));
    EXPECT_EQ(world.At(1, 1).materialId, Id(PixelMaterialId::Snow));
}

TEST_F(TryMoveTest, DenserSandSinksThroughWaterWithItsChance) {
    const float dS = 1600, dW = 1000;
    // The chance is the density difference over the sum: 600 / 2600, about 0.23.
    const float p = (dS - dW) / (dS + dW);
    int swaps = 0;
    const int trials = 4000;
    for (int i = 0; i < trials; ++i) {
        Pixel sand = Put(1, 2, PixelMaterialId::Sand);
        Put(1, 1, PixelMaterialId::Water);
        // Taken after both cells are placed, so the replay starts from the exact state TryMove
        // sees.
        const uint32_t before = rnd.state;
        const bool moved = job.TryMove(sand, 1, 1, rnd);
        SimRandom replay(before);
        EXPECT_EQ(moved, replay.NextFloat() < p);
        EXPECT_EQ(rnd.state, replay.state);  // exactly one draw
        swaps += moved ? 1 : 0;
    }
    // Over 4000 trials the standard deviation of the share is about 0.007, so 0.03 leaves more
    // than four of them. The seed is fixed, so the result does not vary between runs.
    EXPECT_NEAR(static_cast<double>(swaps) / trials, p, 0.03);
}

TEST_F(TryMoveTest, GasNeverSinksThroughLiquidAndLighterNeverDraws) {
    for (int i = 0; i < 200; ++i) {
        Pixel steam = Put(1, 2, PixelMaterialId::Steam);
        Put(1, 1, PixelMaterialId::Water);
        // Steam is given the higher density here, so only the rule on states can refuse it: a gas
        // does not sink through a liquid.
        EXPECT_FALSE(job.TryMove(steam, 1, 1, rnd));
    }
    Pixel water = Put(1, 2, PixelMaterialId::Water);
    Put(1, 1, PixelMaterialId::Sand);
    const uint32_t before = rnd.state;
    EXPECT_FALSE(job.TryMove(water, 1, 1, rnd));
    // Water is lighter than sand, and (1000 - 1600) / 2600 is below zero. The move is turned down
    // without spending a draw on it.
    EXPECT_EQ(rnd.state, before);
}

// Conditions of a reaction: a sky layer (the mover's row), the owner's temperature range
// and power on either cell. Iron owns Iron + Water -> Rust + Water.
struct ReactionCondition {
    const char* name;
    uint8_t skyLayer = 0;
    uint8_t needPower = 0;
    bool minSet = false, maxSet = false;  // range 50..50 when set
    bool ironMoves = true;                // else water moves into the iron
    int y = 10;
    float ironT = 0, waterT = 0;
    float ironCharge = 0, waterCharge = 0;
    bool reacts = true;
};

class ReactionConditionTest : public ::testing::TestWithParam<ReactionCondition> {};

TEST_P(ReactionConditionTest, ReactsOnlyWhenEveryConditionHolds) {
    const ReactionCondition& c = GetParam();
    auto a = InertAssets();
    ReactionInfo rust;
    rust.target = PixelMaterialId::Water;
    rust.elem1 = PixelMaterialId::Rust;
    rust.elem2 = PixelMaterialId::Water;
    rust.skyLayer = c.skyLayer;
    rust.needPower = c.needPower;
    rust.conditionTempMin = c.minSet ? 1 : 0;
    rust.conditionTempMax = c.maxSet ? 1 : 0;
    // Both limits are filled in for every case; the two condition flags above decide whether they
    // count. Equal limits let one temperature test either edge.
    rust.tempMin = rust.tempMax = 50;
    Asset(a, PixelMaterialId::Iron).reactions = {rust};
    // The height of 260 makes room for rows 251 to 257, where the sky layers begin. Two columns
    // are enough, since the mover at x = 0 always tries x = 1.
    TestWorld world(2, 260, a);
    world.Put(0, c.y, c.ironMoves ? PixelMaterialId::Iron : PixelMaterialId::Water);
    world.Put(1, c.y, c.ironMoves ? PixelMaterialId::Water : PixelMaterialId::Iron);
    Pixel& iron = world.At(c.ironMoves ? 0 : 1, c.y);
    Pixel& water = world.At(c.ironMoves ? 1 : 0, c.y);
    iron.temperature = c.ironT;
    water.temperature = c.waterT;
    iron.electricCharge = c.ironCharge;
    water.electricCharge = c.waterCharge;
    auto job = world.Job();
    SimRandom rnd{99};
    // Copied only after temperatures and charges are set through the references above. An earlier
    // copy would carry the old values into TryMove.
    Pixel mover = world.At(0, c.y);
    EXPECT_EQ(job.TryMove(mover, 1, c.y, rnd), c.reacts);
    // Rust appears where the iron was, which is either cell depending on who moves, so both are
    // searched.
    const bool rusted = world.At(0, c.y).materialId == Id(PixelMaterialId::Rust) ||
                        world.At(1, c.y).materialId == Id(PixelMaterialId::Rust);
    EXPECT_EQ(rusted, c.reacts);
}

// Pairs of neighbouring values fix each edge. Layer 1 fails at row 251 and holds at 252; layers 2
// and 4 fail at 256 and hold at 257. The temperature limits include their own value: 50 passes
// both, 49 fails the minimum and 51 the maximum. A charge on either cell meets the need for power,
// and a needPower of 2 asks for none. The case names become test names, so they must be unique and
// limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Conditions, ReactionConditionTest,
    ::testing::Values(
        ReactionCondition{.name = "none"},
        ReactionCondition{.name = "sky1_row251", .skyLayer = 1, .y = 251, .reacts = false},
        ReactionCondition{.name = "sky1_row252", .skyLayer = 1, .y = 252},
        ReactionCondition{.name = "sky1_partner_row252", .skyLayer = 1, .ironMoves = false, .y = 252},
        ReactionCondition{.name = "sky2_row256", .skyLayer = 2, .y = 256, .reacts = false},
        ReactionCondition{.name = "sky2_row257", .skyLayer = 2, .y = 257},
        ReactionCondition{.name = "sky3_row256", .skyLayer = 3, .y = 256, .reacts = false},
        ReactionCondition{.name = "sky4_row256", .skyLayer = 4, .y = 256, .reacts = false},
        ReactionCondition{.name = "sky4_row257", .skyLayer = 4, .y = 257},
        ReactionCondition{.name = "sky5_low", .skyLayer = 5, .y = 10},
        ReactionCondition{.name = "power_none", .needPower = 1, .reacts = false},
        ReactionCondition{.name = "power_mover", .needPower = 1, .ironCharge = 1},
        ReactionCondition{.name = "power_partner", .needPower = 1, .waterCharge = 1},
        ReactionCondition{.name = "power_partner_owner", .needPower = 1, .ironMoves = false, .waterCharge = 1},
        ReactionCondition{.name = "power_not_asked", .needPower = 2},
        ReactionCondition{.name = "min_below", .minSet = true, .ironT = 49, .waterT = 80, .reacts = false},
        ReactionCondition{.name = "min_at", .minSet = true, .ironT = 50},
        ReactionCondition{.name = "max_above", .maxSet = true, .ironT = 51, .reacts = false},
        ReactionCondition{.name = "max_at", .maxSet = true, .ironT = 50, .waterT = -80},
        // The partner owns the reaction: its own temperature decides, not the mover's.
        ReactionCondition{.name = "partner_min_owner_hot", .minSet = true, .ironMoves = false, .ironT = 60},
        ReactionCondition{.name = "partner_min_mover_hot", .minSet = true, .ironMoves = false, .waterT = 60,
                          .reacts = false},
        ReactionCondition{.name = "partner_max_owner_hot", .maxSet = true, .ironMoves = false, .ironT = 60,
                          .reacts = false},
        ReactionCondition{.name = "partner_max_mover_hot", .maxSet = true, .ironMoves = false, .waterT = 60}),
    [](const ::testing::TestParamInfo<ReactionCondition>& info) { return std::string(info.param.name); });

TEST(GravityTest, DirectionsTurnByTheAngle) {
    TestWorld world(3, 3, InertAssets());
    // Each step of the angle turns down by 45 degrees, from (0, -1) through (-1, -1) to (-1, 0).
    // Top is the opposite direction, four entries further on, with the index wrapping at 8.
    const int2 downs[8] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};
    for (int a = 0; a < 8; ++a) {
        auto job = world.Job(1, 1, a);
        int x = 0, y = 0;
        job.GetDownDirection(0, 0, x, y);
        EXPECT_EQ((int2{x, y}), downs[a]) << a;
        job.GetTopDirection(0, 0, x, y);
        EXPECT_EQ((int2{x, y}), downs[(a + 4) % 8]) << a;
    }
    auto job = world.Job(1, 1, 0);
    // The 7s are no possible result, so they show whether a zero direction is really written as
    // (0, 0) or merely left untouched.
    int x = 7, y = 7;
    EXPECT_TRUE(job.GetDirectionAffectByGravity(0, 0, x, y));
    EXPECT_EQ((int2{x, y}), (int2{0, 0}));
    EXPECT_TRUE(job.GetDirectionAffectByGravity(5, -9, x, y));  // signs only
    EXPECT_EQ((int2{x, y}), (int2{1, -1}));
}

TEST(JobHelpersTest, LerpColorAndChangePixel) {
    // Fractions are cut, not rounded: 127.5 becomes 127. A factor that is not a number gives the
    // end colour, as a factor of 1 would.
    EXPECT_EQ(PixelWorldSimulationJob::LerpColor({0, 0, 0, 0}, {255, 100, 10, 255}, 0.5f), (Color32{127, 50, 5, 127}));
    EXPECT_EQ(PixelWorldSimulationJob::LerpColor({0, 0, 0, 0}, {255, 255, 255, 255}, std::nanf("")),
              (Color32{255, 255, 255, 255}));
    auto a = InertAssets();
    Asset(a, PixelMaterialId::Wood).isFlammable = true;
    Asset(a, PixelMaterialId::Wood).startTemperature = 20;
    Asset(a, PixelMaterialId::Charcoal).isFlammable = true;
    Asset(a, PixelMaterialId::Charcoal).startTemperature = 100;
    TestWorld world(3, 3, a);
    auto job = world.Job();
    world.Put(1, 1, PixelMaterialId::Wood);
    Pixel p = world.At(1, 1);
    p.burnLifetime = 40;
    p.temperature = 300;
    job.ChangePixel(p, Id(PixelMaterialId::Charcoal), true, world.rnd);
    EXPECT_EQ(world.At(1, 1).materialId, Id(PixelMaterialId::Charcoal));
    EXPECT_EQ(p.burnLifetime, 40);
    // The burn lifetime carries over between two materials that can burn. The temperature neither
    // stays at 300 nor falls back to the charcoal's start of 100.
    EXPECT_FLOAT_EQ(p.temperature, 200);
    job.ChangePixel(p, Id(PixelMaterialId::Rock), false, world.rnd);
    EXPECT_EQ(p.burnLifetime, 0);  // rock cannot burn
    // Border cells cannot be turned into another material, so the id stays 0 after the call.
    Pixel border = BorderPixel(-1, 0);
    job.ChangePixel(border, Id(PixelMaterialId::Sand), false, world.rnd);
    EXPECT_EQ(border.materialId, 0);
}

}  // namespace

// A cell that cannot move is stepped in place; the result must be the full step's: the mover
// kernel, the heat exchange, the age and the mark on a working copy written back.
std::vector<PixelMaterialSO> HeldAssets() {
    auto assets = InertAssets();
    // All movers start at 20 degrees, so a world filled with one of them begins with no heat to
    // exchange until a case warms some cell.
    auto mover = [&](PixelMaterialId id, PixelState state, ConcreteBehaviourType type, float density) {
        PixelMaterialSO& a = Asset(assets, id);
        a.pixelState = state;
        a.concreteBehaviourType = type;
        a.density = density;
        a.startTemperature = 20;
    };
    mover(PixelMaterialId::Sand, PixelState::Powder, ConcreteBehaviourType::Powder, 1600);
    mover(PixelMaterialId::Water, PixelState::Liquid, ConcreteBehaviourType::Liquid, 1000);
    mover(PixelMaterialId::Honey, PixelState::Liquid, ConcreteBehaviourType::Liquid, 1000);
    mover(PixelMaterialId::Rock, PixelState::Solid, ConcreteBehaviourType::Solid, 2600);
    // Melts at 1200: a rock next to lava passes its threshold in the exchange.
    Asset(assets, PixelMaterialId::Rock).upperAggregateTemperature = 1200;
    Asset(assets, PixelMaterialId::Rock).hotMaterials = {PixelMaterialId::Magma};
    // Spreads on fewer than one step in three: the spread draw decides the draws after it.
    Asset(assets, PixelMaterialId::Honey).fluidResistance = 10000;
    return assets;
}

// A world is filled with the mover, then tweak changes a few cells. It is a plain function
// pointer, so the lambdas passed for it cannot capture anything.
struct HeldCase {
    const char* name;
    PixelMaterialId mover;
    void (*tweak)(TestWorld&);
};

class HeldUpStepTest : public ::testing::TestWithParam<std::tuple<HeldCase, int>> {};

TEST_P(HeldUpStepTest, EqualsTheFullStep) {
    const auto [c, angle] = GetParam();
    TestWorld fast(5, 5, HeldAssets());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) fast.Put(x, y, c.mover);
    c.tweak(fast);
    // Copied after the tweak, so both sides start from the same cells.
    TestWorld full = fast;

    // Every cell of the world in turn, those along the edges too.
    for (int at = 0; at < 25; ++at) {
        const int cx = at % 5, cy = at / 5;
        // A tweak may have put other materials or border cells into the world; the reference step
        // below only knows how to move c.mover.
        if (fast.At(cx, cy).isBorder == 1 || fast.At(cx, cy).materialId != Id(c.mover)) continue;
        // Hashed seeds: small raw ones start with small draws, and the thick liquid's spread
        // draw would then always succeed.
        const uint32_t seed = 1u + static_cast<uint32_t>(at);
        // Fresh copies for each position keep one cell's step from changing the start of the next.
        TestWorld a = fast, b = full;
        auto jobA = a.Job(7, 1, angle);
        auto jobB = b.Job(7, 1, angle);
        SimRandom ra = SimRandom::CreateFromIndex(seed), rb = SimRandom::CreateFromIndex(seed);
        jobA.SimulatePixel(cx, cy, ra);

        // From here on the reference step is spelled out. Heat comes after the move because it
        // must act at the place the cell ended up, and the write comes last so that it stores the
        // age and the mark. No case sets charge or fire, so those stages are left out.
        Pixel p = b.At(cx, cy);
        // A solid's mover does nothing.
        if (c.mover == PixelMaterialId::Sand) Kernels::MovePowder(jobB, p, rb);
        else if (c.mover != PixelMaterialId::Rock) Kernels::MoveLiquid(jobB, p, rb);
        jobB.DoHeatTransmit(p, rb);
        p.lifeTime += 1;
        p.requireSimulation = jobB.DoneMark;
        jobB.UpdatePixel(p);

        // Equal states mean equally many draws. Cells alone could match by luck while the
        // generators had already drifted apart.
        EXPECT_EQ(ra.state, rb.state) << c.name << " angle " << angle << " at " << cx << "," << cy;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const Pixel& u = a.At(x, y);
                const Pixel& v = b.At(x, y);
                // Temperatures are compared by their bits, so a sum taken in another order that
                // rounds differently is caught, as is a zero of the other sign.
                EXPECT_TRUE(u.x == v.x && u.y == v.y && u.materialId == v.materialId && u.hasValue == v.hasValue &&
                            u.lifeTime == v.lifeTime && u.requireSimulation == v.requireSimulation &&
                            std::bit_cast<uint32_t>(u.temperature) == std::bit_cast<uint32_t>(v.temperature))
                    << c.name << " angle " << angle << " at " << cx << "," << cy << " cell " << x << "," << y << ": "
                    << u.temperature << " vs "
                    << v.temperature;
            }
    }
}

// 17 cases at four angles make 68 runs. The angles are the straight directions of gravity;
// KeepsToTheGridAlongEveryEdge covers the diagonals as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldUpStepTest,
    ::testing::Combine(
        ::testing::Values(
            HeldCase{"sand at one temperature", PixelMaterialId::Sand, [](TestWorld&) {}},
            HeldCase{"water at one temperature", PixelMaterialId::Water, [](TestWorld&) {}},
            HeldCase{"honey at one temperature", PixelMaterialId::Honey, [](TestWorld&) {}},
            HeldCase{"warm sand", PixelMaterialId::Sand, [](TestWorld& w) { w.At(2, 2).temperature = 60; }},
            HeldCase{"warm water", PixelMaterialId::Water, [](TestWorld& w) { w.At(2, 2).temperature = 61; }},
            // Every neighbour of the centre names a position it is not stored at.
            HeldCase{"neighbours that name other positions", PixelMaterialId::Sand,
                     [](TestWorld& w) {
                         w.At(2, 2).temperature = 60;
                         // The left neighbour claims column 3 and the right one column 1, so they
                         // trade places by name. Those above and below claim column 4, from 4 - 2
                         // + 2.
                         for (auto [x, y] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}}) w.At(x, y).x = 4 - x + (x == 2 ? 2 : 0);
                     }},
            HeldCase{"a side neighbour that names another position", PixelMaterialId::Sand,
                     [](TestWorld& w) {
                         w.At(2, 2).temperature = 60;
                         w.At(3, 2).x = 1;
                         w.At(1, 2).x = 3;
                     }},
            HeldCase{"border cells beside", PixelMaterialId::Sand,
                     [](TestWorld& w) {
                         w.At(2, 2).temperature = 60;
                         w.At(1, 2) = BorderPixel(1, 2);
                         w.At(3, 2) = BorderPixel(3, 2);
                     }},
            HeldCase{"a warm left column", PixelMaterialId::Sand,
                     [](TestWorld& w) {
                         // In memory the cell (0, y) directly follows (4, y - 1). A heat exchange
                         // that stepped across the right edge would therefore pick up 70 degrees
                         // from this column.
                         for (int y = 0; y < 5; ++y) w.At(0, y).temperature = 70;
                     }},
            HeldCase{"water with a warm left column", PixelMaterialId::Water,
                     [](TestWorld& w) {
                         for (int y = 0; y < 5; ++y) w.At(0, y).temperature = 70;
                     }},
            HeldCase{"rock at one temperature", PixelMaterialId::Rock, [](TestWorld&) {}},
            HeldCase{"warm rock", PixelMaterialId::Rock, [](TestWorld& w) { w.At(2, 2).temperature = 60; }},
            HeldCase{"rock with a warm left column", PixelMaterialId::Rock,
                     [](TestWorld& w) {
                         for (int y = 0; y < 5; ++y) w.At(0, y).temperature = 70;
                     }},
            HeldCase{"rock by sand, water and empty cells", PixelMaterialId::Rock,
                     [](TestWorld& w) {
                         // The four neighbours differ in kind or heat: sand to the left, water to
                         // the right, nothing above and cooler rock below.
                         w.At(2, 2).temperature = 45;
                         w.Put(1, 2, PixelMaterialId::Sand);
                         w.Put(3, 2, PixelMaterialId::Water);
                         w.At(2, 3) = PixelFactory::CreateEmpty(2, 3);
                         w.At(2, 1).temperature = 30;
                     }},
            HeldCase{"rock that melts in the exchange", PixelMaterialId::Rock,
                     [](TestWorld& w) {
                         // A checkerboard: the cool cells lie at 1000, under the melting point of
                         // 1200, with neighbours at 2500 that can lift them past it within one
                         // exchange.
                         for (int y = 0; y < 5; ++y)
                             for (int x = 0; x < 5; ++x) w.At(x, y).temperature = (x + y) % 2 == 0 ? 2500 : 1000;
                     }},
            HeldCase{"rock stored under other positions", PixelMaterialId::Rock,
                     [](TestWorld& w) {
                         // The loop finds cells by where they are stored, while their records say
                         // otherwise. Both steps must make the same choice between the two
                         // positions.
                         w.At(2, 2).temperature = 60;
                         w.At(2, 2).x = 1;
                         w.At(3, 3).y = 1;
                     }},
            HeldCase{"side neighbours of an id outside the table", PixelMaterialId::Sand,
                     [](TestWorld& w) {
                         w.At(2, 2).temperature = 60;
                         // TotalElement() is the first id past the table and 100000 lies far
                         // beyond, so both a check that is off by one and a missing check are
                         // exercised.
                         w.At(1, 2).materialId = w.factory.TotalElement();
                         w.At(3, 2).materialId = 100000;
                     }}),
        ::testing::Values(0, 2, 4, 6)));

// The in-place step reads and writes only its grid, along every edge under every gravity:
// the rows just outside it in memory hold hot water that nothing may warm against.
TEST(HeldUpStepTest, KeepsToTheGridAlongEveryEdge) {
    constexpr int w = 6, h = 5;
    for (int angle = 0; angle < 8; ++angle) {
        TestWorld world(w, h + 2, HeldAssets());
        for (int y = 0; y < h + 2; ++y)
            for (int x = 0; x < w; ++x) {
                const bool outside = y == 0 || y == h + 1;
                world.Put(x, y, outside ? PixelMaterialId::Water : PixelMaterialId::Sand);
                // Records are numbered from the grid's first row, which is row 1 of the world. The
                // outer rows thus look like real neighbours and only the bounds can exclude them.
                world.At(x, y).y = y - 1;
                if (outside) world.At(x, y).temperature = 90;
            }
        auto job = world.Job(7, 1, angle);
        // The grid starts one row into the world's cells. Height, YMax and the row list are all
        // cut to h as well, otherwise the walk would run into the hot row behind it.
        job.Buffer = world.cells.data() + w;
        job.BufferHeight = h;
        job.YMax = h;
        job.yIndexes = std::span<const int>(world.ys).first(h);
        job.Execute();
        for (int y = 0; y < h + 2; ++y)
            for (int x = 0; x < w; ++x) {
                const bool outside = y == 0 || y == h + 1;
                EXPECT_EQ(world.At(x, y).temperature, outside ? 90.0f : 20.0f) << "angle " << angle << " " << x << "," << y;
                // An age of exactly 1 inside shows one step per cell, and 0 outside shows that no
                // guard cell was stepped.
                EXPECT_EQ(world.At(x, y).lifeTime, outside ? 0 : 1) << "angle " << angle << " " << x << "," << y;
            }
    }
}


// A powder or liquid that can move is stepped on the grid itself: its mover's tries worked
// out in place, a move swapping the two records, then the heat exchange. The result must be
// the full step's (the mover kernel on a working copy, then heat, burning, electricity, age
// and mark, written back), over random neighbourhoods of every kind of cell.
std::vector<PixelMaterialSO> MovingAssets() {
    auto assets = HeldAssets();
    auto& oil = Asset(assets, PixelMaterialId::Oil);
    oil.pixelState = PixelState::Liquid;
    oil.concreteBehaviourType = ConcreteBehaviourType::Liquid;
    oil.density = 800;
    oil.startTemperature = 20;
    // Oil is one-way against water: a water cell moving into it may still sink through.
    ReactionInfo oneWay;
    // Oil is lighter than water, so a refused reaction can still end in sinking, with a chance of
    // (1000 - 800) / 1800, about 0.11. The reaction check must not end the move early.
    oneWay.isDirect = 1;
    oneWay.target = PixelMaterialId::Water;
    oneWay.elem1 = PixelMaterialId::Rock;
    oneWay.elem2 = PixelMaterialId::Rock;
    oil.reactions = {oneWay};
    // Sand meeting honey reacts on half the tries, both ways.
    ReactionInfo sugar;
    sugar.target = PixelMaterialId::Honey;
    sugar.elem1 = PixelMaterialId::Sand;
    sugar.elem2 = PixelMaterialId::Rock;
    sugar.chance = 0.5f;
    Asset(assets, PixelMaterialId::Sand).reactions = {sugar};
    // Water meeting warm wood reacts (a condition besides the chance); honey always turns
    // oil it moves into (no chance draw).
    ReactionInfo soak;
    soak.target = PixelMaterialId::Wood;
    soak.elem1 = PixelMaterialId::Water;
    soak.elem2 = PixelMaterialId::Rock;
    soak.chance = 0.5f;
    // This minimum is a condition on the owner's own temperature, so water below 50 degrees does
    // not react with wood.
    soak.conditionTempMin = 1;
    soak.tempMin = 50;
    Asset(assets, PixelMaterialId::Water).reactions = {soak};
    ReactionInfo thicken;
    thicken.target = PixelMaterialId::Oil;
    thicken.elem1 = PixelMaterialId::Honey;
    thicken.elem2 = PixelMaterialId::Honey;
    // Honey has a reaction of its own with sand, at another chance: a move between them
    // draws for the mover's reaction, then for the other's.
    ReactionInfo crust;
    crust.target = PixelMaterialId::Sand;
    crust.elem1 = PixelMaterialId::Honey;
    crust.elem2 = PixelMaterialId::Rock;
    // 0.125 against sand's 0.5 makes the order visible: consulting the two reactions the other way
    // round would let the same draws give different outcomes.
    crust.chance = 0.125f;
    Asset(assets, PixelMaterialId::Honey).reactions = {thicken, crust};
    // Water boils at 100.
    Asset(assets, PixelMaterialId::Water).hotMaterials = {PixelMaterialId::Steam};
    Asset(assets, PixelMaterialId::Water).upperAggregateTemperature = 100;
    auto& steam = Asset(assets, PixelMaterialId::Steam);
    steam.pixelState = PixelState::Gas;
    steam.density = 1;
    steam.startTemperature = 110;
    // Heat-hiding rock lets the in-place step meet neighbours that are treated differently in the
    // exchange.
    Asset(assets, PixelMaterialId::Rock).isHeatConceal = true;
    Asset(assets, PixelMaterialId::Wood).isFlammable = true;
    Asset(assets, PixelMaterialId::Wood).flameSensitivity = 0.5f;
    return assets;
}

// Every field of every cell, floats bit for bit (padding left out).
bool SameCells(std::span<const Pixel> a, std::span<const Pixel> b, std::string& where) {
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (size_t i = 0; i < a.size(); ++i) {
        const Pixel& u = a[i];
        const Pixel& v = b[i];
        const bool same = u.x == v.x && u.y == v.y && u.lifeTime == v.lifeTime && u.growStep == v.growStep &&
                          u.spoutElement == v.spoutElement && bits(u.temperature) == bits(v.temperature) &&
                          bits(u.electricCharge) == bits(v.electricCharge) &&
                          bits(u.electricChargeCooldown) == bits(v.electricChargeCooldown) &&
                          u.burnLifetime == v.burnLifetime && u.materialId == v.materialId &&
                          u.isBurning == v.isBurning && u.isBorder == v.isBorder && u.hasValue == v.hasValue &&
                          u.requireSimulation == v.requireSimulation && u.isDead == v.isDead &&
                          u.growColorSet == v.growColorSet && u.attributeType == v.attributeType &&
                          u.attributeValue == v.attributeValue && u.clone == v.clone && u.moist == v.moist &&
                          u.food == v.food && u.reactionAttributeType == v.reactionAttributeType &&
                          u.reactionAttributeValue == v.reactionAttributeValue && u.flipX == v.flipX &&
                          u.flipY == v.flipY && u.r == v.r && u.g == v.g && u.b == v.b && u.a == v.a;
        if (!same) {
            where = "cell " + std::to_string(i) + ": material " + std::to_string(u.materialId) + " vs " +
                    std::to_string(v.materialId) + ", at " + std::to_string(u.x) + "," + std::to_string(u.y) + " vs " +
                    std::to_string(v.x) + "," + std::to_string(v.y) + ", temperature " + std::to_string(u.temperature) +
                    " vs " + std::to_string(v.temperature);
            return false;
        }
    }
    return true;
}

// A 7 x 7 neighbourhood from a hashed seed: empty cells, sand, water, oil, honey, heat-hiding
// rock, steam, wood, border cells and ids outside the table; some warm (water near boiling,
// every edge cell), some charged or burning, some naming another position. It is held in
// rows 1 to 7 of a 7 x 9 world whose rows 0 and 8, outside the grid in memory, hold hot
// water that nothing may reach.
constexpr int kHood = 7;
// The draws form one sequence for the whole grid, so adding or removing one changes all cells
// after it, and with them the outcome counts that MovedStepTest requires.
TestWorld RandomNeighbourhood(uint32_t seed) {
    TestWorld w(kHood, kHood + 2, MovingAssets());
    SimRandom r = SimRandom::CreateFromIndex(seed);
    using M = PixelMaterialId;
    // Half of the entries are the usual 20. Then 99.5 sits just under water's boiling point of
    // 100, so a little heat tips it over, and 140 is already past it.
    const float temperatures[] = {20, 20, 20, 20, 60, 99.5f, 140, -5};
    for (int x = 0; x < kHood; ++x)
        for (int y : {0, kHood + 1}) {
            // Named as the grid's cells next to the edge would be, so that only the bounds
            // keep them out.
            w.Put(x, y, M::Water);
            w.At(x, y).y = y - 1;
            w.At(x, y).temperature = 90;
        }
    for (int y = 0; y < kHood; ++y)
        for (int x = 0; x < kHood; ++x) {
            Pixel& cell = w.At(x, y + 1);
            const bool edge = x == 0 || y == 0 || x == kHood - 1 || y == kHood - 1;
            // Out of 100: 30 empty, 20 sand, 18 water, 7 oil, 6 honey, 5 rock, 3 steam, 4 wood, 4
            // border and 3 with an id outside the table.
            const int k = r.NextInt(100);
            if (k < 30) {
                cell = Pixel::Empty(x, y);
                cell.requireSimulation = static_cast<uint8_t>(r.NextInt(2));
                if (r.NextInt(8) == 0) cell.temperature = temperatures[r.NextInt(8)];
            } else if (k < 93) {
                const M id = k < 50 ? M::Sand : k < 68 ? M::Water : k < 75 ? M::Oil : k < 81 ? M::Honey : k < 86 ? M::Rock
                           : k < 89 ? M::Steam : M::Wood;
                cell = w.factory.CreatePixel(x, y, id, r);
                cell.ScheduleSimulation();
                // Edge cells always draw a temperature, others one time in three, so heat that
                // leaked across an edge would have something to show.
                if (edge || r.NextInt(3) == 0) cell.temperature = temperatures[r.NextInt(8)];
                if (r.NextInt(25) == 0) cell.electricCharge = 1;
                if (r.NextInt(25) == 0) cell.electricChargeCooldown = 1;
                if (r.NextInt(25) == 0) cell.isBurning = 1;
                if (r.NextInt(12) == 0) cell.requireSimulation = 0;  // already stepped
            } else if (k < 97) {
                cell = BorderPixel(x, y);
            } else {
                cell = w.factory.CreatePixel(x, y, M::Sand, r);
                cell.ScheduleSimulation();
                // Set after creation, because the factory clamps the ids it is given. The cell is
                // otherwise ordinary sand.
                cell.materialId = r.NextInt(2) == 0 ? w.factory.TotalElement() : 100000;
            }
            // A record that names another position (one or two cells away), empty or not.
            if (r.NextInt(20) == 0) cell.x = x + (1 + r.NextInt(2)) * (1 - 2 * r.NextInt(2));
            if (r.NextInt(20) == 0) cell.y = y + (1 + r.NextInt(2)) * (1 - 2 * r.NextInt(2));
            // A record at one end of a row that names the position just past the other end
            // of the next row, where a flat step across the edge lands.
            if ((x == 0 || x == kHood - 1) && r.NextInt(4) == 0) {
                // With a width of 7, the name (7, y - 1) has the flat index (y - 1) * 7 + 7 = 7y,
                // which is the index of (0, y) itself. A check on the flat index alone would
                // accept it; only checking x and y apart tells that it is outside.
                cell.x = x == 0 ? kHood : -1;
                cell.y = x == 0 ? y - 1 : y + 1;
            }
        }
    return w;
}

// A job over the neighbourhood's grid (rows 1 to 7 of its world).
PixelWorldSimulationJob HoodJob(TestWorld& w, int angle) {
    auto job = w.Job(7, 1, angle);
    job.Buffer = w.cells.data() + kHood;
    job.BufferHeight = kHood;
    job.YMax = kHood;
    job.yIndexes = std::span<const int>(w.ys).first(kHood);
    return job;
}

// The full step of a powder or liquid on its working copy p: the mover kernel, then heat,
// burning, electricity, age and mark, written back; idAfterMove is its material after the
// kernel.
void FullMoverStep(PixelWorldSimulationJob& job, Pixel& p, SimRandom& rnd, int& idAfterMove) {
    // The material must be a powder or a liquid mover; whatever is not powder is stepped as a
    // liquid.
    if (job.pixelFactory.Hot(p.materialId).heldMover == HeldMover::Powder) Kernels::MovePowder(job, p, rnd);
    else Kernels::MoveLiquid(job, p, rnd);
    idAfterMove = p.materialId;
    // A reaction in the kernel can leave the mover empty. It then skips heat, fire, charge and
    // age, yet is still marked and written back.
    if (p.hasValue != 0) {
        // Each condition reads p as the stage before left it. A reaction may have turned the cell
        // into a material that hides heat, and the later tests see any change the exchange made.
        if (job.MaterialOf(p).isHeatConceal == 0) job.DoHeatTransmit(p, rnd);
        if (p.isBurning == 1) job.DoBurning(p, rnd);
        if (p.electricCharge > 0 || p.electricChargeCooldown > 0) job.DoElectric(p, rnd);
        // Adding as unsigned makes the wrap past INT32_MAX well defined; the signed addition would
        // not be.
        p.lifeTime = static_cast<int32_t>(static_cast<uint32_t>(p.lifeTime) + 1u);
    }
    p.requireSimulation = job.DoneMark;
    job.UpdatePixel(p);
}

// Tallies what the random worlds led to, so the test can show that it did not merely compare cells
// that stood still.
struct MovedCounts {
    int intoEmpty = 0, sank = 0, stayed = 0, changed = 0, edge = 0;
};

class MovedStepTest : public ::testing::TestWithParam<int> {};

TEST_P(MovedStepTest, EqualsTheFullStep) {
    const int angle = GetParam();
    MovedCounts counts;
    int steps = 0;
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        // The angle is far smaller than the factor, so each pair of seed and angle gets a
        // neighbourhood of its own.
        TestWorld start = RandomNeighbourhood(seed * 7919u + static_cast<uint32_t>(angle));
        for (int at = 0; at < kHood * kHood; ++at) {
            const int cx = at % kHood, cy = at / kHood;
            const Pixel c = start.At(cx, cy + 1);
            const HotMaterial& h = start.factory.Hot(c.materialId);
            // Only cells that the in-place step handles are compared: filled, not border, still
            // due, and a powder or liquid from the table. As unsigned, a negative id becomes huge,
            // so one comparison covers both ends.
            if (c.hasValue == 0 || c.isBorder == 1 || c.requireSimulation != 1 ||
                (h.heldMover != HeldMover::Powder && h.heldMover != HeldMover::Liquid) ||
                static_cast<unsigned>(c.materialId) >= static_cast<unsigned>(start.factory.TotalElement()))
                continue;
            TestWorld a = start, b = start;
            auto jobA = HoodJob(a, angle);
            auto jobB = HoodJob(b, angle);
            // at stays below 49, less than the factor 131, so no two cells in this test share a
            // generator seed.
            const uint32_t rs = seed * 131u + static_cast<uint32_t>(at);
            SimRandom ra = SimRandom::CreateFromIndex(rs), rb = SimRandom::CreateFromIndex(rs);
            jobA.SimulatePixel(cx, cy, ra);

            Pixel p = b.At(cx, cy + 1);
            int idAfterMove = 0;
            FullMoverStep(jobB, p, rb, idAfterMove);
            // Judged by the position p names after the step against the place it was read from.
            const bool moved = p.x != cx || p.y != cy;

            ++steps;
            if (moved) {
                // A record naming another position may move to a place outside the grid.
                const bool inside = p.x >= 0 && p.x < kHood && p.y >= 0 && p.y < kHood;
                // The start world tells what stood at the destination before the step: nothing
                // means a plain fall, anything else means the two changed places. The + 1 skips
                // the guard row.
                if (inside) ++(start.At(p.x, p.y + 1).hasValue == 0 ? counts.intoEmpty : counts.sank);
                if (p.x == 0 || p.y == 0 || p.x == kHood - 1 || p.y == kHood - 1) ++counts.edge;
            } else {
                ++counts.stayed;
            }
            // The first comparison finds a change made after the kernel, such as boiling; the
            // second also finds a reaction during the move.
            if (p.materialId != idAfterMove || p.materialId != c.materialId) ++counts.changed;

            std::string where;
            EXPECT_EQ(ra.state, rb.state) << "seed " << seed << " angle " << angle << " at " << cx << "," << cy;
            // The whole world is compared, guard rows included, so a write just outside the grid
            // fails here too.
            EXPECT_TRUE(SameCells(a.cells, b.cells, where))
                << "seed " << seed << " angle " << angle << " at " << cx << "," << cy << ": " << where;
        }
    }
    // The neighbourhoods reach every outcome: moves into empty cells, sinking through a
    // lighter cell, cells that stay, phase changes or reactions, moves onto the edge.
    EXPECT_GT(steps, 2000);
    // The counts start afresh for each angle, so these minimums must be met under every direction
    // of gravity. If the mix of materials changes and a limit is missed, the comparison has lost
    // coverage even though no cell differed.
    EXPECT_GT(counts.intoEmpty, 1000);
    EXPECT_GT(counts.sank, 200);
    EXPECT_GT(counts.stayed, 500);
    EXPECT_GT(counts.changed, 80);
    EXPECT_GT(counts.edge, 400);
}

// The end of the range is not included: angles 0 to 7.
INSTANTIATE_TEST_SUITE_P(EveryGravity, MovedStepTest, ::testing::Range(0, 8));

// A draw exactly equal to its chance fails, in place as in the full step: sand three times as
// dense as the water below sinks on a draw under 0.5, and a liquid of resistance 16 spreads
// (here: round the rock below it) on a draw under 0.5. The generator's state 0x80000000
// draws exactly 0.5 first.
TEST(MovedStepTest, ADrawEqualToItsChanceFailsAsInTheFullStep) {
    struct Tie {
        const char* name;
        PixelMaterialId mover, below;
    };
    for (const Tie tie : {Tie{"sand sinking through water", PixelMaterialId::Sand, PixelMaterialId::Water},
                          Tie{"a thick liquid spreading past the rock below", PixelMaterialId::Water,
                              PixelMaterialId::Rock}}) {
        auto assets = HeldAssets();
        // (3000 - 1000) / (3000 + 1000) = 0.5, a value that floats hold exactly. A chance that had
        // to be rounded could not be met by a draw with certainty.
        Asset(assets, PixelMaterialId::Sand).density = 3000;
        Asset(assets, PixelMaterialId::Water).fluidResistance = tie.mover == PixelMaterialId::Water ? 16 : 1;
        TestWorld start(5, 5, assets);
        start.Put(2, 2, tie.mover);
        start.Put(2, 1, tie.below);
        // Drawn on a temporary, so ra and rb still begin at this state. If the generator changed,
        // the tie would vanish and the test would prove nothing, hence the assertion.
        ASSERT_EQ(SimRandom(0x80000000u).NextFloat(), 0.5f);
        TestWorld a = start, b = start;
        auto jobA = a.Job();
        auto jobB = b.Job();
        SimRandom ra(0x80000000u), rb(0x80000000u);
        jobA.SimulatePixel(2, 2, ra);
        Pixel p = b.At(2, 2);
        int idAfterMove = 0;
        FullMoverStep(jobB, p, rb, idAfterMove);
        std::string where;
        EXPECT_EQ(ra.state, rb.state) << tie.name;
        EXPECT_TRUE(SameCells(a.cells, b.cells, where)) << tie.name << ": " << where;
    }
}

}  // namespace Tessark::Simulator
