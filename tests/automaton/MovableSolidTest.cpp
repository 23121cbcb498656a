/*
 * Puts single elements on a small grid, advances them a frame at a time and compares the cells
 * they end in, their velocity and their flags with worked numbers. Spawn creates an element and
 * StepOne runs one frame for it: BeginFrame, Step, then ReleaseRetired, in that order. Row 0 is
 * the bottom, so falling means a negative vel.y and a shrinking y. A solid needs 30 units of
 * gathered speed to move one cell, a liquid 60. A pointer to an element that was removed is dead
 * after ReleaseRetired.
 */
#include "automaton/Elements/Solids/MovableSolid.h"

#include <gtest/gtest.h>

#include "AutomatonTestUtil.h"
#include "automaton/Elements/ElementFactory.h"
#include "automaton/Elements/Liquids/Water.h"
#include "automaton/Elements/Solids/Sand.h"

using namespace AutomatonTest;
using Tessark::CellularMatrix;
using Tessark::Elements::Element;
using Tessark::Elements::ElementType;
using Tessark::Elements::Solids::Sand;

namespace {

// Uses EXPECT because gtest's ASSERT macros return without a value and don't compile in a function
// that returns one; a failed spawn is recorded while the test runs on.
Element* Spawn(CellularMatrix& m, int x, int y, ElementType type = ElementType::SAND) {
    Element* e = m.SpawnElementByMatrix(x, y, type);
    EXPECT_NE(e, nullptr);
    return e;
}

// Steps one element in a fresh frame (all chunks are awake in a new matrix).
void StepOne(CellularMatrix& m, Element* e) {
    // BeginFrame has to come first: an element whose stepped flag matches the current frame's
    // parity ignores Step, and the new frame flips that parity.
    m.BeginFrame();
    e->Step(m, m.MainContext());
    m.ReleaseRetired();
}

}  // namespace

TEST(MovableSolidTest, SandStartsWithASmallRandomDrift) {
    Tessark::Util::RandomHelper random;
    int left = 0, right = 0;
    for (int i = 0; i < 200; ++i) {
        Sand sand(0, 0, random);
        EXPECT_EQ(sand.vel.y, -124.f);
        ASSERT_TRUE(sand.vel.x == -1.f || sand.vel.x == 1.f);
        (sand.vel.x < 0 ? left : right)++;
        EXPECT_EQ(sand.elementType, ElementType::SAND);
    }
    // With even odds about 100 of the 200 grains go each way; 50 lies some seven standard
    // deviations below that, so chance alone will hardly fail the test.
    EXPECT_GT(left, 50);
    EXPECT_GT(right, 50);
}

TEST(MovableSolidTest, FreeSandFallsByItsSpeedInOneStep) {
    CellularMatrix m(20, 20, 1, 1);
    Element* sand = Spawn(m, 5, 10);
    StepOne(m, sand);
    // 124 + 5 gravity, 30 per cell: four cells down, no sideways move yet.
    EXPECT_EQ(m.GetElement(5, 6), sand);
    EXPECT_TRUE(IsEmpty(m, 5, 10));
    EXPECT_FLOAT_EQ(sand->vel.y, -129.f);
    EXPECT_EQ(sand->GetMatrixX(), 5);
    EXPECT_EQ(sand->GetMatrixY(), 6);
}

TEST(MovableSolidTest, SandOnSandSlidesIntoTheFreeDiagonal) {
    CellularMatrix m(11, 6, 1, 1);
    SolidRow(m, 0);
    Element* below = Spawn(m, 5, 1);
    Element* top = Spawn(m, 5, 2);
    // The drift is random, so the expected cell comes from the grain itself: a vel.x of -1 gives
    // column 4, +1 gives column 6.
    int side = top->vel.x < 0 ? -1 : 1;
    StepOne(m, top);
    EXPECT_EQ(m.GetElement(5 + side, 1), top) << "slides off towards its drift";
    EXPECT_TRUE(IsEmpty(m, 5, 2));
    EXPECT_EQ(m.GetElement(5, 1), below);
    EXPECT_TRUE(top->isFreeFalling);
    EXPECT_FLOAT_EQ(top->vel.y, -124.f);
    EXPECT_FLOAT_EQ(below->vel.y, -124.f);
}

