// The step's marks over rounds and the band jobs over threads, on worlds over the shipped
// table: every cell is stepped once per step across rounds of marks, with flags written
// from outside as a loaded world may hold them, on 0, 1, 4 and 8 threads; and every shipped
// level steps to the same world on 0 and 8 threads.
#include <gtest/gtest.h>

#include <cstring>

#include "ComparisonWorlds.h"
#include "sim/PixelWorldSimulatorJobUtil.h"

namespace Tessark::Simulator::Testing {
namespace {

#if defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The shipped table at a small size, loaded once.
constexpr int kSmallWidth = 96;
constexpr int kSmallHeight = 40;
const PixelFactory& SmallTable() {
    static const PixelFactory factory = [] {
        auto f = LoadPixelFactory(TESSARK_CONTENT_DIR, kSmallWidth, kSmallHeight);
        if (!f) throw std::runtime_error(f.error());
        return *f;
    }();
    return factory;
}

struct SmallWorld {
    Engine::Jobs::JobSystem jobs;
    SeededSimulationRandom random{31};
    PixelWorldSimulator sim{&jobs};
    SimRandom rnd{7u};
    explicit SmallWorld(int threads) : jobs(threads) {
        sim.SetRandom(&random);
        sim.SetUp(SmallTable());
        sim.BuildSimulation(kSmallWidth, kSmallHeight);
    }
    void Put(int x, int y, PixelMaterialId id) {
        sim.PixelBuffer()[static_cast<size_t>(x + y * kSmallWidth)] = SmallTable().CreatePixel(x, y, id, rnd);
    }
};

int64_t AgeSum(const PixelWorldSimulator& sim) {
    int64_t sum = 0;
    for (const Pixel& p : sim.SteppedCells())
        if (p.hasValue != 0) sum += p.lifeTime;
    return sum;
}

// Half sand on the floor of a small world: nothing is made or lost, so every step adds one
// to the age of every grain exactly when every grain is stepped once. After ten steps every
// flag is written from outside with a mark of the round (2 to 255, as a loaded world may
// hold them): each of the next marks is still held by some cell when its step begins, and
// the round of marks ends and starts again on the way.
TEST(StepMarksTest, EveryGrainIsSteppedOncePerStepAcrossRoundsOfMarks) {
    const int steps = kSanitized ? 270 : 300;
    for (int threads : {0, 1, 4, 8}) {
        SmallWorld world(threads);
        SimRandom fill(5u);
        int grains = 0;
        for (int y = 0; y < kSmallHeight; ++y)
            for (int x = 0; x < kSmallWidth; ++x)
                if (fill.NextFloat() < 0.5f) {
                    world.Put(x, y, PixelMaterialId::Sand);
                    ++grains;
                }
        for (int step = 1; step <= steps; ++step) {
            if (step == 11) {
                int i = 0;
                for (Pixel& p : world.sim.PixelBuffer()) p.requireSimulation = static_cast<uint8_t>(2 + (i++ % 254));
            }
            world.sim.Tick();
            ASSERT_EQ(AgeSum(world.sim), static_cast<int64_t>(grains) * step) << threads << " threads, step " << step;
        }
    }
}

// Every shipped level, and wood, oil and fire (materials made and burnt up), steps to the
// same world on 0 and 8 threads under both gravities, flags included.
TEST(StepMarksTest, ShippedLevelsStepAlikeOnZeroAndEightThreads) {
    const int steps = kSanitized ? 4 : 40;
    for (int angle : {0, 2}) {
        for (int level = -1; level < 20; ++level) {
            std::unique_ptr<ComparisonWorld> worlds[2];
            for (int k = 0; k < 2; ++k) {
                worlds[k] = std::make_unique<ComparisonWorld>(k == 0 ? 0 : 8, 77, angle);
                if (level < 0) worlds[k]->Fill(ComparisonMix::WoodOilFire, 0x5EED0001u);
                else ASSERT_TRUE(worlds[k]->LoadLevel(level, 0x5EED0001u)) << "level " << level;
            }
            for (int step = 1; step <= steps; ++step)
                for (auto& w : worlds) w->sim.Tick();
            const auto a = worlds[0]->sim.PixelBuffer(), b = worlds[1]->sim.PixelBuffer();
            ASSERT_EQ(a.size(), b.size());
            size_t first = a.size();
            for (size_t i = 0; i < a.size() && first == a.size(); ++i)
                if (std::memcmp(&a[i], &b[i], sizeof(Pixel)) != 0) first = i;
            EXPECT_EQ(first, a.size()) << "level " << level << ", angle " << angle << ": cell " << first << " differs";
        }
    }
}

// An id outside the material table (a damaged save) is noted as the nearest end of the
// table, below it as material 0 and above it as the last material, on any thread count;
// nothing past the table is read.
TEST(StepMarksTest, ThePassNotesAnIdOutsideTheTableAsTheNearestEnd) {
    using namespace PixelWorldSimulatorJobUtil;
    const std::vector<uint8_t> notes{NoteWholeGrid, 0, 0, NoteFar};
    for (int threads : {0, 4}) {
        for (const auto& [id, expected] : std::vector<std::pair<int, uint8_t>>{
                 {-5, NoteWholeGrid}, {1, 0}, {3, NoteFar}, {4, NoteFar}, {1000, NoteFar}}) {
            std::vector<Pixel> cells(64, Pixel::Empty(0, 0));
            cells[17].hasValue = 1;
            cells[17].materialId = id;
            Engine::Jobs::JobSystem jobs(threads);
            std::atomic<uint8_t> found{0};
            RunResetPass(jobs, static_cast<int>(cells.size()),
                         ResetPixelJob{cells.data(), notes.data(), static_cast<int>(notes.size()), &found, 9});
            EXPECT_EQ(found.load(), expected) << "id " << id << ", " << threads << " threads";
        }
    }
}

// A band on a world of no length has no worker of its own slice: it goes to worker 0.
TEST(StepMarksTest, ABandOfAnEmptyDimensionGoesToTheFirstWorker) {
    using PixelWorldSimulatorJobUtil::BandHome;
    EXPECT_EQ(BandHome(std::vector<int>{0, 1, 2}, 0, 8), 0);
    EXPECT_EQ(BandHome(std::vector<int>{0, 1, 2}, -4, 8), 0);
    EXPECT_EQ(BandHome(std::vector<int>{5, 6, 7}, 8, 8), 6);
}

}  // namespace
}  // namespace Tessark::Simulator::Testing
