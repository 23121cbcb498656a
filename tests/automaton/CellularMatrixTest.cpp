/*
 * Checks the grid's bookkeeping apart from the movement rules: how columns are split into groups,
 * shuffled and shifted, how elements are stored and replaced, and how chunks are marked for the
 * next frame. The column tests matter for threading, since groups stepped at the same time must
 * share no column and stay out of each other's reach. Random parts use fixed seeds, so a failure
 * repeats.
 */
#include "automaton/CellularMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "AutomatonTestUtil.h"
#include "automaton/Elements/Liquids/Water.h"
#include "automaton/Elements/Solids/Sand.h"
#include "engine/Log.h"

using namespace AutomatonTest;
using Tessark::CellularMatrix;
using Tessark::Elements::ElementType;
using Tessark::Elements::EmptyCell;

namespace {

// Expected column ranges of the first and last group, both ends included.
struct GroupCase {
    int width, groups;
    int firstGroupFirst, firstGroupLast;
    int lastGroupFirst, lastGroupLast;
};

// Group columns and shuffles come in random order; sorting a copy lets a test compare them as
// ranges without touching the matrix's own order.
std::vector<int> Sorted(std::span<const int> s) {
    std::vector<int> v(s.begin(), s.end());
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

// With a = width / groups, the first group has a - 1 columns, the inner ones a, and the last takes
// the rest. For 180 columns in 24 groups a is 7: the first holds 0 to 5, the 22 inner groups cover
// 6 to 159, and the last holds the 20 columns from 160 to 179.
TEST(CellularMatrixTest, ColumnGroupsFollowTheGroupSizeWithTheRemainderInTheLastGroup) {
    const GroupCase cases[] = {
        {144, 24, 0, 4, 137, 143},
        {180, 24, 0, 5, 160, 179},
        {40, 2, 0, 18, 19, 39},
    };
    for (const auto& c : cases) {
        CellularMatrix m(c.width, 8, 1, 7);
        m.GenerateShuffledIndexesForThreads(c.groups);
        ASSERT_EQ(m.GroupCount(), c.groups);
        int a = c.width / c.groups;
        std::vector<int> all;
        for (int g = 0; g < c.groups; ++g) {
            auto cols = Sorted(m.GetGroupColumns(g));
            ASSERT_FALSE(cols.empty());
            for (size_t i = 1; i < cols.size(); ++i) EXPECT_EQ(cols[i], cols[i - 1] + 1) << "groups are contiguous";
            if (g > 0 && g < c.groups - 1) {
                EXPECT_EQ(static_cast<int>(cols.size()), a);
            }
            all.insert(all.end(), cols.begin(), cols.end());
        }
        auto first = Sorted(m.GetGroupColumns(0));
        auto last = Sorted(m.GetGroupColumns(c.groups - 1));
        EXPECT_EQ(first.front(), c.firstGroupFirst);
        EXPECT_EQ(first.back(), c.firstGroupLast);
        EXPECT_EQ(last.front(), c.lastGroupFirst);
        EXPECT_EQ(last.back(), c.lastGroupLast);
        // Sorted together, the columns must read 0, 1, 2 and so on; a column missing from the
        // groups or held by two of them would break the sequence.
        std::sort(all.begin(), all.end());
        ASSERT_EQ(static_cast<int>(all.size()), c.width);
        for (int i = 0; i < c.width; ++i) EXPECT_EQ(all[i], i) << "every column in exactly one group";
    }
}

// Ten columns can fill at most ten groups, so 24 becomes 10, and zero becomes 1 so that there is
// still a group to step.
TEST(CellularMatrixTest, AGroupCountTheGridCannotHoldIsLoggedAndClamped) {
    Tessark::Engine::Log::Capture capture;
    CellularMatrix m(10, 4, 1, 1);
    m.GenerateShuffledIndexesForThreads(24);
    EXPECT_EQ(m.GroupCount(), 10);
    m.GenerateShuffledIndexesForThreads(0);
    EXPECT_EQ(m.GroupCount(), 1);
    EXPECT_TRUE(capture.Contains("column groups"));
}

TEST(CellularMatrixTest, OffsetStaysBelowTheGroupSizeAndWrapsColumnIndexes) {
    CellularMatrix m(144, 8, 1, 99);
    m.GenerateShuffledIndexesForThreads(24);
    std::set<int> seen;
    for (int frame = 0; frame < 400; ++frame) {
        m.CalculateAndSetThreadedXIndexOffset();
        int offset = m.ThreadedIndexOffset();
        ASSERT_GE(offset, 0);
        // The group size is 144 / 24 = 6, so offsets run from 0 to 5. The check after the loop
        // wants all six to turn up within the 400 frames.
        ASSERT_LT(offset, 6);
        seen.insert(offset);
        std::set<int> mapped;
        for (int x = 0; x < 144; ++x) {
            int shifted = m.CalculateIndexWithOffset(x);
            ASSERT_GE(shifted, 0);
            ASSERT_LT(shifted, 144);
            mapped.insert(shifted);
        }
        // 144 different results, all within 0 to 143, mean that no column is skipped or visited
        // twice after the shift.
        ASSERT_EQ(mapped.size(), 144u) << "the shift is a permutation of the columns";
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(CellularMatrixTest, ShufflesArePermutationsAndRepeatForTheSameSeed) {
    CellularMatrix a(50, 4, 1, 5), b(50, 4, 1, 5), c(50, 4, 1, 6);
    a.ReshuffleXIndexes();
    b.ReshuffleXIndexes();
    c.ReshuffleXIndexes();
    auto sa = a.GetShuffleXIndexes();
    EXPECT_TRUE(std::equal(sa.begin(), sa.end(), b.GetShuffleXIndexes().begin()));
    EXPECT_FALSE(std::equal(sa.begin(), sa.end(), c.GetShuffleXIndexes().begin()));
    auto sorted = Sorted(sa);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[i], i);
}

TEST(CellularMatrixTest, ParallelSafeGroupCountKeepsGroupsWideEnoughAndEven) {
    // Two groups of one parity have a group between them at least a - 1 columns wide; it
    // must hold both of their reaches.
    for (int width : {10, 37, 38, 57, 144, 180, 192, 400, 2000}) {
        int groups = CellularMatrix::ParallelSafeGroupCount(width, 24);
        ASSERT_GE(groups, 1);
        ASSERT_LE(groups, 24);
        if (groups > 1) {
            // An even count gives the first and last group different parities. They become
            // neighbours when the offset wraps columns around the edge, so they must not run in
            // the same pass.
            EXPECT_EQ(groups % 2, 0) << width;
            EXPECT_GE(width / groups - 1, 2 * CellularMatrix::ElementReach) << width;
        }
    }
    // Two groups of 37 / 2 = 18 columns would leave only 17 between groups of one parity, too few
    // here, so the grid falls back to one group.
    EXPECT_EQ(CellularMatrix::ParallelSafeGroupCount(37, 24), 1);
    EXPECT_EQ(CellularMatrix::ParallelSafeGroupCount(2000, 24), 24);
}

TEST(CellularMatrixTest, SpawningHonoursTheCellsOccupant) {
    CellularMatrix m(8, 8, 1, 3);
    // Starts a frame so that the parity stamped on a new element can be compared with the current
    // one.
    m.BeginFrame();
    Element* water = m.SpawnElementByMatrix(2, 2, ElementType::WATER);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(m.GetElement(2, 2), water);
    EXPECT_EQ(water->GetMatrixX(), 2);
    EXPECT_EQ(water->stepped, m.StepParity()) << "a new element waits for the next frame";

    // Null means that nothing was placed; the occupant stays as it was, so painting over the same
    // type does not restart it.
    EXPECT_EQ(m.SpawnElementByMatrix(2, 2, ElementType::WATER), nullptr) << "same type: nothing";
    EXPECT_EQ(m.GetElement(2, 2), water);

    Element* sand = m.SpawnElementByMatrix(2, 2, ElementType::SAND);
    ASSERT_NE(sand, nullptr);
    EXPECT_EQ(m.GetElement(2, 2), sand) << "sand painted over water replaces it";

    EXPECT_EQ(m.SpawnElementByMatrix(3, 3, ElementType::SPARK), nullptr);
    EXPECT_TRUE(IsEmpty(m, 3, 3)) << "a type the factory cannot make stores nothing";

    EXPECT_EQ(m.SpawnElementByMatrix(-1, 3, ElementType::SAND), nullptr);
    EXPECT_EQ(m.SpawnElementByMatrix(8, 3, ElementType::SAND), nullptr);

    Element* erased = m.SpawnElementByMatrix(2, 2, ElementType::EMPTYCELL);
    // Erasing returns the shared empty cell, not null, so a caller can tell it from a refused
    // spawn.
    EXPECT_EQ(erased, EmptyCell::GetInstance());
    EXPECT_TRUE(IsEmpty(m, 2, 2));
    EXPECT_EQ(Count(m, ElementType::SAND) + Count(m, ElementType::WATER), 0);
}

TEST(CellularMatrixTest, PixelCoordinatesAreDividedByThePixelSize) {
    CellularMatrix m(20, 10, 2, 3);
    EXPECT_EQ(m.Width(), 10);
    EXPECT_EQ(m.Height(), 5);
    m.BeginFrame();
    Element* e = m.SpawnElementByPixel(7, 3, ElementType::SAND);
    ASSERT_NE(e, nullptr);
    // With two pixels to a cell, pixel (7, 3) falls in cell (3, 1), and so does pixel (6, 2). The
    // float overload takes cell coordinates and drops the fraction: (3.9, 1.2) is (3, 1) again.
    EXPECT_EQ(m.GetElement(3, 1), e);
    EXPECT_EQ(m.GetElementByPixel(6, 2), e);
    EXPECT_EQ(m.GetElement(3.9f, 1.2f), e);
    EXPECT_EQ(m.GetElement(10, 0), nullptr);
}

TEST(CellularMatrixTest, SetElementOutsideTheGridStoresNothing) {
    CellularMatrix m(4, 4, 1, 3);
    auto* solid = new Tessark::Elements::Solids::Solid(0, 0);
    // A refused element stays with the caller, which is why the same solid can be offered again
    // until a call stores it.
    EXPECT_FALSE(m.SetElementAtIndex(4, 0, solid));
    EXPECT_FALSE(m.SetElementAtIndex(0, -1, solid));
    EXPECT_TRUE(m.SetElementAtIndex(1, 1, solid));
    EXPECT_TRUE(m.SetElementAtIndex(2, 2, nullptr));
    EXPECT_TRUE(IsEmpty(m, 2, 2)) << "a missing element is stored as the empty cell";
    // Storing an element gives it its cell's coordinates, but one empty cell object stands for all
    // empty cells, so it must keep -1.
    EXPECT_EQ(EmptyCell::GetInstance()->GetMatrixX(), -1) << "the shared empty cell keeps its coordinates";
}

// Chunks are 32 cells wide and high. A report from a chunk's border cell also marks the neighbour
// across that border, but not the diagonal one: (32, 64) is the lower left corner of chunk (1, 2),
// so it marks (0, 2) and (1, 1) but not (0, 1).
TEST(CellularMatrixTest, ChunkReportsReachAcrossEdgesButNeverOutsideTheGrid) {
    using Chunks = std::set<std::pair<int, int>>;
    struct Case {
        int x, y;
        Chunks marked;
    };
    const Case cases[] = {
        {63, 319, {{1, 9}}},
        {31, 100, {{0, 3}, {1, 3}}},
        {32, 64, {{1, 2}, {0, 2}, {1, 1}}},
        {0, 0, {{0, 0}}},
        {5, 31, {{0, 0}, {0, 1}}},
        {-1, 5, {}},
        {64, 5, {}},
    };
    for (const auto& c : cases) {
        // A new grid for each case keeps the marks of one report out of the next.
        CellularMatrix m(64, 320, 1, 1);
        m.ResetChunks();  // every chunk starts active; clear the next-frame flags
        m.ReportToChunkActive(c.x, c.y);
        Chunks marked;
        for (int cy = 0; cy < m.ChunkRows(); ++cy)
            for (int cx = 0; cx < m.ChunkColumns(); ++cx)
                if (m.GetChunkAtCoordinates(cx * 32, cy * 32)->GetShouldStepNextFrame()) marked.insert({cx, cy});
        EXPECT_EQ(marked, c.marked) << c.x << "," << c.y;
    }
}

TEST(CellularMatrixTest, ChunkReportsAreIgnoredWithChunksOff) {
    CellularMatrix m(64, 64, 1, 1);
    // Clears the next-frame flags first, so a flag found set afterwards could only come from the
    // report.
    m.ResetChunks();
    m.UseChunks = false;
    m.ReportToChunkActive(10, 10);
    EXPECT_FALSE(m.GetChunkAtCoordinates(10, 10)->GetShouldStepNextFrame());
}

TEST(CellularMatrixTest, DistanceIsRoundedUp) {
    // A 3-4-5 triangle is exact and stays 5, the diagonal of about 1.41 becomes 2, and a point is
    // at distance 0 from itself.
    EXPECT_EQ(CellularMatrix::DistanceBetweenTwoPoints(0, 0, 3, 4), 5);
    EXPECT_EQ(CellularMatrix::DistanceBetweenTwoPoints(0, 0, 1, 1), 2);
    EXPECT_EQ(CellularMatrix::DistanceBetweenTwoPoints(2, 2, 2, 2), 0);
}