TEST(MovableSolidTest, BlockedSandStaysAtItsLastValidCellAndReversesItsDrift) {
    CellularMatrix m(11, 6, 1, 1);
    SolidRow(m, 0);
    Spawn(m, 5, 1);
    // Solids at both heights close the diagonals in row 1 and the side cells in row 2, so with
    // sand below it the grain has nowhere to go.
    for (int x : {4, 6}) {
        PlaceSolid(m, x, 1);
        PlaceSolid(m, x, 2);
    }
    Element* top = Spawn(m, 5, 2);
    // Read before the step, because the step rewrites vel.x: a drift of +1 ends as -(105 * 0.81) =
    // -85.05.
    int side = top->vel.x < 0 ? -1 : 1;
    StepOne(m, top);
    EXPECT_EQ(m.GetElement(5, 2), top);
    EXPECT_FALSE(top->isFreeFalling);
    // Deflected at 105 cells*30 per step, damped by both friction factors, then reversed.
    EXPECT_FLOAT_EQ(top->vel.x, -side * 105.f * (0.9f * 0.9f));
}

TEST(MovableSolidTest, SandWhosePathLeavesTheGridIsRemoved) {
    struct Case {
        const char* name;
        int x, y;
        Tessark::Engine::Vector2 vel;
    };
    // At 30 to a cell, -124 plus gravity reaches four rows below row 0, and 200 reaches six
    // columns beyond the edge column.
    const Case cases[] = {
        {"bottom", 4, 0, {0, -124}},
        {"right side", 9, 5, {200, 0}},
        {"left side", 0, 5, {-200, 0}},
    };
    for (const auto& c : cases) {
        CellularMatrix m(10, 10, 1, 1);
        Element* sand = Spawn(m, c.x, c.y);
        sand->vel = c.vel;
        StepOne(m, sand);
        EXPECT_TRUE(IsEmpty(m, c.x, c.y)) << c.name;
        // Counting the whole grid also catches a grain that was clamped or wrapped to another cell
        // instead of being removed.
        EXPECT_EQ(Count(m, ElementType::SAND), 0) << c.name;
    }
}

TEST(MovableSolidTest, SandSinksThroughWaterOneCellAStep) {
    CellularMatrix m(5, 8, 1, 1);
    SolidRow(m, 0);
    Element* water = Spawn(m, 2, 3, ElementType::WATER);
    Element* sand = Spawn(m, 2, 4);
    StepOne(m, sand);
    // The grain's speed would cover four cells, yet in water it trades places with the one cell
    // below, and neither element is lost.
    EXPECT_EQ(m.GetElement(2, 3), sand);
    EXPECT_EQ(m.GetElement(2, 4), water);
    EXPECT_TRUE(sand->isFreeFalling);
}

TEST(MovableSolidTest, SmallSpeedsAccumulateUntilAWholeCell) {
    struct Case {
        ElementType type;
        int framesToMove;
    };
    // 5 per frame of gravity: a solid needs 5 + 10 + 15 >= 30, a liquid 5 + ... + 25 >= 60.
    for (const Case c : {Case{ElementType::SAND, 3}, Case{ElementType::WATER, 5}}) {
        CellularMatrix m(5, 10, 1, 1);
        // The same matrix runs through several frames without a move, so the test does not lean on
        // chunks being awake as they are in a new one.
        m.UseChunks = false;
        Element* e = Spawn(m, 2, 8, c.type);
        e->vel = {0, 0};
        e->isFreeFalling = false;
        // Stops one frame short of the move: by then sand has gathered 5 + 10 = 15 of 30, water 5
        // + 10 + 15 + 20 = 50 of 60.
        for (int frame = 1; frame < c.framesToMove; ++frame) {
            StepOne(m, e);
            ASSERT_EQ(e->GetMatrixY(), 8) << "frame " << frame;
        }
        StepOne(m, e);
        EXPECT_EQ(e->GetMatrixY(), 7);
        EXPECT_EQ(m.GetElement(2, 7), e);
    }
}

