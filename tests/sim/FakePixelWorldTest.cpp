#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "KernelTestSupport.h"
#include "SimTestSupport.h"
#include "engine/Log.h"
#include "sim/ColorJobs.h"
#include "sim/FakePixelWorld.h"
#include "sim/LevelData.h"
#include "sim/MaterialLoader.h"

namespace Tessark::Simulator::Testing {
namespace {

using M = PixelMaterialId;
using B = ConcreteBehaviourType;

// Inert solids, plus movers, a bolt and a pass-0 weapon, and a cloud with a start
// temperature of its own.
std::vector<PixelMaterialSO> IntroAssets() {
    auto assets = InertAssets();
    auto set = [&](M id, B behaviour, PixelState state, float density) {
        auto& a = Asset(assets, id);
        a.concreteBehaviourType = behaviour;
        a.pixelState = state;
        a.density = density;
    };
    set(M::Sand, B::Powder, PixelState::Powder, 1600);
    set(M::Water, B::Liquid, PixelState::Liquid, 1000);
    set(M::Lightning, B::Lightning, PixelState::Effect, 1);
    set(M::Rocket, B::Rocket, PixelState::Powder, 1000);
    Asset(assets, M::Sand).colors = {{0.9f, 0.8f, 0.5f, 1}, {0.8f, 0.7f, 0.4f, 1}, {0.7f, 0.6f, 0.3f, 1}};
    Asset(assets, M::Sand).startTemperature = 55;
    Asset(assets, M::ThunderCloud).startTemperature = 20;
    Asset(assets, M::ThunderCloud).colors = {{0.9f, 0.9f, 0.9f, 1}, {0.8f, 0.8f, 0.8f, 1}};
    return assets;
}

// An intro world of w x h over the given table, on its own job system and random source.
struct IntroWorld {
    std::unique_ptr<Engine::Jobs::JobSystem> jobs;
    PixelFactory factory;
    SeededSimulationRandom random{1};
    FakePixelWorld world;

