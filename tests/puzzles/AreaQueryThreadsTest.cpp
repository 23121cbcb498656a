/*
 * Asks the same count and existence questions of one scattered world with different numbers of job
 * threads and requires identical answers, taking the run without threads as the reference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/jobs/JobSystem.h"
#include "puzzles/LevelUtility.h"
#include "sim/SimRandom.h"
#include "sim/TestTables.h"

using namespace Tessark;
using Puzzles::LevelUtility;
using M = Simulator::PixelMaterialId;
using Util::PixelRect;

namespace {

// A world of scattered materials: the answers must not depend on how many workers split it.
TEST(AreaQueryThreads, SameAnswersOnAnyThreadCount) {
    constexpr int W = 192, H = 120;
    auto assets = Simulator::Testing::InertAssets();
    Simulator::Testing::TestWorld world{W, H, assets};
    // The fixed seed gives the same world on each run, so a failure can be repeated.
    Simulator::SimRandom rnd{99u};
    const M kinds[] = {M::Sand, M::Water, M::Wood};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int r = rnd.NextInt(5);
            // Results of 3 and above leave the cell empty.
            if (r < 3) world.Put(x, y, kinds[r]);
        }
    // Besides the full grid, these cover an unaligned start, edges beyond the grid and a width of
    // nine, which does not divide into stripes of eight.
    const PixelRect rects[] = {{0, 0, W, H}, {5, 7, 150, 90}, {-20, 30, 40, 200}, {100, 0, 109, H}};

    auto answers = [&](Engine::Jobs::JobSystem& jobs) {
        std::vector<int> out;
        for (const PixelRect& r : rects)
            for (M id : kinds) {
                out.push_back(LevelUtility::CountElementForArea(world.cells, id, r, W, H, &jobs));
                out.push_back(LevelUtility::CheckIfExistElement(world.cells, id, r, W, H, &jobs));
            }
        return out;
    };
    Engine::Jobs::JobSystem sequential{0};
    const std::vector<int> expected = answers(sequential);
    // The sequential answer is the plain count over the cells.
    EXPECT_EQ(expected[0], world.Count(M::Sand));
    for (int threads : {1, 2, 3, 8}) {
        Engine::Jobs::JobSystem jobs{threads};
        EXPECT_EQ(answers(jobs), expected) << threads << " threads";
    }
}

}  // namespace