TEST(MovableSolidTest, AnElementStepsOncePerFrame) {
    CellularMatrix m(5, 20, 1, 1);
    Element* sand = Spawn(m, 2, 18);
    // A new element carries the parity of the frame it was made in, so it counts as already
    // stepped until the next BeginFrame.
    EXPECT_EQ(sand->stepped, m.StepParity());
    sand->Step(m, m.MainContext());
    EXPECT_EQ(m.GetElement(2, 18), sand) << "not in the frame it was made";
    m.BeginFrame();
    sand->Step(m, m.MainContext());
    int y = sand->GetMatrixY();
    EXPECT_LT(y, 18);
    sand->Step(m, m.MainContext());
    EXPECT_EQ(sand->GetMatrixY(), y) << "a second call in the same frame does nothing";
}

TEST(MovableSolidTest, AHeatedElementHeatsItsEightNeighboursNotItself) {
    CellularMatrix m(5, 5, 1, 1);
    auto* centre = PlaceSolid(m, 2, 2);
    centre->heated = true;
    centre->heatFactor = 1000;
    // Holds the four corners, where dx + dy is even, in column order. The predicted draws are
    // matched by index, so this has to stay the order in which the neighbours draw.
    std::vector<Element*> around;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if ((dx != 0 || dy != 0) && (dx + dy) % 2 == 0) around.push_back(PlaceSolid(m, 2 + dx, 2 + dy));
    // The other four neighbours stay empty: the shared empty cell must not warm up.

    auto& context = m.MainContext();
    while (m.FrameCount() != Element::EFFECTS_FRAME + 1) m.BeginFrame();
    // The frame counter wraps: this check stands one frame past the effects frame, and the loop
    // after it runs through the rest of the cycle.
    EXPECT_FALSE(centre->ApplyHeatToNeighborsIfIgnited(m, context)) << "only on effects frames";
    while (m.FrameCount() != Element::EFFECTS_FRAME) m.BeginFrame();

    // Neighbours draw in column order, left column first, bottom to top; empty cells draw nothing.
    context.random.SetState(0x9E3779B9u);
    // A copy of the generator gives the same draws without advancing the real one.
    Tessark::Util::RandomHelper predicted = context.random;
    std::vector<int> expected;
    // A draw of 0.25 gives 100 - 250 = -150. One stray draw for an empty cell or the centre would
    // shift the values after it.
    for (size_t i = 0; i < around.size(); ++i)
        expected.push_back(100 - static_cast<int>(predicted.GetRandom() * 1000.f));

    EXPECT_TRUE(centre->ApplyHeatToNeighborsIfIgnited(m, context));
    for (size_t i = 0; i < around.size(); ++i) EXPECT_EQ(around[i]->flammabilityResistance, expected[i]) << i;
    EXPECT_EQ(centre->flammabilityResistance, 100);
    EXPECT_FALSE(Tessark::Elements::EmptyCell::GetInstance()->isIgnited);
    EXPECT_EQ(Tessark::Elements::EmptyCell::GetInstance()->flammabilityResistance, 100);
}

TEST(MovableSolidTest, ABurningGrainThatDiesStopsItsStep) {
    CellularMatrix m(5, 20, 1, 1);
    Element* sand = Spawn(m, 2, 18);
    sand->isIgnited = true;
    sand->flammabilityResistance = 0;
    sand->health = 1;
    while (m.FrameCount() != Element::EFFECTS_FRAME - 1) m.BeginFrame();
    sand->stepped = m.StepParity();  // it steps in the coming frame, an effects frame
    StepOne(m, sand);                // frees it: the grid must not hold it any more
    // The pointer is dead by now, so the grid is searched instead, along the whole column because
    // a fall could have carried the grain down.
    EXPECT_EQ(Count(m, ElementType::SAND), 0);
    for (int y = 0; y < 20; ++y) EXPECT_TRUE(IsEmpty(m, 2, y));
}