    IntroWorld(int w, int h, const std::vector<PixelMaterialSO>& assets, int threads = 0, uint64_t seed = 1)
        : jobs(std::make_unique<Engine::Jobs::JobSystem>(threads)), factory(assets, 192, 342), world(jobs.get()) {
        random.Seed(seed);
        world.SetRandom(&random);
        world.Initialize(factory, SimulationTables::Default(), w, h);
    }
    Pixel& At(int x, int y) { return world.PixelBuffer()[static_cast<size_t>(world.ToFlat(x, y))]; }
    void Put(int x, int y, M id) {
        SimRandom rnd(99u);
        At(x, y) = factory.CreatePixel(x, y, id, rnd);
    }
};

// A level of the given rows (192 wide): a floor of sand with water on it, some bolts.
Data::LevelData HandLevel(int rows) {
    Data::LevelData level;
    level.elementIdArray.assign(static_cast<size_t>(192 * rows), 0);
    level.elementTemperatureArray.assign(static_cast<size_t>(192 * rows), 20);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 192; ++x) {
            int id = 0;
            if (y < 20 && (x * 7 + y * 3) % 5 != 0) id = Id(M::Sand);
            else if (y >= 20 && y < 40 && x % 3 != 0) id = Id(M::Water);
            else if (y >= 60 && y < 90 && (x + y) % 9 == 0) id = Id(M::Sand);
            else if (y == 120 && x % 40 == 5) id = Id(M::Lightning);
            else if (y == 100 && x % 50 == 7) id = Id(M::Rocket);
            level.elementIdArray[static_cast<size_t>(x + y * 192)] = id;
        }
    return level;
}

bool SameCells(std::span<const Pixel> a, std::span<const Pixel> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

TEST(FakePixelWorldTest, InitializeBuildsAnEmptyWorldInTheMainSchedulersWaves) {
    struct Case { int w, h; size_t xBands, yBands; };
    for (const Case c : {Case{192, 342, 12, 22}, Case{72, 40, 5, 3}, Case{10, 3, 1, 1}}) {
        IntroWorld intro(c.w, c.h, IntroAssets());
        const FakePixelWorld& w = intro.world;
        ASSERT_TRUE(w.CanSimulate());
        ASSERT_EQ(w.ColumnsX().size(), c.xBands);
        ASSERT_EQ(w.ColumnsY().size(), c.yBands);
        EXPECT_EQ(w.ColumnsX().front().front(), 0);
        const auto expectX = BandWavePlan::Build(w.ColumnsX(), 2 * PixelWorldSimulator::BandReach);
        const auto expectY = BandWavePlan::Build(w.ColumnsY(), 2 * PixelWorldSimulator::BandReach);
        EXPECT_EQ(w.WavesX().waves, expectX.waves) << c.w;
        EXPECT_EQ(w.WavesY().waves, expectY.waves) << c.h;
        ASSERT_EQ(w.PixelBuffer().size(), static_cast<size_t>(c.w * c.h));
        for (size_t i = 0; i < w.PixelBuffer().size(); ++i) {
            const Pixel& p = w.PixelBuffer()[i];
            EXPECT_EQ(p.hasValue, 0);
            EXPECT_EQ(p.x, static_cast<int>(i) % c.w);
            EXPECT_EQ(p.y, static_cast<int>(i) / c.w);
        }
    }
}

TEST(FakePixelWorldTest, UnusableSizeOrTableIsLoggedAndTheWorldNeverSteps) {
    struct Case { int w, h; bool validTable; };
    for (const Case c : {Case{0, 10, true}, Case{192, -1, true}, Case{192, 342, false}}) {
        Engine::Log::Capture log;
        ScriptedRandom random;
        FakePixelWorld world;
        world.SetRandom(&random);
        const PixelFactory table = c.validTable ? PixelFactory(IntroAssets(), 192, 342) : PixelFactory();
        EXPECT_FALSE(world.Initialize(table, SimulationTables::Default(), c.w, c.h));
        EXPECT_TRUE(log.Contains("FakePixelWorld"));
        world.CreateLevel(HandLevel(4));
        world.Tick();
        world.UpdateTexture();
        EXPECT_FALSE(world.CanSimulate());
        EXPECT_EQ(world.FrameCount(), 0);
        EXPECT_TRUE(random.calls.empty());
        EXPECT_EQ(world.GetPixel(0, 0).isBorder, 1);
    }
}

// The level fills its cells at its own temperatures (0 past the temperature array, whatever
// the material's start temperature); the empty sky from row 236 up becomes thunder clouds
// at the cloud's own temperature; below it the empty cells stay empty.
TEST(FakePixelWorldTest, LevelCellsAndThunderCloudsOverTheEmptySky) {
    IntroWorld intro(192, 250, IntroAssets());
    Data::LevelData level;
    level.elementIdArray.assign(192 * 240, 0);
    level.elementTemperatureArray.assign(192 * 3, 7);
    level.elementIdArray[5] = Id(M::Sand);                  // (5, 0), temperature 7
    level.elementIdArray[10 + 100 * 192] = Id(M::Sand);     // (10, 100), past the temperatures
    level.elementIdArray[3 + 237 * 192] = Id(M::Water);     // (3, 237), a level cell in the sky
    intro.world.CreateLevel(level, 1234u);
    struct Case { int x, y; bool has; M id; float temperature; };
    for (const Case c : {Case{5, 0, true, M::Sand, 7}, Case{10, 100, true, M::Sand, 0}, Case{6, 0, false, M::Empty, 0},
                         Case{50, 235, false, M::Empty, 0}, Case{50, 236, true, M::ThunderCloud, 20},
                         Case{3, 237, true, M::Water, 0}, Case{191, 249, true, M::ThunderCloud, 20},
                         Case{4, 245, true, M::ThunderCloud, 20}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const Pixel p = intro.world.GetPixel(c.x, c.y);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.hasValue != 0, c.has);
        if (!c.has) continue;
        EXPECT_EQ(p.materialId, Id(c.id));
        EXPECT_EQ(p.temperature, c.temperature);
    }
}

TEST(FakePixelWorldTest, AWorldOf236RowsOrFewerHasNoClouds) {
    for (int rows : {200, 236}) {
        IntroWorld intro(192, rows, IntroAssets());
        intro.world.CreateLevel(Data::LevelData{}, 5u);
        for (const Pixel& p : intro.world.PixelBuffer()) ASSERT_EQ(p.hasValue, 0) << rows;
    }
    IntroWorld taller(192, 237, IntroAssets());
    taller.world.CreateLevel(Data::LevelData{}, 5u);
    EXPECT_EQ(taller.world.GetPixel(0, 236).materialId, Id(M::ThunderCloud));
}

TEST(FakePixelWorldTest, UnknownLevelIdsLeaveEmptyCellsAndAreLogged) {
    Engine::Log::Capture log;
    IntroWorld intro(192, 250, IntroAssets());
    Data::LevelData level;
    level.elementIdArray = {Id(M::Sand), 99999, -3};
    level.elementIdArray.resize(192 * 240, 0);
    level.elementIdArray[7 + 238 * 192] = 70000;
    intro.world.CreateLevel(level, 1u);
    EXPECT_TRUE(log.Contains("3 level cells"));
    EXPECT_EQ(intro.world.GetPixel(0, 0).materialId, Id(M::Sand));
    EXPECT_EQ(intro.world.GetPixel(1, 0).hasValue, 0);
    EXPECT_EQ(intro.world.GetPixel(2, 0).hasValue, 0);
    EXPECT_EQ(intro.world.GetPixel(7, 238).hasValue, 0);
}

// Each cell's generator comes from its index and the load's seed: the same seed gives the
// same cells on any thread count, another seed other colours.
TEST(FakePixelWorldTest, LevelWriteDependsOnlyOnTheSeed) {
    const Data::LevelData level = HandLevel(100);
    IntroWorld a(192, 250, IntroAssets(), 0), b(192, 250, IntroAssets(), 4), c(192, 250, IntroAssets(), 0);
    a.world.CreateLevel(level, 77u);
    b.world.CreateLevel(level, 77u);
    c.world.CreateLevel(level, 78u);
    EXPECT_TRUE(SameCells(a.world.PixelBuffer(), b.world.PixelBuffer()));
    EXPECT_FALSE(SameCells(a.world.PixelBuffer(), c.world.PixelBuffer()));
}

TEST(FakePixelWorldTest, CreateLevelDrawsItsSeedFromTheRandomSource) {
    IntroWorld a(192, 120, IntroAssets()), b(192, 120, IntroAssets());
    ScriptedRandom random;
    random.values = {0.25f};
    a.world.SetRandom(&random);
    a.world.CreateLevel(HandLevel(100));
    EXPECT_EQ(random.calls, (std::vector<std::string>{"Value"}));
    b.world.CreateLevel(HandLevel(100), 1073741824u);
    EXPECT_TRUE(SameCells(a.world.PixelBuffer(), b.world.PixelBuffer()));
}

// A paused frame draws the drift and nothing else: no pass runs, no band moves, yet the
// picture is still drawn.
TEST(FakePixelWorldTest, PausedFramesDrawTheDriftOnlyAndStillDraw) {
    IntroWorld intro(72, 40, IntroAssets());
    intro.Put(10, 30, M::Sand);
    const std::vector<Pixel> before(intro.world.PixelBuffer().begin(), intro.world.PixelBuffer().end());
    ScriptedRandom random;
    random.ranges = {3, 3};
    intro.world.SetRandom(&random);
    intro.world.SetPaused(true);
    intro.world.Tick();
    intro.world.Tick();
    intro.world.UpdateTexture();
    EXPECT_EQ(random.calls, (std::vector<std::string>{"Range(0,4)", "Range(0,4)"}));
    EXPECT_EQ(intro.world.FrameCount(), 0);
    EXPECT_EQ(intro.world.ColumnsX().front().front(), 0);
    EXPECT_TRUE(SameCells(before, intro.world.PixelBuffer()));
    EXPECT_EQ(intro.world.TextureData()[static_cast<size_t>(10 + 30 * 72)], intro.At(10, 30).GetColor());
}

// Every band moves by the frame's drift in each of the two passes, wrapping the width.
TEST(FakePixelWorldTest, BandsDriftTwicePerStepAndWrap) {
    IntroWorld intro(192, 8, IntroAssets());
    ScriptedRandom random;
    random.ranges = {3, 2};
    intro.world.SetRandom(&random);
    intro.world.Tick();
    intro.world.Tick();
    EXPECT_EQ(intro.world.ColumnsX()[0].front(), 10);
    EXPECT_EQ(intro.world.ColumnsX()[11].back(), 9);  // 191 + 10 wrapped
    EXPECT_EQ(intro.world.ColumnsY()[0].front(), 0);  // row bands rest under upright gravity

    intro.world.SetAngleIndex(6);
    random.ranges = {1};
    intro.world.Tick();
    EXPECT_EQ(intro.world.ColumnsY()[0].front(), 2);
    EXPECT_EQ(intro.world.ColumnsX()[0].front(), 10);
}

// The drift, the whole-grid seed, then one seed per band: the bands 1, 3 .. first on a
// stepped frame, the bands 0, 2 .. first on the next.
TEST(FakePixelWorldTest, SeedsFollowTheAlternatingWaveOrder) {
    IntroWorld intro(72, 20, IntroAssets());
    ScriptedRandom random;
    for (int i = 0; i < 12; ++i) random.values.push_back(0.05f * static_cast<float>(i + 1));
    intro.world.SetRandom(&random);
    auto seedOf = [](float v) { return static_cast<uint32_t>(static_cast<double>(v) * 4294967296.0); };
    const int orders[2][5] = {{1, 3, 0, 2, 4}, {0, 2, 4, 1, 3}};
    for (int step = 0; step < 2; ++step) {
        intro.world.Tick();
        EXPECT_EQ(intro.world.Stepped(), step == 0);
        const auto& report = intro.world.LastStep();
        const int base = step * 6;
        EXPECT_EQ(report.wholeGridSeed, seedOf(0.05f * static_cast<float>(base + 1)));
        ASSERT_EQ(report.jobs.size(), 5u);
        for (int k = 0; k < 5; ++k) {
            const int band = orders[step][k];
            auto it = std::find_if(report.jobs.begin(), report.jobs.end(), [&](const auto& j) { return j.band == band; });
            ASSERT_NE(it, report.jobs.end());
            EXPECT_EQ(it->seed, seedOf(0.05f * static_cast<float>(base + k + 2))) << "step " << step << " band " << band;
        }
    }
    EXPECT_EQ(random.calls.front(), "Range(0,4)");
    EXPECT_EQ(random.calls[7], "Range(0,4)");
}

// The race-free waves run forward on a stepped frame and backward on the next, so the
// bands take turns going first.
TEST(FakePixelWorldTest, WaveOrderFlipsEveryStep) {
    IntroWorld intro(192, 30, IntroAssets(), 2);
    for (int step = 0; step < 3; ++step) {
        intro.world.Tick();
        const auto& jobs = intro.world.LastStep().jobs;
        ASSERT_EQ(jobs.size(), 12u);
        std::vector<int> waves;
        for (const auto& j : jobs) waves.push_back(j.wave);
        if (step % 2 == 0) {
            EXPECT_TRUE(std::is_sorted(waves.begin(), waves.end())) << step;
            EXPECT_EQ(waves.front(), 0);
        } else {
            EXPECT_TRUE(std::is_sorted(waves.rbegin(), waves.rend())) << step;
            EXPECT_EQ(waves.front(), 2);
        }
    }
}

// Each occupied cell takes exactly one turn per step under every angle: the pass-0 weapon
// in the whole-grid job, the rest in the bands.
TEST(FakePixelWorldTest, EveryCellIsSteppedOncePerStepUnderEveryAngle) {
    for (int angle = 0; angle < 8; ++angle) {
        IntroWorld intro(72, 40, InertAssets());
        intro.world.SetAngleIndex(angle);
        for (int y = 0; y < 40; y += 3)
            for (int x = (y / 3) % 2; x < 72; x += 2) intro.Put(x, y, (x + y) % 5 == 0 ? M::Bomb : M::Sand);
        for (int t = 1; t <= 3; ++t) {
            intro.world.Tick();
            EXPECT_TRUE(intro.world.LastStep().wholeGridRan);
            for (const Pixel& p : intro.world.PixelBuffer()) {
                if (p.hasValue == 0) continue;
                ASSERT_EQ(p.lifeTime, t) << "angle " << angle << " at " << p.x << "," << p.y;
                ASSERT_EQ(p.requireSimulation, 0);
            }
        }
    }
}

// Without a pass-0 cell the whole-grid job is left out, but its seed is drawn all the same.
TEST(FakePixelWorldTest, WholeGridJobRunsOnlyWithWorkAndAlwaysDrawsItsSeed) {
    for (bool weapon : {false, true}) {
        IntroWorld intro(32, 32, InertAssets());
        ScriptedRandom random;
        random.values = {0.25f, 0.5f, 0.75f};
        intro.world.SetRandom(&random);
        intro.Put(5, 5, weapon ? M::Bomb : M::Sand);
        intro.world.Tick();
        const auto& step = intro.world.LastStep();
        EXPECT_EQ(step.wholeGridRan, weapon);
        EXPECT_EQ(step.wholeGridSeed, 1073741824u);
        ASSERT_EQ(step.jobs.size(), 2u);
        EXPECT_EQ(step.jobs[0].seed + step.jobs[1].seed, 2147483648u + 3221225472u);
        EXPECT_EQ(intro.At(5, 5).lifeTime, 1);
    }
}

// A bolt's band runs with no job beside it, as in the main world.
TEST(FakePixelWorldTest, BandsNearABoltRunAlone) {
    IntroWorld intro(192, 64, IntroAssets(), 2);
    intro.Put(100, 40, M::Lightning);
    intro.world.Tick();
    const auto& jobs = intro.world.LastStep().jobs;
    const auto alone = std::count_if(jobs.begin(), jobs.end(), [](const auto& j) { return j.ranAlone; });
    EXPECT_GE(alone, 1);
    EXPECT_LE(alone, 3);
    EXPECT_EQ(jobs.size(), 12u);
}

// The intro world's colour rule: a charged cell of a material with a conduct colour keeps
// its own colour; others get yellow laid over them.
TEST(FakePixelWorldTest, ChargedCellsKeepTheirOwnConductColourRule) {
    auto assets = IntroAssets();
    Asset(assets, M::LedR).colors = {{0.2f, 0.4f, 0.6f, 1}};
    Asset(assets, M::Wall).colors = {{1, 1, 1, 1}};
    IntroWorld intro(16, 16, assets);
    intro.Put(1, 1, M::LedR);
    intro.Put(2, 1, M::Wall);
    intro.At(1, 1).electricCharge = 1;
    intro.At(2, 1).electricCharge = 1;
    intro.world.UpdateTexture();
    const auto colours = intro.world.TextureData();
    EXPECT_EQ(colours[static_cast<size_t>(1 + 16)], intro.At(1, 1).GetColor());
    EXPECT_EQ(colours[static_cast<size_t>(2 + 16)], (Color32{255, 255, 127, 255}));
    EXPECT_EQ(colours[0], (Color32{0, 0, 0, 0}));
}

// Steps the hand level from one random source seed; the world must move and come out the
// same on every thread count and under sideways gravity too.
std::vector<Pixel> StepIntro(int threads, int angle, int steps) {
    IntroWorld intro(192, 250, IntroAssets(), threads, 42);
    intro.world.SetAngleIndex(angle);
    intro.world.CreateLevel(HandLevel(140));
    for (int i = 0; i < steps; ++i) intro.world.Tick();
    return {intro.world.PixelBuffer().begin(), intro.world.PixelBuffer().end()};
}

TEST(FakePixelWorldTest, SameSeedGivesTheSameCellsOnAnyThreadCount) {
    ExpectSameWorldOnEveryThreadCount(StepIntro, 192, 30, 100, {0, 2}, {1, 8});
}

TEST(FakePixelWorldTest, MainThreadBandsGiveTheSameCells) {
    auto run = [](bool mainThread) {
        IntroWorld intro(192, 250, IntroAssets(), 4, 9);
        intro.world.SetMainThread(mainThread);
        intro.world.CreateLevel(HandLevel(140));
        for (int i = 0; i < 20; ++i) intro.world.Tick();
        return std::vector<Pixel>(intro.world.PixelBuffer().begin(), intro.world.PixelBuffer().end());
    };
    EXPECT_TRUE(SameCells(run(false), run(true)));
}

// Over the shipped intro level, with the waves taken forward and backward in turn, the cells
// match one core and the one-job-at-a-time waves on four and eight threads, under upright and
// sideways gravity, and the jobs are reported wave by wave in the order they were due.
TEST(FakePixelWorldTest, TheIntroLevelStepsAlikeOnAnyThreadCountUnderBothGravities) {
    auto assets = LoadMaterialAssets(TESSARK_CONTENT_DIR);
    ASSERT_TRUE(assets.has_value()) << assets.error();
    auto level = Data::LoadLevelDataFile(std::filesystem::path(TESSARK_CONTENT_DIR) / "IntroLevel.json");
    ASSERT_TRUE(level.has_value()) << level.error();
#if defined(__SANITIZE_THREAD__)
    constexpr int steps = 6;
#else
    constexpr int steps = 60;
#endif
    for (const int angle : {0, 2}) {
        int checkedSteps = 0;
        auto run = [&](int threads, bool mainThread) {
            IntroWorld intro(192, 300, *assets, threads, 5);
            intro.world.SetAngleIndex(angle);
            intro.world.SetMainThread(mainThread);
            intro.world.CreateLevel(*level, 77u);
            for (int i = 0; i < steps; ++i) {
                intro.world.Tick();
                const auto& report = intro.world.LastStep();
                if (std::any_of(report.jobs.begin(), report.jobs.end(), [](const auto& j) { return j.ranAlone; })) continue;
                ++checkedSteps;
                const BandWavePlan& plan = angle == 2 ? intro.world.WavesY() : intro.world.WavesX();
                std::vector<int> expected;
                for (size_t k = 0; k < plan.waves.size(); ++k) {
                    const size_t w = intro.world.Stepped() ? k : plan.waves.size() - 1 - k;
                    expected.insert(expected.end(), plan.waves[w].begin(), plan.waves[w].end());
                }
                std::vector<int> ran;
                for (const auto& j : report.jobs) ran.push_back(j.band);
                EXPECT_EQ(ran, expected) << "step " << i;
            }
            return std::vector<Pixel>(intro.world.PixelBuffer().begin(), intro.world.PixelBuffer().end());
        };
        const std::vector<Pixel> reference = run(0, false);
        EXPECT_TRUE(SameCells(reference, run(4, true))) << angle;
        EXPECT_TRUE(SameCells(reference, run(4, false))) << angle;
        EXPECT_TRUE(SameCells(reference, run(8, false))) << angle;
        EXPECT_GT(checkedSteps, 2 * steps) << angle;
    }
}

// A step marks the cells it steps with a mark of its own and leaves the marks in the flags;
// reading the cells fills them in as 0 and 1. Over the shipped intro level, for more steps
// than there are marks, the cells come out the same whether they are read after every step
// or only at the end, on one core or on four.
TEST(FakePixelWorldTest, TheStepsMarksGiveTheSameCellsReadEveryStepOrOnlyAtTheEnd) {
    auto assets = LoadMaterialAssets(TESSARK_CONTENT_DIR);
    ASSERT_TRUE(assets.has_value()) << assets.error();
    auto level = Data::LoadLevelDataFile(std::filesystem::path(TESSARK_CONTENT_DIR) / "IntroLevel.json");
    ASSERT_TRUE(level.has_value()) << level.error();
    auto run = [&](int threads, bool readEveryStep) {
        IntroWorld intro(192, 300, *assets, threads, 5);
        intro.world.CreateLevel(*level, 77u);
        uint64_t waiting = 0;
        for (int i = 0; i < 300; ++i) {
            intro.world.Tick();
            if (!readEveryStep) continue;
            for (const Pixel& p : intro.world.PixelBuffer()) {
                EXPECT_LE(p.requireSimulation, 1) << "step " << i;
                waiting += p.requireSimulation;
            }
        }
        if (readEveryStep) EXPECT_GT(waiting, 0u);
        return std::vector<Pixel>(intro.world.PixelBuffer().begin(), intro.world.PixelBuffer().end());
    };
    const std::vector<Pixel> read = run(0, true);
    EXPECT_TRUE(SameCells(read, run(0, false)));
    EXPECT_TRUE(SameCells(read, run(4, false)));
    EXPECT_TRUE(SameCells(read, run(4, true)));
}

// Switches the intro world's colour pass to the reference (the per-cell colour job into the
// world's own arrays) for as long as it lives.
struct ReferenceColourPass {
    explicit ReferenceColourPass(bool on) : was(FakePixelWorld::referenceColourPass) {
        FakePixelWorld::referenceColourPass = on;
    }
    ~ReferenceColourPass() { FakePixelWorld::referenceColourPass = was; }
    bool was;
};

bool SameColours(std::span<const Color32> a, std::span<const Color32> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

// Frame after frame (more frames than there are marks, gravity turned sideways and back)
// the colour pass writing into outside targets gives the cells, both pictures and the steps
// of the reference colour job, and writes nothing past its targets: over the shipped intro
// level in the home screen's rows and over the hand level's bolts and rockets, on one core
// and on four.
TEST(FakePixelWorldTest, TheColourPassIntoTargetsGivesTheReferenceCellsAndPictures) {
    auto assets = LoadMaterialAssets(TESSARK_CONTENT_DIR);
    ASSERT_TRUE(assets.has_value()) << assets.error();
    auto shipped = Data::LoadLevelDataFile(std::filesystem::path(TESSARK_CONTENT_DIR) / "IntroLevel.json");
    ASSERT_TRUE(shipped.has_value()) << shipped.error();
    struct Case {
        const char* name;
        const std::vector<PixelMaterialSO>* assets;
        Data::LevelData level;
        int height, frames;
    };
    const std::vector<PixelMaterialSO> hand = IntroAssets();
    const Color32 fence{1, 2, 3, 4};
    for (const Case& c : {Case{"shipped", &*assets, *shipped, 311, 600}, Case{"hand", &hand, HandLevel(140), 200, 300}}) {
        for (int threads : {0, 4}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            IntroWorld direct(192, c.height, *c.assets, threads, 3);
            IntroWorld reference(192, c.height, *c.assets, threads, 3);
            const size_t count = static_cast<size_t>(192 * c.height);
            // Each target with a fence of texels after it.
            std::vector<Color32> colours(count + 8, fence), glows(count + 8, fence);
            direct.world.SetPictureTargets(std::span(colours).first(count), std::span(glows).first(count));
            direct.world.CreateLevel(c.level, 99u);
            reference.world.CreateLevel(c.level, 99u);
            for (int i = 0; i < c.frames; ++i) {
                const int angle = i >= c.frames / 2 && i < c.frames / 2 + 40 ? 2 : 0;
                direct.world.SetAngleIndex(angle);
                reference.world.SetAngleIndex(angle);
                direct.world.Tick();
                direct.world.UpdateTexture();
                {
                    ReferenceColourPass on(true);
                    reference.world.Tick();
                    reference.world.UpdateTexture();
                }
                ASSERT_EQ(direct.world.TextureData().data(), colours.data());
                ASSERT_TRUE(SameColours(direct.world.TextureData(), reference.world.TextureData())) << "frame " << i;
                ASSERT_TRUE(SameColours(direct.world.HeatGlowTextureData(), reference.world.HeatGlowTextureData()))
                    << "frame " << i;
                ASSERT_TRUE(std::all_of(colours.begin() + static_cast<ptrdiff_t>(count), colours.end(),
                                        [&](Color32 t) { return t == fence; }));
                ASSERT_TRUE(std::all_of(glows.begin() + static_cast<ptrdiff_t>(count), glows.end(),
                                        [&](Color32 t) { return t == fence; }));
                ASSERT_EQ(direct.world.LastStep().jobs.size(), reference.world.LastStep().jobs.size()) << "frame " << i;
                // Reading the cells now and then, not every frame: the marks stay in the flags.
                if (i % 97 == 96 || i == c.frames - 1)
                    ASSERT_TRUE(
                        SameCells(std::as_const(direct.world).PixelBuffer(), std::as_const(reference.world).PixelBuffer()))
                        << "frame " << i;
            }
        }
    }
}

// Frame after frame, a tick started ahead at the end of the frame before and finished at the
// start of this one gives the pictures and cells of a tick run whole at the start of the
// frame: while its passes run, the settings are changed and the last picture is read, and
// what the step took when it started holds. Over the shipped intro level and the hand
// level's bolts and rockets, gravity turned sideways and back, a pause, on one core and on
// four.
TEST(FakePixelWorldTest, TicksStartedAheadGiveThePicturesAndCellsOfTicksRunInPlace) {
    auto assets = LoadMaterialAssets(TESSARK_CONTENT_DIR);
    ASSERT_TRUE(assets.has_value()) << assets.error();
    auto shipped = Data::LoadLevelDataFile(std::filesystem::path(TESSARK_CONTENT_DIR) / "IntroLevel.json");
    ASSERT_TRUE(shipped.has_value()) << shipped.error();
    struct Case {
        const char* name;
        const std::vector<PixelMaterialSO>* assets;
        Data::LevelData level;
        int height;
    };
    const std::vector<PixelMaterialSO> hand = IntroAssets();
#if defined(__SANITIZE_THREAD__)
    constexpr int frames = 24;
#else
    constexpr int frames = 120;
#endif
    auto angleAt = [](int i) { return i >= frames / 2 && i < frames / 2 + 10 ? 2 : 0; };
    auto pausedAt = [](int i) { return i >= 20 && i < 23; };
    for (const Case& c : {Case{"shipped", &*assets, *shipped, 311}, Case{"hand", &hand, HandLevel(140), 200}}) {
        for (int threads : {0, 4}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            IntroWorld ahead(192, c.height, *c.assets, threads, 3);
            IntroWorld inPlace(192, c.height, *c.assets, threads, 3);
            ahead.world.CreateLevel(c.level, 99u);
            inPlace.world.CreateLevel(c.level, 99u);
            int ran = 0;
            for (int i = 0; i < frames; ++i) {
                inPlace.world.SetAngleIndex(angleAt(i));
                inPlace.world.SetPaused(pausedAt(i));
                inPlace.world.Tick();
                inPlace.world.UpdateTexture();

                ahead.world.FinishTick();
                ahead.world.UpdateTexture();
                ASSERT_TRUE(SameColours(ahead.world.TextureData(), inPlace.world.TextureData())) << "frame " << i;
                ASSERT_TRUE(SameColours(ahead.world.HeatGlowTextureData(), inPlace.world.HeatGlowTextureData()))
                    << "frame " << i;
                ASSERT_EQ(ahead.world.FrameCount(), inPlace.world.FrameCount()) << "frame " << i;
                ahead.world.SetAngleIndex(angleAt(i + 1));
                ahead.world.SetPaused(pausedAt(i + 1));
                ahead.world.StartTick();
                EXPECT_TRUE(ahead.world.TickStarted());
                ran += ahead.world.StepRunning() ? 1 : 0;
                // The rest of the frame: none of this reaches the step that runs meanwhile.
                ahead.world.SetAngleIndex(5);
                ahead.world.SetPaused(!pausedAt(i + 1));
                ahead.world.SetMainThread(true);
                ahead.world.SetDebugPixel(10, 10);
                uint32_t sum = 0;
                for (const Color32 t : ahead.world.TextureData()) sum += t.r;
                EXPECT_GT(sum, 0u);
                ahead.world.SetMainThread(false);
                ahead.world.SetDebugPixel(-1, -1);
            }
            // Every frame but the paused ones started a step.
            EXPECT_EQ(ran, frames - 3);
            inPlace.world.SetAngleIndex(angleAt(frames));
            inPlace.world.SetPaused(pausedAt(frames));
            inPlace.world.Tick();
            ahead.world.FinishTick();
            EXPECT_FALSE(ahead.world.StepRunning());
            EXPECT_TRUE(SameCells(std::as_const(ahead.world).PixelBuffer(), std::as_const(inPlace.world).PixelBuffer()));
        }
    }
}

// A level written while a started step runs is not overwritten by it: the step, drawn before
// the level, steps the level afresh, as a tick run right after the level would.
TEST(FakePixelWorldTest, ALevelWrittenWhileAStepRunsIsSteppedByItAfresh) {
    for (int threads : {0, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        IntroWorld ahead(192, 200, IntroAssets(), threads, 4);
        IntroWorld inPlace(192, 200, IntroAssets(), threads, 4);
        ahead.world.CreateLevel(HandLevel(60), 5u);
        for (int i = 0; i < 3; ++i) {
            ahead.world.FinishTick();
            ahead.world.StartTick();
        }
        // The in-place world draws what the ahead world drew for the three steps it showed.
        for (int i = 0; i < 3; ++i) inPlace.world.Tick();
        EXPECT_TRUE(ahead.world.StepRunning() || threads == 0);
        ahead.world.CreateLevel(HandLevel(140), 7u);
        inPlace.world.CreateLevel(HandLevel(140), 7u);
        inPlace.world.Tick();
        ahead.world.FinishTick();
        EXPECT_EQ(ahead.world.FrameCount(), inPlace.world.FrameCount());
        EXPECT_EQ(ahead.world.Stepped(), inPlace.world.Stepped());
        EXPECT_TRUE(SameCells(ahead.world.PixelBuffer(), inPlace.world.PixelBuffer()));
        // And one frame later still.
        ahead.world.StartTick();
        ahead.world.FinishTick();
        inPlace.world.Tick();
        EXPECT_TRUE(SameCells(ahead.world.PixelBuffer(), inPlace.world.PixelBuffer()));
    }
}

// A started step is waited for by every reader and writer of the cells: a read sees it done,
// a world initialised, disposed or destroyed meanwhile leaves nothing running.
TEST(FakePixelWorldTest, EveryEntryPointWaitsForAStartedStep) {
    auto started = [](IntroWorld& intro) {
        intro.world.CreateLevel(HandLevel(140), 5u);
        intro.world.FinishTick();
        intro.world.StartTick();
        EXPECT_TRUE(intro.world.TickStarted());
    };
    {
        IntroWorld intro(192, 200, IntroAssets(), 4, 4);
        IntroWorld reference(192, 200, IntroAssets(), 4, 4);
        started(intro);
        reference.world.CreateLevel(HandLevel(140), 5u);
        reference.world.Tick();
        reference.world.Tick();
        // The cells read while the tick is started are those of its step.
        const Pixel cell = intro.world.GetPixel(50, 30);
        EXPECT_FALSE(intro.world.StepRunning());
        EXPECT_EQ(std::memcmp(&cell, &reference.world.PixelBuffer()[50 + 30 * 192], sizeof(Pixel)), 0);
        EXPECT_TRUE(SameCells(std::as_const(intro.world).PixelBuffer(), reference.world.PixelBuffer()));
        EXPECT_EQ(intro.world.LastStep().jobs.size(), reference.world.LastStep().jobs.size());
        // It is still this frame's tick, and the next frame shows it.
        EXPECT_TRUE(intro.world.TickStarted());
        intro.world.FinishTick();
        EXPECT_EQ(intro.world.FrameCount(), reference.world.FrameCount());
    }
    {
        IntroWorld intro(192, 200, IntroAssets(), 4, 4);
        started(intro);
        std::vector<Color32> colours(192 * 200), glows(192 * 200);
        intro.world.SetPictureTargets(colours, glows);
        EXPECT_FALSE(intro.world.StepRunning());
    }
    {
        IntroWorld intro(192, 200, IntroAssets(), 4, 4);
        started(intro);
        const int frames = intro.world.FrameCount();
        ASSERT_TRUE(intro.world.Initialize(intro.factory, SimulationTables::Default(), 192, 100));
        EXPECT_FALSE(intro.world.StepRunning());
        EXPECT_FALSE(intro.world.TickStarted());
        EXPECT_EQ(intro.world.FrameCount(), 0);
        EXPECT_GT(frames, 0);
        for (const Pixel& p : intro.world.PixelBuffer()) ASSERT_EQ(p.hasValue, 0);
    }
    {
        IntroWorld intro(192, 200, IntroAssets(), 4, 4);
        started(intro);
        intro.world.Dispose();
        EXPECT_FALSE(intro.world.StepRunning());
        EXPECT_FALSE(intro.world.TickStarted());
        intro.world.FinishTick();
        EXPECT_FALSE(intro.world.CanSimulate());
    }
    // Destroyed with its step running: the step ends before the cells go.
    for (int round = 0; round < 20; ++round) {
        IntroWorld intro(192, 200, IntroAssets(), 4, 4);
        started(intro);
    }
}

// Targets of another size than the world, or only one of the two, are logged and not used.
TEST(FakePixelWorldTest, PictureTargetsOfAnotherSizeAreLoggedAndNotUsed) {
    struct Case { size_t colours, glows; };
    for (const Case c : {Case{255, 256}, Case{256, 0}, Case{0, 256}}) {
        SCOPED_TRACE(testing::Message() << c.colours << " and " << c.glows);
        IntroWorld intro(16, 16, IntroAssets());
        std::vector<Color32> colours(c.colours), glows(c.glows);
        Engine::Log::Capture log;
        intro.world.SetPictureTargets(colours, glows);
        EXPECT_TRUE(log.Contains("picture targets"));
        intro.Put(3, 3, M::Sand);
        intro.world.UpdateTexture();
        EXPECT_NE(intro.world.TextureData().data(), colours.data());
        EXPECT_NE(intro.world.HeatGlowTextureData().data(), glows.data());
        EXPECT_EQ(intro.world.TextureData()[3 + 3 * 16], intro.At(3, 3).GetColor());
        EXPECT_EQ(intro.world.HeatGlowTextureData()[3 + 3 * 16], NoGlow);
        for (const Color32 t : colours) ASSERT_EQ(t, Color32{});
        for (const Color32 t : glows) ASSERT_EQ(t, Color32{});
    }
}

// Cells of an id outside the table take the colours of the nearest end of the table, as in
// the colour job: here the last material glows.
TEST(FakePixelWorldTest, IdsOutsideTheTableAreColouredAsTheNearestEnd) {
    auto assets = IntroAssets();
    auto& last = assets.back();
    last.upperAggregateTemperature = 1000;
    last.hotMaterials = {M::Water};
    IntroWorld direct(16, 16, assets), reference(16, 16, assets);
    for (IntroWorld* w : {&direct, &reference}) {
        w->Put(3, 3, M::Sand);
        w->Put(4, 3, M::Sand);
        w->At(3, 3).materialId = w->factory.TotalElement() + 7;
        w->At(3, 3).temperature = 900;
        w->At(4, 3).materialId = -4;
        w->At(4, 3).temperature = 900;
    }
    direct.world.UpdateTexture();
    {
        ReferenceColourPass on(true);
        reference.world.UpdateTexture();
    }
    EXPECT_GT(direct.world.HeatGlowTextureData()[3 + 3 * 16].a, 0);
    EXPECT_TRUE(SameColours(direct.world.TextureData(), reference.world.TextureData()));
    EXPECT_TRUE(SameColours(direct.world.HeatGlowTextureData(), reference.world.HeatGlowTextureData()));
}

// A step after a frame's colour pass sees the cells written since: a rocket (a whole-grid
// weapon) put in through the cells, or a level holding one, makes the whole-grid job run;
// and what its pass before the step notes follows the step's gravity (a ray reaches across
// row bands only).
TEST(FakePixelWorldTest, AStepAfterTheColourPassSeesCellsWrittenSinceAndItsOwnGravity) {
    auto assets = IntroAssets();
    auto& ray = Asset(assets, M::HeatRay);
    ray.concreteBehaviourType = B::HeatRay;
    ray.pixelState = PixelState::Effect;
    for (int way = 0; way < 2; ++way) {
        IntroWorld intro(192, 64, assets);
        intro.Put(10, 10, M::Sand);
        intro.world.Tick();
        intro.world.UpdateTexture();
        if (way == 0) {
            intro.Put(100, 40, M::Rocket);
        } else {
            Data::LevelData level;
            level.elementIdArray.assign(192 * 64, 0);
            level.elementIdArray[100 + 40 * 192] = Id(M::Rocket);
            intro.world.CreateLevel(level, 5u);
        }
        intro.world.Tick();
        EXPECT_TRUE(intro.world.LastStep().wholeGridRan) << way;
    }
    for (int angle : {0, 2}) {
        IntroWorld intro(192, 64, assets, 2);
        intro.Put(100, 40, M::HeatRay);
        intro.world.SetAngleIndex(2 - angle);
        intro.world.UpdateTexture();
        intro.world.SetAngleIndex(angle);
        intro.world.Tick();
        const auto& jobs = intro.world.LastStep().jobs;
        const auto alone = std::count_if(jobs.begin(), jobs.end(), [](const auto& j) { return j.ranAlone; });
        EXPECT_EQ(alone > 0, angle == 2) << angle;
    }
}

// A flag that still holds the next step's mark from an earlier round of marks is set to
// waiting before the step, a colour pass between or not, so the step steps its cell.
TEST(FakePixelWorldTest, AFlagHoldingTheNextMarkIsSetToWaitingBeforeTheStep) {
    for (bool coloured : {false, true}) {
        IntroWorld intro(32, 32, InertAssets());
        intro.Put(5, 5, M::Wall);
        // A fresh world's first step takes the mark 2.
        intro.At(5, 5).requireSimulation = 2;
        if (coloured) intro.world.UpdateTexture();
        intro.world.Tick();
        EXPECT_EQ(intro.At(5, 5).lifeTime, 1) << coloured;
    }
}

// The picture versions grow with a colour pass that changed an entry, and only then: not
// when nothing was written, nor when a cell's age changed, but when a cell is charged or
// heated until it glows (its material and colour bytes unchanged), while it glows hotter and
// when it has cooled down; a charged cell that does not glow leaves the glow alone.
TEST(FakePixelWorldTest, ThePictureVersionsGrowWithAChangedEntryOnly) {
    auto assets = IntroAssets();
    auto& iron = Asset(assets, M::Iron);
    iron.upperAggregateTemperature = 1000;
    iron.hotMaterials = {M::Water};
    IntroWorld intro(16, 16, assets);
    intro.Put(3, 3, M::Iron);
    const size_t at = 3 + 3 * 16;
    intro.world.UpdateTexture();
    EXPECT_EQ(intro.world.HeatGlowTextureData()[0], NoGlow);
    EXPECT_EQ(intro.world.TextureData()[at], intro.At(3, 3).GetColor());
    uint64_t colour = intro.world.TextureVersion(), glow = intro.world.HeatGlowTextureVersion();
    auto pass = [&](bool colourChanges, bool glowChanges, const char* what) {
        intro.world.UpdateTexture();
        EXPECT_EQ(intro.world.TextureVersion() > colour, colourChanges) << what;
        EXPECT_EQ(intro.world.HeatGlowTextureVersion() > glow, glowChanges) << what;
        colour = intro.world.TextureVersion();
        glow = intro.world.HeatGlowTextureVersion();
    };
    pass(false, false, "nothing written");
    intro.At(3, 3).lifeTime += 5;
    pass(false, false, "older");
    intro.At(3, 3).electricCharge = 1;
    pass(true, false, "charged");
    EXPECT_EQ(intro.world.TextureData()[at], WriteColorJob::BlendColors(intro.At(3, 3).GetColor(), {255, 255, 0, 127}));
    intro.At(3, 3).electricCharge = 0;
    intro.At(3, 3).temperature = 700;
    pass(true, true, "heated, no longer charged");
    EXPECT_EQ(intro.world.HeatGlowTextureData()[at].a, 127);
    EXPECT_EQ(intro.world.TextureData()[at], intro.At(3, 3).GetColor());
    intro.At(3, 3).temperature = 800;
    pass(false, true, "hotter");
    EXPECT_EQ(intro.world.HeatGlowTextureData()[at].a, 153);
    intro.At(3, 3).lifeTime += 1;
    pass(false, false, "as hot");
    intro.At(3, 3).temperature = 20;
    pass(false, true, "cooled");
    EXPECT_EQ(intro.world.HeatGlowTextureData()[at], NoGlow);
    intro.At(3, 3).lifeTime += 1;
    pass(false, false, "clear again");
}

// A level written over the world is coloured by the next pass, as are cells a step moved.
TEST(FakePixelWorldTest, TheColourPassFollowsALevelWrittenAndAStep) {
    IntroWorld intro(192, 40, IntroAssets());
    intro.world.UpdateTexture();
    intro.world.CreateLevel(HandLevel(40), 8u);
    intro.world.UpdateTexture();
    auto expectColoursOfTheCells = [&](const char* what) {
        const auto cells = std::as_const(intro.world).PixelBuffer();
        const auto colours = intro.world.TextureData();
        for (size_t i = 0; i < cells.size(); ++i) ASSERT_EQ(colours[i], cells[i].GetColor()) << what << " at " << i;
    };
    expectColoursOfTheCells("level");
    EXPECT_NE(intro.world.TextureData()[1], Color32{});
    intro.world.Tick();
    intro.world.UpdateTexture();
    expectColoursOfTheCells("step");
}

TEST(FakePixelWorldTest, DisposeReleasesTheWorldAndStopsIt) {
    IntroWorld intro(72, 40, IntroAssets());
    intro.world.Dispose();
    EXPECT_FALSE(intro.world.CanSimulate());
    EXPECT_TRUE(intro.world.PixelBuffer().empty());
    EXPECT_TRUE(intro.world.TextureData().empty());
    intro.world.Tick();
    EXPECT_EQ(intro.world.FrameCount(), 0);
    EXPECT_TRUE(intro.world.Initialize(intro.factory, SimulationTables::Default(), 72, 40));
    EXPECT_EQ(intro.world.PixelBuffer().size(), 72u * 40u);
}

}  // namespace
}  // namespace Tessark::Simulator::Testing
