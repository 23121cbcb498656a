// The pass before a step is left out while the notes carried from the last step (the
// materials the world held then and those its jobs made since) say nothing: these tests
// step worlds over the shipped table and check that every cell is still stepped once per
// step across rounds of marks and flags written from outside, that the carried notes never
// miss a material the world holds, that a material made during a step which needs wider
// bands gets them in the next, and that the shipped levels step alike on 0 and 8 threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "ComparisonWorlds.h"
#include "sim/PixelWorldSimulatorJobUtil.h"

namespace Tessark::Simulator::Testing {
namespace {

using PixelWorldSimulatorJobUtil::NotesOf;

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

// What the pass would note in the world as it stands, under column or row bands.
uint8_t NotesInWorld(const PixelWorldSimulator& sim, bool rowBands) {
    const std::vector<uint8_t> table = PixelWorldSimulator::ResetNotes(sim.Factory(), rowBands);
    uint8_t seen = 0;
    for (const Pixel& p : sim.SteppedCells()) seen |= NotesOf(p, table.data(), static_cast<int>(table.size()));
    return seen;
}

// After a step, the carried notes hold at least every note of the world.
void ExpectNotesCoverWorld(const PixelWorldSimulator& sim, const std::string& where) {
    if (!sim.NotesKnown()) return;
    for (bool rowBands : {false, true}) {
        const uint8_t world = NotesInWorld(sim, rowBands);
        EXPECT_EQ(world & ~sim.KnownNotes(rowBands), 0) << where << (rowBands ? ", row bands" : ", column bands");
    }
}

int64_t AgeSum(const PixelWorldSimulator& sim) {
    int64_t sum = 0;
    for (const Pixel& p : sim.SteppedCells())
        if (p.hasValue != 0) sum += p.lifeTime;
    return sum;
}

// Half sand on the floor of a small world: nothing is made or lost, so every step adds one
// to the age of every grain exactly when every grain is stepped once. After ten steps every
// flag is written from outside with a mark of the round (2 to 255, as a loaded world may
// hold them): each of the next marks is still held by some cell, so the pass must run on
// every step until the round ends, and clear them all there; after that it is left out.
TEST(StepNotesTest, EveryGrainIsSteppedOncePerStepAcrossRoundsOfMarks) {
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
        std::vector<int> passes;
        for (int step = 1; step <= steps; ++step) {
            if (step == 11) {
                int i = 0;
                for (Pixel& p : world.sim.PixelBuffer()) p.requireSimulation = static_cast<uint8_t>(2 + (i++ % 254));
            }
            world.sim.Tick();
            if (world.sim.LastStep().notesPassRan) passes.push_back(step);
            ASSERT_EQ(AgeSum(world.sim), static_cast<int64_t>(grains) * step) << threads << " threads, step " << step;
        }
        // Marks run 2..255: step 1 has mark 2, step 254 mark 255, step 255 mark 2 again.
        std::vector<int> expected{1};
        for (int step = 11; step <= 255; ++step) expected.push_back(step);
        EXPECT_EQ(passes, expected) << threads << " threads";
    }
}

// The carried notes hold every material the world holds, in worlds where materials are
// made and burn up (wood, oil and fire) and in every shipped level, under both gravities;
// and every level steps to the same world on 0 and 8 threads, flags included.
TEST(StepNotesTest, ShippedLevelsStepAlikeOnZeroAndEightThreadsAndTheirNotesCoverTheWorld) {
    const int steps = kSanitized ? 4 : 40;
    for (int angle : {0, 2}) {
        for (int level = -1; level < 20; ++level) {
            std::unique_ptr<ComparisonWorld> worlds[2];
            for (int k = 0; k < 2; ++k) {
                worlds[k] = std::make_unique<ComparisonWorld>(k == 0 ? 0 : 8, 77, angle);
                if (level < 0) worlds[k]->Fill(ComparisonMix::WoodOilFire, 0x5EED0001u);
                else ASSERT_TRUE(worlds[k]->LoadLevel(level, 0x5EED0001u)) << "level " << level;
            }
            for (int step = 1; step <= steps; ++step) {
                for (auto& w : worlds) w->sim.Tick();
                ExpectNotesCoverWorld(worlds[0]->sim, "level " + std::to_string(level) + ", step " + std::to_string(step));
            }
            const auto a = worlds[0]->sim.PixelBuffer(), b = worlds[1]->sim.PixelBuffer();
            ASSERT_EQ(a.size(), b.size());
            size_t first = a.size();
            for (size_t i = 0; i < a.size() && first == a.size(); ++i)
                if (std::memcmp(&a[i], &b[i], sizeof(Pixel)) != 0) first = i;
            EXPECT_EQ(first, a.size()) << "level " << level << ", angle " << angle << ": cell " << first << " differs";
        }
    }
}

// A spout of C4 among sand: the world at the start needs only narrow bands, but the spout
// makes C4, whose explosion reaches past them, so the next step must take the wide ones.
// Stepped while its notes are carried, the world goes exactly as one read from outside
// after every step (which makes every step run the pass).
TEST(StepNotesTest, AMaterialMadeDuringAStepThatReachesFartherWidensTheNextStepsBands) {
    auto run = [](bool readEveryStep) {
        SmallWorld world(4);
        for (int x = 0; x < kSmallWidth; x += 2) world.Put(x, 0, PixelMaterialId::Sand);
        Pixel spout = SmallTable().CreatePixel(40, 30, PixelMaterialId::Spout, world.rnd);
        spout.spoutElement = static_cast<int16_t>(Id(PixelMaterialId::C4));
        world.sim.PixelBuffer()[static_cast<size_t>(40 + 30 * kSmallWidth)] = spout;
        std::vector<bool> narrow;
        for (int step = 0; step < 12; ++step) {
            world.sim.Tick();
            narrow.push_back(world.sim.LastStep().narrowBands);
            ExpectNotesCoverWorld(world.sim, "step " + std::to_string(step));
            if (readEveryStep) static_cast<void>(world.sim.PixelBuffer());
        }
        return std::make_pair(narrow, std::vector<Pixel>(world.sim.PixelBuffer().begin(), world.sim.PixelBuffer().end()));
    };
    const auto carried = run(false), read = run(true);
    ASSERT_FALSE(carried.first.empty());
    EXPECT_TRUE(carried.first.front()) << "the first step has nothing that reaches far";
    EXPECT_NE(std::find(carried.first.begin(), carried.first.end(), false), carried.first.end())
        << "the spout made no C4, or the bands never widened for it";
    EXPECT_EQ(carried.first, read.first);
    ASSERT_EQ(carried.second.size(), read.second.size());
    EXPECT_EQ(std::memcmp(carried.second.data(), read.second.data(), carried.second.size() * sizeof(Pixel)), 0);
}

// Every write from outside makes the next step run the pass; a step with nothing of the
// kind since, and nothing noted, leaves it out.
TEST(StepNotesTest, WritesFromOutsideMakeTheNextStepRunThePass) {
    SmallWorld world(0);
    world.Put(10, 10, PixelMaterialId::Sand);
    SimRandom rnd(3u);
    const std::vector<std::pair<const char*, std::function<void()>>> writes{
        {"PixelBuffer", [&] { static_cast<void>(world.sim.PixelBuffer()); }},
        {"UpdatePixel", [&] { world.sim.UpdatePixel(world.sim.GetPixel(3, 3)); }},
        {"ChangePixel", [&] { Pixel p = world.sim.GetPixel(4, 4); world.sim.ChangePixel(p, Id(PixelMaterialId::Sand), false, rnd); }},
        {"CreatePixelLine", [&] { world.sim.CreatePixelLine({1, 30}, {5, 30}, Id(PixelMaterialId::Sand), 0, rnd, false); }},
        {"DeletePixelLine", [&] { world.sim.DeletePixelLine({1, 30}, {5, 30}, 0, rnd); }},
        {"ClearAll", [&] { world.sim.ClearAll(); }},
        {"SetUp", [&] { world.sim.SetUp(SmallTable()); }},
    };
    for (const auto& [name, write] : writes) {
        world.sim.Tick();
        world.sim.Tick();
        EXPECT_FALSE(world.sim.LastStep().notesPassRan) << "before " << name;
        write();
        world.sim.Tick();
        EXPECT_TRUE(world.sim.LastStep().notesPassRan) << "after " << name;
    }
    // Reading leaves the notes as they are.
    world.sim.Tick();
    static_cast<void>(std::as_const(world.sim).PixelBuffer());
    static_cast<void>(world.sim.GetPixel(10, 10));
    world.sim.Tick();
    EXPECT_FALSE(world.sim.LastStep().notesPassRan);
}

}  // namespace
}  // namespace Tessark::Simulator::Testing
