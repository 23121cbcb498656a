/*
 * Checks the kernels for people, tadpoles and eggs and the feeding routine, then the food
 * materials in a full simulation. Many single-step tests set the fields that matter in a small
 * world and search for a seed whose first draws give the wanted branch, so they are bound to the
 * order of draws in the kernels. Bodies and heads are separate cells that find each other by
 * position, the head one cell above its body, and tests check both sides of that link. The last
 * test compares whole worlds byte by byte between thread counts.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SimTestSupport.h"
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

// The generator is passed by reference, so a test can check afterwards how many draws the step
// took. The result is the moved pixel, while the world holds its new state for a following call.
Pixel RunKernel(TestWorld& w, Kernel kernel, int x, int y, SimRandom& rnd, int angle = 0) {
    return RunKernelWith(w.Job(7, 1, angle), w, kernel, x, y, rnd);
}

std::vector<PixelMaterialSO> PeopleAssets() {
    auto assets = InertAssets();
    Asset(assets, M::Human).concreteBehaviourType = ConcreteBehaviourType::Human;
    Asset(assets, M::Body).concreteBehaviourType = ConcreteBehaviourType::Body;
    Asset(assets, M::Head).concreteBehaviourType = ConcreteBehaviourType::Head;
    Asset(assets, M::Egg).concreteBehaviourType = ConcreteBehaviourType::Egg;
    Asset(assets, M::Water).pixelState = PixelState::Liquid;
    Asset(assets, M::Head).startTemperature = 37;
    Asset(assets, M::Body).startTemperature = 37;
    return assets;
}

// ---- humans -------------------------------------------------------------------------------

struct HumanCase {
    const char* name;
    bool floorBelow;
    bool roofAbove;
    M own;    // what the painted cell becomes
    M below;  // what lies below it afterwards
    M above;  // what lies above it afterwards
};

class HumanTest : public ::testing::TestWithParam<HumanCase> {};

TEST_P(HumanTest, BecomesAPersonOnItsFirstStep) {
    const HumanCase& c = GetParam();
    TestWorld w(1, 5, PeopleAssets());
    w.Put(0, 2, M::Human);
    w.At(0, 2).SetColor(10, 20, 30);
    if (c.floorBelow) w.Put(0, 1, M::Rock);
    if (c.roofAbove) w.Put(0, 3, M::Rock);

    w.Step();

    // An empty cell is told by hasValue, whatever id it holds, so that it can be compared with
    // M::Empty.
    auto kind = [&](int y) { return w.At(0, y).hasValue == 0 ? M::Empty : static_cast<M>(w.At(0, y).materialId); };
    EXPECT_EQ(kind(2), c.own);
    EXPECT_EQ(kind(1), c.below);
    EXPECT_EQ(kind(3), c.above);
    EXPECT_EQ(w.Count(M::Human), 0);
    // The head wears the painted colour.
    for (int y = 0; y < 5; ++y)
        if (kind(y) == M::Head) {
            EXPECT_EQ(w.At(0, y).GetColor(), (Color32{10, 20, 30, 255}));
        }
}

// The part that replaces the human depends on the room around it. With a free cell below, it
// becomes the head and the body goes below; on the ground it becomes the body with the head above;
// with neither free, it disappears.
INSTANTIATE_TEST_SUITE_P(PeopleKernels, HumanTest,
                         ::testing::Values(HumanCase{"InMidAir", false, false, M::Head, M::Body, M::Empty},
                                           HumanCase{"OnTheGround", true, false, M::Body, M::Rock, M::Head},
                                           HumanCase{"BoxedIn", true, true, M::Empty, M::Rock, M::Rock}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- bodies and heads ---------------------------------------------------------------------

TEST(PeopleKernels, FallingBodyDragsItsHeadDown) {
    // The pair moves from rows 2 and 3 to rows 1 and 2: the body's kernel must pull the head along
    // in the same step, or the two would be parted.
    TestWorld w(3, 5, PeopleAssets());
    w.Put(1, 2, M::Body);
    w.Put(1, 3, M::Head);
    // The walk draw fails, so only the fall is seen.
    SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() >= 0.1f; });

    const Pixel p = RunKernel(w, Kernels::MoveBody, 1, 2, rnd);

    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(w.At(1, 1).materialId, Id(M::Body));
    EXPECT_EQ(w.At(1, 2).materialId, Id(M::Head));
    EXPECT_EQ(w.At(1, 3).hasValue, 0);
}

TEST(PeopleKernels, FallingBodySwapsAHeadThatCannotFallIntoPlace) {
    // The body sinks through water; the head cannot sink into the water, so it swaps with it.
    auto assets = PeopleAssets();
    // A powder heavier than water sinks, while the head is left unable to. After the body swaps
    // with the water, the water lies between the two, so the head trades places with it and ends
    // right above the body.
    Asset(assets, M::Body).pixelState = PixelState::Powder;
    Asset(assets, M::Body).density = 3000;
    TestWorld w(1, 5, assets);
    w.Put(0, 2, M::Body);
    w.Put(0, 3, M::Head);
    w.Put(0, 1, M::Water);
    // The body's displacement draw passes (probability 0.5).
    SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.5f; });

    const Pixel p = RunKernel(w, Kernels::MoveBody, 0, 2, rnd);

    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(w.At(0, 2).materialId, Id(M::Head));
    EXPECT_EQ(w.At(0, 3).materialId, Id(M::Water));
}

// A body on the floor with its head on top, walking towards +x.
struct WalkWorld {
    TestWorld w{4, 4, PeopleAssets()};
    WalkWorld(int16_t bodyAgitation, int16_t headAgitation) {
        w.Put(1, 0, M::Body);
        w.Put(1, 1, M::Head);
        w.At(1, 0).attributeValue = bodyAgitation;
        w.At(1, 1).attributeValue = headAgitation;
        // Below 37, so a step that reaches the warming shows it as a rise to 21.
        w.At(1, 0).temperature = 20;
    }
};

TEST(PeopleKernels, WalkingEndsThePickLoopNotTheStep) {
    WalkWorld ww(0, 0);
    // Walk chance 0.1 on the floor, then a pick, then the turn draw (kept below 0.15).
    SimRandom rnd = SeedWhere([](SimRandom& s) {
        const bool walk = s.NextFloat() < 0.1f;
        s.NextInt(2);
        return walk && s.NextFloat() < 0.15f;
    });
    const SimRandom start = rnd;
    // Repeats the kernel's second draw: 0 leads to (2, 0) and 1 to (2, 1), as both cells are free.
    // The head must then be one row above, at pick + 1.
    const int pick = After(start, 1).NextInt(2);  // 0: (1, 0), 1: (1, 1)

    const Pixel p = RunKernel(ww.w, Kernels::MoveBody, 1, 0, rnd);

    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, pick);
    EXPECT_EQ(ww.w.At(2, pick + 1).materialId, Id(M::Head));
    EXPECT_EQ(ww.w.At(1, 1).hasValue, 0);
    // The turn and the step towards body heat follow the successful step.
    EXPECT_EQ(p.flipX, 1);
    EXPECT_FLOAT_EQ(p.temperature, 21.0f);
    // Exactly three draws: walk, pick and turn. A second pick after the successful one would show
    // as a fourth.
    EXPECT_EQ(rnd.state, After(start, 3).state);
}

TEST(PeopleKernels, ABodyFacingLeftWalksLeft) {
    TestWorld w(4, 4, PeopleAssets());
    w.Put(2, 0, M::Body);
    w.Put(2, 1, M::Head);
    w.At(2, 0).flipX = 1;
    SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.1f; });

    const Pixel p = RunKernel(w, Kernels::MoveBody, 2, 0, rnd);

    EXPECT_EQ(p.x, 1);
    // The pick is not pinned down, so the body may end in row 0 or 1 and the head is looked up
    // from p.y.
    EXPECT_EQ(w.At(1, p.y + 1).materialId, Id(M::Head));
}

TEST(PeopleKernels, ATurnDrawTurnsABodyEitherWay) {
    for (const uint8_t facing : {uint8_t{0}, uint8_t{1}}) {
        TestWorld w(5, 4, PeopleAssets());
        w.Put(2, 0, M::Body);
        w.Put(2, 1, M::Head);
        w.At(2, 0).flipX = facing;
        SimRandom rnd = SeedWhere([](SimRandom& s) {
            const bool walk = s.NextFloat() < 0.1f;
            s.NextInt(2);
            return walk && s.NextFloat() < 0.15f;
        });
        const Pixel p = RunKernel(w, Kernels::MoveBody, 2, 0, rnd);
        // The step still goes the way the body was facing and the turn counts from the next step:
        // facing 1 leads from x = 2 to 1 and then turns to 0.
        EXPECT_EQ(p.x, facing == 1 ? 1 : 3);
        EXPECT_EQ(p.flipX, facing == 1 ? 0 : 1);
    }
}

TEST(PeopleKernels, ABodyClimbsAOneCellStepWhenItsHeadFits) {
    for (const bool roof : {false, true}) {
        TestWorld w(4, 5, PeopleAssets());
        w.Put(1, 0, M::Body);
        w.Put(1, 1, M::Head);
        w.Put(2, 0, M::Rock);  // the step
        if (roof) w.Put(2, 2, M::Rock);
        w.At(1, 0).temperature = 37;
        // Whatever the pick, (2, 0) is blocked and (2, 1) is the one way on. It also needs (2, 2)
        // free for the head, so with the roof the pair stays put.
        SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.1f; });

        const Pixel p = RunKernel(w, Kernels::MoveBody, 1, 0, rnd);

        EXPECT_EQ(p.x, roof ? 1 : 2) << roof;
        EXPECT_EQ(p.y, roof ? 0 : 1);
        if (!roof) {
            EXPECT_EQ(w.At(2, 2).materialId, Id(M::Head));
        }
        EXPECT_FLOAT_EQ(p.temperature, 37.0f) << "body heat stays at 37";
    }
}

TEST(PeopleKernels, ABurningBodyGetsOneStepMoreAgitated) {
    TestWorld w(3, 3, PeopleAssets());
    w.Put(1, 0, M::Body);
    w.Put(1, 1, M::Head);
    w.At(1, 0).isBurning = 1;
    w.At(1, 0).attributeValue = 3;
    SimRandom rnd{3u};

    const Pixel p = RunKernel(w, Kernels::MoveBody, 1, 0, rnd);

    EXPECT_EQ(p.attributeValue, 4);
}

TEST(PeopleKernels, AHeadlessBodyCalmsDownOneStepAtATime) {
    TestWorld w(3, 3, PeopleAssets());
    w.Put(1, 0, M::Body);
    w.Put(1, 1, M::Rock);  // something on top that is not a head: no bleeding either
    w.At(1, 0).attributeValue = 5;
    SimRandom rnd{3u};

    const Pixel p = RunKernel(w, Kernels::MoveBody, 1, 0, rnd);

    EXPECT_EQ(p.attributeValue, 4);
}

struct AgitationCase {
    const char* name;
    int16_t body;
    int16_t head;
    bool walks;
    int16_t bodyAfter;
};

class AgitationTest : public ::testing::TestWithParam<AgitationCase> {};

TEST_P(AgitationTest, AgitationRaisesTheWalkChance) {
    const AgitationCase& c = GetParam();
    WalkWorld ww(c.body, c.head);
    // A walk draw between 0.24 and 0.25: an agitation of 15 (after the step's decay) gives a
    // chance of 0.25 and walks, one of 14 gives 0.24 and stays, none gives 0.1.
    SimRandom rnd = SeedWhere([](SimRandom& s) {
        // The chance works out as 0.1 plus 0.01 per point: 15 points give 0.25 and 14 give 0.24.
        // The margins inside that gap keep rounding from deciding the result.
        const float f = s.NextFloat();
        return f >= 0.2405f && f < 0.2495f;
    });

    const Pixel p = RunKernel(ww.w, Kernels::MoveBody, 1, 0, rnd);

    EXPECT_EQ(p.x != 1, c.walks);
    EXPECT_EQ(p.attributeValue, c.bodyAfter);
}

// In the last case the body first takes over the head's 16, then loses 1, and so walks with 15
// just like the body that had 16 itself.
INSTANTIATE_TEST_SUITE_P(PeopleKernels, AgitationTest,
                         ::testing::Values(AgitationCase{"Calm", 0, 0, false, 0},
                                           AgitationCase{"Agitated16DecaysTo15AndWalks", 16, 0, true, 15},
                                           AgitationCase{"Agitated15DecaysTo14AndStays", 15, 0, false, 14},
                                           AgitationCase{"TakesTheHeadsAgitation", 0, 16, true, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PeopleKernels, HeadlessBodyBleedsUpwardsAndMayDie) {
    TestWorld w(1, 3, PeopleAssets());
    w.Put(0, 0, M::Body);
    SimRandom rnd = SeedWhere([](SimRandom& s) {
        // The draws are: bleed, the four of the created blood cell, then death. Leaving out the
        // four would test the wrong number for death.
        if (!(s.NextFloat() < 0.1f)) return false;
        for (int i = 0; i < kCreateDraws; ++i) s.NextState();
        return s.NextFloat() < 0.15f;
    });

    const Pixel p = RunKernel(w, Kernels::MoveBody, 0, 0, rnd);

    EXPECT_EQ(w.At(0, 1).materialId, Id(M::Blood));
    EXPECT_EQ(p.isDead, 1);
    // Death restarts the count, so the 201 steps until rotting run from the death and not from the
    // creation.
    EXPECT_EQ(p.lifeTime, 0);
}

TEST(PeopleKernels, ChargedHeadlessBodyDoesNotBleed) {
    TestWorld w(1, 3, PeopleAssets());
    w.Put(0, 0, M::Body);
    w.At(0, 0).electricCharge = 1;
    // A draw on which a body without charge would bleed, so the charge alone must hold it back.
    // The single draw spent shows that no blood cell was created and no death draw made.
    SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.1f; });
    const SimRandom start = rnd;

    const Pixel p = RunKernel(w, Kernels::MoveBody, 0, 0, rnd);

    EXPECT_EQ(w.Count(M::Blood), 0);
    EXPECT_EQ(p.isDead, 0);
    EXPECT_EQ(rnd.state, After(start, 1).state);
}

TEST(PeopleKernels, BodyDiesWithItsHead) {
    TestWorld w(3, 3, PeopleAssets());
    w.Put(1, 0, M::Body);
    w.Put(1, 1, M::Head);
    w.At(1, 0).lifeTime = 50;
    w.At(1, 1).isDead = 1;
    SimRandom rnd{77u};

    const Pixel p = RunKernel(w, Kernels::MoveBody, 1, 0, rnd);

    EXPECT_EQ(p.isDead, 1);
    EXPECT_EQ(p.lifeTime, 0);
}

TEST(PeopleKernels, HeadDiesWithItsBody) {
    TestWorld w(1, 2, PeopleAssets());
    w.Put(0, 0, M::Body);
    w.Put(0, 1, M::Head);
    w.At(0, 0).isDead = 1;
    w.At(0, 1).lifeTime = 50;
    w.At(0, 1).temperature = 40;
    SimRandom rnd{77u};

    const Pixel p = RunKernel(w, Kernels::MoveHead, 0, 1, rnd);

    EXPECT_EQ(p.isDead, 1);
    EXPECT_EQ(p.lifeTime, 0);
    EXPECT_FLOAT_EQ(p.temperature, 39.0f);
}

struct RotCase {
    const char* name;
    Kernel kernel;
    M part;
    int32_t lifeTime;
    bool rots;
};

class RotTest : public ::testing::TestWithParam<RotCase> {};

TEST_P(RotTest, DeadPartsRotAfter201Steps) {
    const RotCase& c = GetParam();
    TestWorld w(1, 1, PeopleAssets());
    w.Put(0, 0, c.part);
    w.At(0, 0).isDead = 1;
    w.At(0, 0).lifeTime = c.lifeTime;
    // The rot draw passes in all cases, so the lifetime alone decides: 200 is still kept and 201
    // rots.
    SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() < 0.1f; });

    const Pixel p = RunKernel(w, c.kernel, 0, 0, rnd);

    EXPECT_EQ(p.materialId, Id(c.rots ? M::RottenMeat : c.part));
}

INSTANTIATE_TEST_SUITE_P(PeopleKernels, RotTest,
                         ::testing::Values(RotCase{"BodyAt200", Kernels::MoveBody, M::Body, 200, false},
                                           RotCase{"BodyAt201", Kernels::MoveBody, M::Body, 201, true},
                                           RotCase{"HeadAt200", Kernels::MoveHead, M::Head, 200, false},
                                           RotCase{"HeadAt201", Kernels::MoveHead, M::Head, 201, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PeopleKernels, DeadHeadThatDoesNotRotYetStillFalls) {
    TestWorld w(1, 3, PeopleAssets());
    // The head has no body below, which would let a living one bleed; being dead must suppress
    // that but not the fall.
    w.Put(0, 2, M::Head);
    w.At(0, 2).isDead = 1;
    w.At(0, 2).lifeTime = 300;
    // No rot, and a draw after the fall on which a living head would bleed.
    SimRandom rnd = SeedWhere([](SimRandom& s) { return s.NextFloat() >= 0.1f && s.NextFloat() < 0.1f; });

    const Pixel p = RunKernel(w, Kernels::MoveHead, 0, 2, rnd);

    EXPECT_EQ(p.materialId, Id(M::Head));
    EXPECT_EQ(p.y, 1);
    // A dead head does not bleed.
    EXPECT_EQ(w.Count(M::Blood), 0);
}

TEST(PeopleKernels, FallingLivingHeadBleedsBelowAndMayDie) {
    TestWorld w(1, 3, PeopleAssets());
    w.Put(0, 2, M::Head);
    w.At(0, 2).temperature = 30;
    // The same order as for the bleeding body: bleed, four creation draws, death. The head falls
    // to row 1, and the blood goes below it into row 0.
    SimRandom rnd = SeedWhere([](SimRandom& s) {
        if (!(s.NextFloat() < 0.1f)) return false;
        for (int i = 0; i < kCreateDraws; ++i) s.NextState();
        return s.NextFloat() < 0.15f;
    });

    const Pixel p = RunKernel(w, Kernels::MoveHead, 0, 2, rnd);

    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(w.At(0, 0).materialId, Id(M::Blood));
    EXPECT_EQ(p.isDead, 1);
    EXPECT_FLOAT_EQ(p.temperature, 31.0f);
}

// ---- tadpoles and eggs --------------------------------------------------------------------

TEST(PeopleKernels, TadpoleGrowsIntoAFrogAfter501Steps) {
    auto assets = PeopleAssets();
    // Growing averages the temperatures: a tadpole at 30 and a start temperature of 10 give (30 +
    // 10) / 2 = 20. At lifetime 500 nothing changes and the tadpole stays at 30.
    Asset(assets, M::Frog).startTemperature = 10;
    for (int32_t life : {500, 501}) {
        TestWorld w(1, 1, assets);
        w.Put(0, 0, M::Tadpole);
        w.At(0, 0).lifeTime = life;
        w.At(0, 0).temperature = 30;
        SimRandom rnd{11u};
        const Pixel p = RunKernel(w, Kernels::MoveTadpole, 0, 0, rnd);
        EXPECT_EQ(p.materialId, Id(life >= 501 ? M::Frog : M::Tadpole)) << life;
        EXPECT_FLOAT_EQ(p.temperature, life >= 501 ? 20.0f : 30.0f) << life;
    }
}

struct LandingCase {
    const char* name;
    // Rows fallen so far, which the egg keeps in growStep.
    uint8_t fallen;
    // What the egg will hatch into; 0 marks an infertile egg.
    int16_t spoutElement;
    M ground;
    bool ignored;  // the ground is in the egg's ignore set
    bool breaks;
};

class EggLandingTest : public ::testing::TestWithParam<LandingCase> {};

TEST_P(EggLandingTest, InfertileEggBreaksOnlyAfterTwentyRowsOntoSolidGround) {
    const LandingCase& c = GetParam();
    auto assets = PeopleAssets();
    if (c.ignored) Asset(assets, M::Egg).ignoreElements = {c.ground};
    TestWorld w(3, 2, assets);
    for (int x = 0; x < 3; ++x) w.Put(x, 0, c.ground);
    // The egg starts right on the ground, so this step is the landing, with the fall already
    // counted in growStep.
    w.Put(1, 1, M::Egg);
    // Not 0, as a fresh egg rests for its first step and would not land.
    w.At(1, 1).lifeTime = 5;
    w.At(1, 1).growStep = c.fallen;
    w.At(1, 1).spoutElement = c.spoutElement;
    SimRandom rnd{21u};

    const Pixel p = RunKernel(w, Kernels::MoveEgg, 1, 1, rnd);

    EXPECT_EQ(p.materialId, Id(c.breaks ? M::Yolk : M::Egg));
    if (!c.breaks) {
        // A landing that the egg survives clears the count, so that short falls do not add up to
        // 20.
        EXPECT_EQ(p.growStep, 0);
    }
}

// From 20 rows on, an infertile egg breaks on solid ground. A fertile egg, a liquid and a ground
// in the ignore set each prevent it.
INSTANTIATE_TEST_SUITE_P(
    PeopleKernels, EggLandingTest,
    ::testing::Values(LandingCase{"Fell19Rows", 19, 0, M::Rock, false, false},
                      LandingCase{"Fell20Rows", 20, 0, M::Rock, false, true},
                      LandingCase{"FertileEggFell20RowsAndRolls", 20, Id(M::Bird), M::Rock, false, false},
                      LandingCase{"Fell20RowsIntoLiquid", 20, 0, M::Water, false, false},
                      LandingCase{"Fell20RowsOntoIgnoredGround", 20, 0, M::Rock, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PeopleKernels, EggOntoTheBorderBreaks) {
    // With a single cell, the lower border is all there is to land on, and it counts as solid
    // ground.
    TestWorld w(1, 1, PeopleAssets());
    w.Put(0, 0, M::Egg);
    w.At(0, 0).lifeTime = 5;
    w.At(0, 0).growStep = 30;
    SimRandom rnd{21u};

    const Pixel p = RunKernel(w, Kernels::MoveEgg, 0, 0, rnd);

    EXPECT_EQ(p.materialId, Id(M::Yolk));
}

TEST(PeopleKernels, EggFalling19RowsSurvivesAnd20RowsBreaks) {
    for (int rows : {19, 20}) {
        TestWorld w(1, rows + 2, PeopleAssets());
        w.Put(0, 0, M::Rock);
        // From row rows + 1 down to row 1, just above the rock, is a fall of exactly that many
        // rows: with 19, from 20 to 1.
        w.Put(0, rows + 1, M::Egg);
        w.At(0, rows + 1).lifeTime = 1;
        for (int step = 0; step < rows + 3; ++step) w.Step(static_cast<uint32_t>(100 + step));
        EXPECT_EQ(w.At(0, 1).materialId, Id(rows >= 20 ? M::Yolk : M::Egg)) << rows;
    }
}

TEST(PeopleKernels, FreshlyLaidEggRestsOneStep) {
    TestWorld w(1, 3, PeopleAssets());
    w.Put(0, 2, M::Egg);
    SimRandom rnd{4u};
    const SimRandom start = rnd;

    const Pixel p = RunKernel(w, Kernels::MoveEgg, 0, 2, rnd);

    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(rnd.state, start.state);
}

TEST(PeopleKernels, FrogsEggHatchesATadpole) {
    auto assets = PeopleAssets();
    // A frog that hits a fly stays a frog and leaves an empty cell. With func 1 the reaction also
    // counts as a meal.
    Asset(assets, M::Frog).reactions = {[] {
        ReactionInfo r;
        r.target = M::Fly;
        r.elem1 = M::Frog;
        r.elem2 = M::Empty;
        r.func = 1;
        return r;
    }()};
    TestWorld w(3, 3, assets);
    for (int x = 0; x < 3; ++x) w.Put(x, 0, M::Rock);
    w.Put(1, 2, M::Frog);
    w.Put(2, 2, M::Fly);
    w.At(1, 2).food = 19;

    // The frog eats the fly through its feeding reaction and lays below itself.
    auto job = w.Job();
    Pixel frog = w.At(1, 2);
    SimRandom rnd{9u};
    // Moving into the fly's cell sets off the reaction, which feeds the frog its twentieth meal
    // and lays the egg below it in (1, 1).
    ASSERT_TRUE(job.TryMove(frog, 2, 2, rnd));
    job.UpdatePixel(frog);
    ASSERT_EQ(w.At(1, 1).materialId, Id(M::Egg));
    EXPECT_EQ(w.At(1, 1).spoutElement, Id(M::Tadpole));
    EXPECT_EQ(frog.food, 0);
    EXPECT_EQ(w.At(2, 2).hasValue, 0);

    // Landed and old enough: the hatching draw follows the roll draw.
    w.At(1, 1).lifeTime = 501;
    rnd = SeedWhere([](SimRandom& s) {
        s.NextFloat();
        return s.NextFloat() < 0.2f;
    });
    const Pixel hatched = RunKernel(w, Kernels::MoveEgg, 1, 1, rnd);
    EXPECT_EQ(hatched.materialId, Id(M::Tadpole));
}

TEST(PeopleKernels, EggHeatedAbove100NeverHatches) {
    TestWorld w(3, 2, PeopleAssets());
    for (int x = 0; x < 3; ++x) w.Put(x, 0, M::Rock);
    w.Put(1, 1, M::Egg);
    w.At(1, 1).spoutElement = Id(M::Tadpole);
    w.At(1, 1).lifeTime = 400;
    w.At(1, 1).temperature = 101;

    w.Step(5);
    EXPECT_EQ(w.At(1, 1).spoutElement, 0);
    // Cooled down again, the egg must stay infertile: heat clears spoutElement for good, not just
    // while it lasts.
    w.At(1, 1).temperature = 20;
    for (int step = 0; step < 300; ++step) w.Step(static_cast<uint32_t>(step));
    EXPECT_EQ(w.Count(M::Tadpole), 0);
    EXPECT_EQ(w.At(1, 1).materialId, Id(M::Egg));
}

TEST(PeopleKernels, EggWithAnUnknownHatchingMaterialIsLoggedAndTurnsInfertile) {
    TestWorld w(1, 1, PeopleAssets());
    w.Put(0, 0, M::Egg);
    // No material has this id. The kernel must not create a pixel from it: it logs the number,
    // clears the field and leaves the egg as it is.
    w.At(0, 0).spoutElement = 600;
    w.At(0, 0).lifeTime = 600;
    Engine::Log::Capture log;
    SimRandom rnd{1u};

    const Pixel p = RunKernel(w, Kernels::MoveEgg, 0, 0, rnd);

    EXPECT_EQ(p.materialId, Id(M::Egg));
    EXPECT_EQ(p.spoutElement, 0);
    EXPECT_TRUE(log.Contains("600"));
}

// ---- feeding ------------------------------------------------------------------------------

struct FeedCase {
    const char* name;
    M creature;
    int angle;
    int2 laidAt;  // the first empty of down, up, right, left turned by gravity
    M laid;
    int16_t hatches;
};

class FeedTest : public ::testing::TestWithParam<FeedCase> {};

TEST_P(FeedTest, TwentiethMealLaysAtTheFirstFreeSide) {
    const FeedCase& c = GetParam();
    TestWorld w(3, 3, PeopleAssets());
    w.Put(1, 1, c.creature);
    w.At(1, 1).food = 19;
    SimRandom rnd{31u};
    // Creating the same cell with a copy of the generator gives the expected state, so feeding may
    // take no draws beyond those of creation.
    SimRandom expected = rnd;
    w.factory.CreatePixel(c.laidAt.x, c.laidAt.y, c.laid, expected);

    const Pixel p = RunKernel(w, Kernels::Feed, 1, 1, rnd, c.angle);

    EXPECT_EQ(p.food, 0);
    EXPECT_EQ(w.At(c.laidAt.x, c.laidAt.y).materialId, Id(c.laid));
    EXPECT_EQ(w.At(c.laidAt.x, c.laidAt.y).spoutElement, c.hatches);
    // Laying stops at the first free side, though the other sides are free as well.
    EXPECT_EQ(w.Count(c.laid), 1);
    EXPECT_EQ(rnd.state, expected.state);
}

// Down is (1, 0) under gravity index 0 and (1, 2) under index 4, so the spider lays on the side
// gravity points to.
INSTANTIATE_TEST_SUITE_P(
    PeopleKernels, FeedTest,
    ::testing::Values(FeedCase{"BeeLaysHoney", M::Bee, 0, {1, 0}, M::Honey, 0},
                      FeedCase{"FrogLaysATadpoleEgg", M::Frog, 0, {1, 0}, M::Egg, Id(M::Tadpole)},
                      FeedCase{"SpiderLaysItsOwnEgg", M::Spider, 0, {1, 0}, M::Egg, Id(M::Spider)},
                      FeedCase{"UpsideDownGravityLaysAbove", M::Spider, 4, {1, 2}, M::Egg, Id(M::Spider)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PeopleKernels, FewerThanTwentyMealsLayNothing) {
    TestWorld w(3, 3, PeopleAssets());
    w.Put(1, 1, M::Fly);
    w.At(1, 1).food = 5;
    SimRandom rnd{31u};
    const SimRandom start = rnd;

    const Pixel p = RunKernel(w, Kernels::Feed, 1, 1, rnd);

    EXPECT_EQ(p.food, 6);
    EXPECT_EQ(w.Count(M::Egg), 0);
    EXPECT_EQ(rnd.state, start.state);
}

TEST(PeopleKernels, BoxedInCreatureKeepsCountingAndLaysAtTheFirstChance) {
    TestWorld w(3, 3, PeopleAssets());
    w.Put(1, 1, M::Fly);
    // All four sides are blocked; the diagonals stay free and must not be used.
    for (int2 o : {int2{0, -1}, int2{0, 1}, int2{1, 0}, int2{-1, 0}}) w.Put(1 + o.x, 1 + o.y, M::Rock);
    w.At(1, 1).food = 19;
    SimRandom rnd{31u};

    Pixel p = RunKernel(w, Kernels::Feed, 1, 1, rnd);
    // The count goes past 20, so the kernel has to test for 20 or more; a test for exactly 20
    // would miss the chance once the creature had been boxed in.
    EXPECT_EQ(p.food, 20);
    p = RunKernel(w, Kernels::Feed, 1, 1, rnd);
    EXPECT_EQ(p.food, 21);
    EXPECT_EQ(w.Count(M::Egg), 0);

    w.At(0, 1) = Pixel::Empty(0, 1);  // the left side opens
    p = RunKernel(w, Kernels::Feed, 1, 1, rnd);
    EXPECT_EQ(p.food, 0);
    EXPECT_EQ(w.At(0, 1).materialId, Id(M::Egg));
}

TEST(PeopleKernels, MealCounterWrapsWithoutOverflow) {
    TestWorld w(1, 1, PeopleAssets());
    w.Put(0, 0, M::Fly);
    // The largest 16-bit value: one more must wrap to -32768 without a signed overflow on the way.
    // The one-cell world has no free side, so the count is not reset by laying.
    w.At(0, 0).food = 32767;
    SimRandom rnd{31u};

    const Pixel p = RunKernel(w, Kernels::Feed, 0, 0, rnd);

    EXPECT_EQ(p.food, -32768);
}

// ---- the three food families together, on any number of threads ---------------------------

std::vector<PixelMaterialSO> FoodWorldAssets() {
    auto assets = PeopleAssets();
    auto set = [&](M id, PixelState state, ConcreteBehaviourType type, float density) {
        auto& a = Asset(assets, id);
        a.pixelState = state;
        a.concreteBehaviourType = type;
        a.density = density;
    };
    set(M::Sand, PixelState::Powder, ConcreteBehaviourType::Powder, 1600);
    set(M::Water, PixelState::Liquid, ConcreteBehaviourType::Liquid, 1000);
    set(M::Dust, PixelState::Powder, ConcreteBehaviourType::Powder, 900);
    set(M::Frog, PixelState::Liquid, ConcreteBehaviourType::Liquid, 1100);
    set(M::Tadpole, PixelState::Solid, ConcreteBehaviourType::Tadpole, 1000);
    set(M::Cloth, PixelState::Solid, ConcreteBehaviourType::Cloth, 1000);
    set(M::Sponge, PixelState::Solid, ConcreteBehaviourType::Sponge, 1000);
    set(M::Rice, PixelState::Powder, ConcreteBehaviourType::Rice, 1200);
    set(M::NutMeat, PixelState::Powder, ConcreteBehaviourType::NutMeat, 1200);
    set(M::CookedMeat, PixelState::Solid, ConcreteBehaviourType::CookedMeat, 1000);
    set(M::Skin, PixelState::Solid, ConcreteBehaviourType::Skin, 1000);
    set(M::Seeds, PixelState::Powder, ConcreteBehaviourType::Seeds, 1200);
    set(M::Pollen, PixelState::Powder, ConcreteBehaviourType::Pollen, 500);
    set(M::Pistil, PixelState::Solid, ConcreteBehaviourType::Pistil, 1000);
    set(M::Kelp, PixelState::Solid, ConcreteBehaviourType::Kelp, 1200);
    set(M::MushroomGill, PixelState::Solid, ConcreteBehaviourType::MushroomGill, 1000);
    set(M::Pumpkin, PixelState::Solid, ConcreteBehaviourType::Pumpkin, 1000);
    set(M::PumpkinSeed, PixelState::Powder, ConcreteBehaviourType::PumpkinSeed, 1200);
    ReactionInfo soak;
    soak.target = M::Water;
    for (M soaker : {M::Cloth, M::Sponge, M::Rice}) Asset(assets, soaker).reactions = {soak};
    ReactionInfo eat;
    eat.target = M::Sand;
    eat.elem1 = M::Frog;
    eat.func = 1;
    // Below 1, so the outcome of a meeting depends on a draw, which the thread comparison has to
    // reproduce.
    eat.chance = 0.3f;
    Asset(assets, M::Frog).reactions = {eat};
    Asset(assets, M::CookedMeat).startTemperature = 200;
    Asset(assets, M::Skin).startTemperature = 45;
    return assets;
}

// Builds a fixed random start from one seed, ticks it 40 times and returns a copy of the cells.
// Thread count and angle are the sole inputs, so two calls that differ in threads must agree.
std::vector<Pixel> StepFoodWorld(int threads, int angle) {
    constexpr std::array kinds{M::Sand,  M::Water,      M::Dust,    M::Frog,   M::Human,  M::Egg,         M::Cloth,
                               M::Sponge, M::Rice,      M::NutMeat, M::Skin,   M::Seeds,  M::Pollen,      M::Pistil,
                               M::Kelp,  M::MushroomGill, M::Pumpkin, M::PumpkinSeed, M::CookedMeat, M::Tadpole};
    Testing::SimWorld world(192, 48, FoodWorldAssets(), threads, 77);
    world.sim->SetAngleIndex(angle);
    SimRandom r(31u);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 192; ++x) {
            // There are 20 kinds and the draw goes up to 39, so about half of the cells stay empty
            // and leave room to move.
            const int pick = r.NextInt(static_cast<int>(kinds.size()) * 2);
            if (pick >= static_cast<int>(kinds.size())) continue;
            world.Put(x, y, kinds[static_cast<size_t>(pick)]);
            Pixel& c = world.At(x, y);
            // Ages up to 599 put some cells past limits such as the tadpole's 501, and a food
            // count of 19, set below, lays at the next meal.
            c.lifeTime = r.NextInt(600);
            c.spoutElement = static_cast<int16_t>(c.materialId == Id(M::Egg) ? Id(M::Tadpole) : 0);
            c.attributeType = static_cast<uint8_t>(c.materialId == Id(M::Pumpkin) ? 1 : 0);
            c.food = static_cast<int16_t>(r.NextInt(20));
        }
    for (int i = 0; i < 40; ++i) world.sim->Tick();
    // Copied out because the buffer belongs to the simulation, which ends with this function.
    return {world.sim->PixelBuffer().begin(), world.sim->PixelBuffer().end()};
}

TEST(PeopleKernels, FoodPeopleAndSeedsStepTheSameOnAnyThreadCount) {
    for (int angle : {0, 2, 5}) {
        const std::vector<Pixel> reference = StepFoodWorld(0, angle);
        for (int threads : {2, 8}) {
            const std::vector<Pixel> other = StepFoodWorld(threads, angle);
            ASSERT_EQ(other.size(), reference.size());
            // The size stands for no difference; the loop stops at the first cell that differs.
            // Its index is y * 192 + x, so cell 200 is (8, 1).
            size_t first = reference.size();
            for (size_t i = 0; i < reference.size() && first == reference.size(); ++i)
                if (std::memcmp(&reference[i], &other[i], sizeof(Pixel)) != 0) first = i;
            EXPECT_EQ(first, reference.size()) << "angle " << angle << ", " << threads << " threads: cell " << first;
        }
        int heads = 0, unchanged = 0;
        for (size_t i = 0; i < reference.size(); ++i) {
            const Pixel& c = reference[i];
            // Equal results could still be equally wrong, so the reference is also checked for
            // stale positions and ids out of range.
            ASSERT_EQ(c.x, static_cast<int>(i % 192));
            ASSERT_EQ(c.y, static_cast<int>(i / 192));
            ASSERT_TRUE(IsValidMaterialId(c.materialId));
            if (c.hasValue == 0) continue;
            heads += c.materialId == Id(M::Head) ? 1 : 0;
            // Painted humans and mixed seeds never outlive their first step.
            unchanged += (c.materialId == Id(M::Human) || c.materialId == Id(M::Seeds)) ? 1 : 0;
        }
        // No head is placed at the start, so finding one shows that painted humans did become
        // people.
        EXPECT_GT(heads, 0);
        EXPECT_EQ(unchanged, 0);
    }
}

}  // namespace
}  // namespace Tessark::Simulator
