#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SimTestSupport.h"
#include "engine/Log.h"
#include "sim/LineUtility.h"
#include "sim/PixelWorldSimulatorJobUtil.h"
#include "sim/PixelWorldUtil.h"

namespace Tessark::Simulator::Testing {
namespace {

int BandsBetween(const std::vector<std::vector<int>>& bands, int i, int j) {
    int s = 0;
    for (int k = i + 1; k < j; ++k) s += static_cast<int>(bands[static_cast<size_t>(k)].size());
    return s;
}

TEST(PixelWorldSimulatorTest, BuildCutsColumnsAndRowsIntoBandsOf16) {
    struct Case { int w, h; size_t xBands, yBands; size_t lastX, lastY; };
    for (const Case c : {Case{192, 342, 12, 22, 16, 6}, Case{72, 144, 5, 9, 8, 16}, Case{10, 3, 1, 1, 10, 3}}) {
        Engine::Log::Capture log;
        SimWorld world(c.w, c.h, InertAssets());
        const auto& sim = *world.sim;
        ASSERT_EQ(sim.ColumnsX().size(), c.xBands) << c.w;
        ASSERT_EQ(sim.ColumnsY().size(), c.yBands) << c.h;
        EXPECT_EQ(sim.ColumnsX().back().size(), c.lastX);
        EXPECT_EQ(sim.ColumnsY().back().size(), c.lastY);
        EXPECT_TRUE(log.Contains("Pixel Length: " + std::to_string(c.w * c.h)));
        EXPECT_TRUE(log.Contains("World Column X Count " + std::to_string(c.xBands)));
        for (const Pixel& p : sim.PixelBuffer()) EXPECT_EQ(p.hasValue, 0);
    }
}

// Every band lands in exactly one wave, and two bands of one wave have at least twice the
// band reach of other bands between them, both ways around the world.
TEST(PixelWorldSimulatorTest, WavesKeepConcurrentBandsOutOfEachOthersReach) {
    for (int size : {192, 342, 72, 150, 144, 16, 40, 100, 1000}) {
        auto bands = PixelWorldUtil::DivideToColumnsByStep(size, PixelWorldSimulator::Step);
        const BandWavePlan plan = BandWavePlan::Build(bands, 2 * PixelWorldSimulator::BandReach);
        std::multiset<int> seen;
        for (const auto& wave : plan.waves) {
            seen.insert(wave.begin(), wave.end());
            for (size_t a = 0; a < wave.size(); ++a)
                for (size_t b = a + 1; b < wave.size(); ++b) {
                    const int between = BandsBetween(bands, wave[a], wave[b]);
                    const int around = size - static_cast<int>(bands[static_cast<size_t>(wave[a])].size() +
                                                               bands[static_cast<size_t>(wave[b])].size()) - between;
                    EXPECT_GE(between, 32) << size << " bands " << wave[a] << " " << wave[b];
                    EXPECT_GE(around, 32) << size << " bands " << wave[a] << " " << wave[b];
                }
        }
        ASSERT_EQ(seen.size(), bands.size()) << size;
        for (int b = 0; b < static_cast<int>(bands.size()); ++b) EXPECT_EQ(seen.count(b), 1u) << size;
    }
}

TEST(PixelWorldSimulatorTest, MainWorldRunsThreeWavesOfFourColumnBands) {
    SimWorld world(192, 342, InertAssets());
    const auto& waves = world.sim->WavesX().waves;
    ASSERT_EQ(waves.size(), 3u);
    EXPECT_EQ(waves[0], (std::vector<int>{0, 3, 6, 9}));
    EXPECT_EQ(waves[1], (std::vector<int>{1, 4, 7, 10}));
    EXPECT_EQ(waves[2], (std::vector<int>{2, 5, 8, 11}));
    // The short last row band never runs beside band 0 or band 20.
    const auto& rowWaves = world.sim->WavesY();
    const int shortWave = rowWaves.waveOf[21];
    EXPECT_NE(shortWave, rowWaves.waveOf[0]);
    EXPECT_NE(shortWave, rowWaves.waveOf[20]);
}

// Without a clock the step's time is the steps taken over 60, so each step counts one, under
// column and row bands and with the one-job-at-a-time waves alike.
TEST(PixelWorldSimulatorTest, EachTickCountsOneStep) {
    for (const int angle : {0, 2}) {
        for (const bool mainThread : {false, true}) {
            SimWorld world(40, 20, InertAssets(), 4);
            world.sim->SetAngleIndex(angle);
            world.sim->SetMainThread(mainThread);
            world.Put(5, 5, PixelMaterialId::Sand);
            for (int i = 1; i <= 3; ++i) {
                world.sim->Tick();
                EXPECT_EQ(world.sim->FrameCount(), i) << angle << " " << mainThread;
            }
        }
    }
}

TEST(PixelWorldSimulatorTest, TickBeforeBuildDoesNothing) {
    PixelWorldSimulator sim;
    ScriptedRandom random;
    sim.SetRandom(&random);
    sim.Tick();
    sim.UpdateTexture();
    EXPECT_EQ(sim.FrameCount(), 0);
    EXPECT_TRUE(random.calls.empty());
}

// The engine source is drawn: the drift, the whole-grid seed, then one seed per band in
// the order of the odd bands and then the even bands, in either band layout: the 6-wide
// one while every cell stays near, the 16-wide one when an explosive is in the world.
TEST(PixelWorldSimulatorTest, SeedsAreDrawnInTheOrderOfTheAlternatingWaves) {
    auto assets = InertAssets();
    auto& gun = Asset(assets, PixelMaterialId::Gunpowder);
    gun.explosion = 4;
    gun.concreteBehaviourType = ConcreteBehaviourType::None;
    gun.customBehaviourArray.resize(3);
    gun.customBehaviourArray[0].cols[1].actions = {{CustomBehaviourType::Explode, {}, {}, 0.0001f}};
    for (const bool explosive : {false, true}) {
        SimWorld world(72, 20, assets);
        if (explosive) world.Put(30, 10, PixelMaterialId::Gunpowder);
        ScriptedRandom random;
        random.ranges = {3};
        for (int i = 0; i < 14; ++i) random.values.push_back(0.05f * static_cast<float>(i + 1));
        world.sim->SetRandom(&random);
        world.sim->Tick();
        ASSERT_GE(random.calls.size(), 7u);
        EXPECT_EQ(random.calls[0], "Range(0,4)");
        const auto& step = world.sim->LastStep();
        EXPECT_EQ(step.narrowBands, !explosive);
        EXPECT_EQ(step.xOffset, 3);
        auto seedOf = [&](float v) { return static_cast<uint32_t>(static_cast<double>(v) * 4294967296.0); };
        EXPECT_EQ(step.wholeGridSeed, seedOf(0.05f));
        const std::vector<int> order = explosive ? std::vector<int>{1, 3, 0, 2, 4}
                                                 : std::vector<int>{1, 3, 5, 7, 9, 11, 0, 2, 4, 6, 8, 10};
        ASSERT_EQ(step.jobs.size(), order.size());
        for (size_t k = 0; k < order.size(); ++k) {
            auto it = std::find_if(step.jobs.begin(), step.jobs.end(), [&](const auto& j) { return j.band == order[k]; });
            ASSERT_NE(it, step.jobs.end());
            EXPECT_EQ(it->seed, seedOf(0.05f * static_cast<float>(k + 2))) << "band " << order[k];
        }
    }
}

// Which behaviours may run in the narrow bands: movers and plain action tables; not an
// action table that explodes, a feeding reaction or a behaviour of its own that reaches out.
TEST(PixelWorldSimulatorTest, OnlyBehavioursThatStayNearRunInNarrowBands) {
    PixelMaterial m;
    m.streamPass = 1;
    m.concreteBehaviourType = ConcreteBehaviourType::Powder;
    EXPECT_TRUE(PixelWorldSimulator::StaysNear(m));
    PixelMaterial bolt = m;
    bolt.concreteBehaviourType = ConcreteBehaviourType::Lightning;
    EXPECT_FALSE(PixelWorldSimulator::StaysNear(bolt));
    PixelMaterial powered = m;
    powered.methodPoweredConcreteBehaviourType = ConcreteBehaviourType::Laser;
    EXPECT_FALSE(PixelWorldSimulator::StaysNear(powered));
    PixelMaterial bomb = m;
    bomb.concreteBehaviourType = ConcreteBehaviourType::None;
    bomb.methodMap.resize(9);
    bomb.methodMap[4].push_back(BehaviourAction{CustomBehaviourType::Explode, {}, {}, 0});
    EXPECT_FALSE(PixelWorldSimulator::StaysNear(bomb));
    bomb.methodMap[4][0].type = CustomBehaviourType::MovePrimary;
    EXPECT_TRUE(PixelWorldSimulator::StaysNear(bomb));
    PixelMaterial eater = m;
    eater.reactions.push_back(ReactionInfo{});
    EXPECT_TRUE(PixelWorldSimulator::StaysNear(eater));
    eater.reactions[0].func = 1;
    EXPECT_FALSE(PixelWorldSimulator::StaysNear(eater));
    // The whole-grid pass's own cells never run in a band.
    PixelMaterial weapon = bolt;
    weapon.streamPass = 0;
    EXPECT_TRUE(PixelWorldSimulator::StaysNear(weapon));
}

// The narrow layout: 6-wide bands in two waves, with twice the near reach between two bands
// of a wave both ways around the world; an odd count gets a third wave.
TEST(PixelWorldSimulatorTest, NarrowBandsRunInWavesAtTwiceTheNearReach) {
    SimWorld world(192, 342, InertAssets());
    const auto& sim = *world.sim;
    EXPECT_EQ(sim.NarrowColumnsX().size(), 32u);
    EXPECT_EQ(sim.NarrowColumnsY().size(), 57u);
    EXPECT_EQ(sim.NarrowWavesX().waves.size(), 2u);
    EXPECT_EQ(sim.NarrowWavesX().waves[0].size(), 16u);
    EXPECT_EQ(sim.NarrowWavesY().waves.size(), 3u);
    for (const auto* bands : {&sim.NarrowColumnsX(), &sim.NarrowColumnsY()}) {
        const BandWavePlan plan = BandWavePlan::Build(*bands, 2 * PixelWorldSimulator::NearReach);
        int total = 0;
        for (const auto& b : *bands) total += static_cast<int>(b.size());
        for (const auto& wave : plan.waves)
            for (size_t a = 0; a < wave.size(); ++a)
                for (size_t b = a + 1; b < wave.size(); ++b) {
                    const int between = BandsBetween(*bands, wave[a], wave[b]);
                    const int around = total - static_cast<int>((*bands)[static_cast<size_t>(wave[a])].size() +
                                                                (*bands)[static_cast<size_t>(wave[b])].size()) - between;
                    EXPECT_GE(between, 4);
                    EXPECT_GE(around, 4);
                }
    }
}

TEST(PixelWorldSimulatorTest, BandDriftAccumulatesAndWraps) {
    SimWorld world(192, 8, InertAssets());
    ScriptedRandom random;
    random.ranges = {3, 2, 3};
    world.sim->SetRandom(&random);
    for (int i = 0; i < 3; ++i) world.sim->Tick();
    EXPECT_EQ(world.sim->ColumnsX()[0].front(), 8);
    EXPECT_EQ(world.sim->ColumnsX()[11].back(), 7);  // 191 + 8 wrapped
    EXPECT_EQ(world.sim->ColumnsY()[0].front(), 0);  // row bands rest under upright gravity
}

// Each occupied cell takes exactly one turn per step, whichever way gravity points and
// whichever pass its material belongs to.
TEST(PixelWorldSimulatorTest, EveryCellIsSteppedOncePerTickUnderEveryAngle) {
    auto assets = InertAssets();
    for (int angle = 0; angle < 8; ++angle) {
        SimWorld world(72, 40, assets);
        world.sim->SetAngleIndex(angle);
        for (int y = 0; y < 40; y += 3)
            for (int x = (y / 3) % 2; x < 72; x += 2) world.Put(x, y, (x + y) % 5 == 0 ? PixelMaterialId::Bomb : PixelMaterialId::Sand);
        for (int t = 1; t <= 3; ++t) {
            world.sim->Tick();
            for (const Pixel& p : world.sim->PixelBuffer()) {
                if (p.hasValue == 0) continue;
                EXPECT_EQ(p.lifeTime, t) << "angle " << angle << " at " << p.x << "," << p.y;
                EXPECT_EQ(p.requireSimulation, 0);
            }
        }
    }
}

TEST(PixelWorldSimulatorTest, AngleOutsideZeroToSevenWrapsAndStillStepsEveryCell) {
    auto assets = InertAssets();
    for (const int angle : {-8, -2, -1, 8, 10, 15}) {
        SimWorld world(40, 24, assets);
        world.sim->SetAngleIndex(angle);
        EXPECT_EQ(world.sim->AngleIndex(), ((angle % 8) + 8) % 8);
        for (int x = 0; x < 40; x += 3) world.Put(x, 12, PixelMaterialId::Sand);
        world.sim->Tick();
        for (const Pixel& p : world.sim->PixelBuffer())
            if (p.hasValue != 0) EXPECT_EQ(p.lifeTime, 1) << "angle " << angle;
    }
    // A job given a raw angle walks as under its wrapped one.
    for (const int angle : {-6, 10}) {
        TestWorld w(8, 8, assets);
        w.Put(3, 4, PixelMaterialId::Sand);
        w.Step(7, 1, angle);
        int stepped = 0;
        for (const Pixel& p : w.cells) stepped += (p.hasValue != 0 && p.lifeTime == 1) ? 1 : 0;
        EXPECT_EQ(stepped, 1) << "angle " << angle;
    }
}

// The whole-grid job runs only when a cell of its pass is in the world; its seed is drawn
// either way, so the band seeds do not move.
TEST(PixelWorldSimulatorTest, WholeGridJobRunsOnlyWithWorkAndAlwaysDrawsItsSeed) {
    for (bool weapon : {false, true}) {
        SimWorld world(32, 32, InertAssets());
        ScriptedRandom random;
        random.values = {0.25f, 0.5f, 0.75f};
        world.sim->SetRandom(&random);
        world.Put(5, 5, weapon ? PixelMaterialId::Bomb : PixelMaterialId::Sand);
        world.sim->Tick();
        const auto& step = world.sim->LastStep();
        EXPECT_EQ(step.wholeGridRan, weapon);
        EXPECT_EQ(step.wholeGridSeed, 1073741824u);
        // 32 columns: six narrow bands, the first two seeds scripted, the rest 0.5.
        ASSERT_EQ(step.jobs.size(), 6u);
        uint64_t sum = 0;
        for (const auto& j : step.jobs) sum += j.seed;
        EXPECT_EQ(sum, 3221225472ull + 4 * 2147483648ull + 2147483648ull);
        EXPECT_EQ(world.At(5, 5).lifeTime, 1);
    }
}

TEST(PixelWorldSimulatorTest, SoundFlagsPlayInRecordAndFlagOrder) {
    SimWorld world(16, 16, InertAssets());
    RecordingSoundPlayer player;
    world.sim->SetSoundPlayer(&player);
    std::vector<SoundCheckContainer> records(3);
    records[0].hasExplosion = 1;
    records[0].hasDirtyBomb = 1;
    records[1].hasLightning = 2;  // raised means exactly 1
    records[2].hasExplosion = 1;
    records[2].hasRocket = 1;
    world.sim->CheckForSound(records);
    EXPECT_EQ(player.played, (std::vector<std::string>{"Explosion", "DirtyBomb", "Explosion", "Rocket"}));
}

// A band whose reach holds a lightning bolt runs with no job beside it; under sideways
// gravity rays do too, since they cross every row band.
TEST(PixelWorldSimulatorTest, BandsThatReachFurtherRunAlone) {
    auto assets = InertAssets();
    Asset(assets, PixelMaterialId::Lightning).concreteBehaviourType = ConcreteBehaviourType::Lightning;
    Asset(assets, PixelMaterialId::HeatRay).concreteBehaviourType = ConcreteBehaviourType::HeatRay;
    struct Case { int angle; PixelMaterialId id; bool alone; };
    for (const Case c : {Case{0, PixelMaterialId::Lightning, true}, Case{2, PixelMaterialId::Lightning, true},
                         Case{0, PixelMaterialId::HeatRay, false}, Case{6, PixelMaterialId::HeatRay, true}}) {
        SimWorld world(192, 64, assets, 2);
        world.sim->SetAngleIndex(c.angle);
        world.Put(100, 40, c.id);
        world.sim->Tick();
        const auto& jobs = world.sim->LastStep().jobs;
        const int alone = static_cast<int>(std::count_if(jobs.begin(), jobs.end(), [](const auto& j) { return j.ranAlone; }));
        if (!c.alone) {
            EXPECT_EQ(alone, 0) << c.angle;
            continue;
        }
        // The cell's own band, plus any band whose reach covers it.
        EXPECT_GE(alone, 1) << c.angle;
        EXPECT_LE(alone, 3) << c.angle;
        for (const auto& j : jobs) {
            if (!j.ranAlone) continue;
            const bool rows = c.angle == 2 || c.angle == 6;
            const auto& band = rows ? world.sim->ColumnsY()[static_cast<size_t>(j.band)]
                                    : world.sim->ColumnsX()[static_cast<size_t>(j.band)];
            const int pos = rows ? 40 : 100;
            const bool near = std::any_of(band.begin(), band.end(), [&](int v) { return std::abs(v - pos) <= 16; });
            EXPECT_TRUE(near) << "band " << j.band;
        }
    }
}

// Two bands whose explosions go off in the same step each raise their own record, and each
// record plays once.
TEST(PixelWorldSimulatorTest, TwoBandExplosionsPlayTwice) {
    auto assets = InertAssets();
    auto& gun = Asset(assets, PixelMaterialId::Gunpowder);
    gun.explosion = 8;
    gun.concreteBehaviourType = ConcreteBehaviourType::None;
    gun.customBehaviourArray.resize(3);
    gun.customBehaviourArray[1].cols[1].actions = {{CustomBehaviourType::Explode, {}, {}, 1.0f}};
    SimWorld world(192, 32, assets, 4);
    RecordingSoundPlayer player;
    world.sim->SetSoundPlayer(&player);
    world.Put(20, 10, PixelMaterialId::Gunpowder);
    world.Put(150, 10, PixelMaterialId::Gunpowder);
    world.sim->Tick();
    EXPECT_EQ(player.played, (std::vector<std::string>{"Explosion", "Explosion"}));
    EXPECT_EQ(world.Count(PixelMaterialId::Gunpowder), 0);
}

// Per-cell jobs run every index once, on any number of workers, for counts below, at and
// above the number of slices.
TEST(PixelWorldSimulatorTest, PerCellJobsRunEveryIndexOnce) {
    struct CountJob {
        std::atomic<int>* runs;
        void Execute(int i) const { runs[i].fetch_add(1); }
    };
    for (int threads : {0, 1, 3, 8}) {
        Engine::Jobs::JobSystem jobs(threads);
        for (int count : {0, 1, 5, 31, 32, 33, 1000}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            RunPerCell(jobs, count, CountJob{runs.data()});
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(runs[static_cast<size_t>(i)].load(), 1) << threads << " threads, " << count << " cells, index " << i;
        }
    }
}

TEST(PixelWorldSimulatorTest, SmallJobsResetAndCoolEveryCell) {
    SimWorld world(40, 7, InertAssets(), 2);
    for (int x = 0; x < 40; x += 3) world.Put(x, x % 7, PixelMaterialId::Iron);
    for (Pixel& p : world.sim->PixelBuffer()) p.temperature = 500;
    auto cells = world.sim->PixelBuffer();
    RunPerCell(*world.jobs, static_cast<int>(cells.size()), PixelWorldSimulatorJobUtil::SetPixelToNormalTempJob{cells.data()});
    RunPerCell(*world.jobs, static_cast<int>(cells.size()), PixelWorldSimulatorJobUtil::ResetPixelJob{cells.data()});
    for (const Pixel& p : cells) {
        EXPECT_EQ(p.temperature, 20.0f);
        EXPECT_EQ(p.requireSimulation, 1);
    }
    Pixel p = world.sim->GetPixel(3, 3);
    p.temperature = 100;
    world.sim->ChangePixel(p, Id(PixelMaterialId::Water), true, world.rnd);
    EXPECT_EQ(world.At(3, 3).materialId, Id(PixelMaterialId::Water));
    EXPECT_EQ(world.At(3, 3).temperature, 50.0f);  // the mean of 100 and the start temperature 0
}

// The pass before a step, cut into slices per worker, on an odd size: every cell is
// visited once (a flag holding the mark becomes 1, no other flag changes) and the notes of
// every occupied cell are gathered, the first and the last cell included.
TEST(PixelWorldSimulatorTest, ResetPassCoversEveryCellOnce) {
    using namespace PixelWorldSimulatorJobUtil;
    const std::vector<uint8_t> notes{0, 1, 2, 4};
    for (int threads : {0, 1, 3, 8}) {
        const int count = 37 * 23;
        std::vector<Pixel> cells(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            cells[static_cast<size_t>(i)].requireSimulation = static_cast<uint8_t>(i % 5 == 0 ? 7 : i % 3);
            cells[static_cast<size_t>(i)].hasValue = i == 0 || i == count - 1 ? 1 : 0;
            cells[static_cast<size_t>(i)].materialId = i == 0 ? 1 : 3;
        }
        Engine::Jobs::JobSystem jobs(threads);
        std::atomic<uint8_t> found{0};
        RunResetPass(jobs, count, ResetPixelJob{cells.data(), notes.data(), 4, &found, 7});
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(cells[static_cast<size_t>(i)].requireSimulation, i % 5 == 0 ? 1 : i % 3) << threads << " threads, cell " << i;
        EXPECT_EQ(found.load(), 1 | 4) << threads << " threads";
    }
}

// Band jobs go to the worker owning the slice of the grid that holds the band's middle:
// 32 narrow bands over 192 columns give each of 8 workers four neighbouring bands.
TEST(PixelWorldSimulatorTest, EachWorkerOwnsTheBandsOfItsSlice) {
    using PixelWorldSimulatorJobUtil::BandHome;
    const auto bands = PixelWorldUtil::DivideToColumnsByStep(192, PixelWorldSimulator::NarrowStep);
    ASSERT_EQ(bands.size(), 32u);
    for (size_t b = 0; b < bands.size(); ++b) EXPECT_EQ(BandHome(bands[b], 192, 8), static_cast<int>(b / 4)) << b;
    // A band that wraps around the edge belongs where its middle lies.
    EXPECT_EQ(BandHome(std::vector<int>{189, 190, 191, 0, 1, 2}, 192, 8), 0);
    EXPECT_EQ(BandHome(std::vector<int>{186, 187, 188, 189, 190, 191}, 192, 8), 7);
    EXPECT_EQ(BandHome(std::vector<int>{}, 192, 8), 0);
}

TEST(PixelWorldSimulatorTest, ClearAllEmptiesEveryCellAtItsPosition) {
    SimWorld world(20, 10, InertAssets());
    world.Put(3, 4, PixelMaterialId::Sand);
    world.sim->ClearAll();
    for (int i = 0; i < 200; ++i) {
        const Pixel& p = world.sim->PixelBuffer()[static_cast<size_t>(i)];
        EXPECT_EQ(p.hasValue, 0);
        EXPECT_EQ(p.x, i % 20);
        EXPECT_EQ(p.y, i / 20);
    }
}

TEST(PixelWorldSimulatorTest, LoadTextureDataCropsCentredAndSkipsFaintTexels) {
    SimWorld world(4, 4, InertAssets());
    RgbaImage image{6, 2, std::vector<Color32>(12, Color32{10, 20, 30, 255})};
    image.pixels[1] = {1, 2, 3, 49};  // texel (1, 0) -> cell (0, 1)
    image.pixels[2] = {1, 2, 3, 50};  // texel (2, 0) -> cell (1, 1)
    world.sim->LoadTextureData(image, world.rnd);
    EXPECT_EQ(world.At(0, 1).hasValue, 0);
    EXPECT_EQ(world.At(1, 1).materialId, Id(PixelMaterialId::Wood));
    EXPECT_EQ(world.At(1, 1).GetColor(), (Color32{1, 2, 3, 50}));
    EXPECT_EQ(world.At(3, 2).GetColor(), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(world.At(2, 0).hasValue, 0);
    EXPECT_EQ(world.At(2, 3).hasValue, 0);
}

TEST(PixelWorldSimulatorTest, GetPathStepsAlongTheLongerAxis) {
    using LineUtility::GetPath;
    EXPECT_EQ(GetPath({0, 0}, {3, 1}), (std::vector<int2>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(GetPath({2, 2}, {2, -1}), (std::vector<int2>{{2, 2}, {2, 1}, {2, 0}, {2, -1}}));
    EXPECT_EQ(GetPath({5, 5}, {5, 5}), (std::vector<int2>{{5, 5}}));
    EXPECT_TRUE(GetPath({0, 0}, {1000, 0}).empty());
    EXPECT_TRUE(GetPath({0, 0}, {0, -1000}).empty());
    EXPECT_EQ(GetPath({0, 0}, {999, 0}).size(), 1000u);
    // A start far outside every world neither overflows nor allocates billions of points.
    EXPECT_TRUE(GetPath({INT32_MIN, 0}, {5, 5}).empty());
    EXPECT_EQ(GetPath({-5000, 0}, {0, 0}).size(), 5001u);
}

TEST(PixelWorldSimulatorTest, SpoutLineCountsPathCellsNotStampedCells) {
    SimWorld world(30, 30, InertAssets());
    auto spouts = [&] {
        int n = 0;
        for (const Pixel& p : world.sim->PixelBuffer()) n += p.materialId == Id(PixelMaterialId::Spout) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(world.sim->CreatePixelLine({11, 10}, {11, 10}, Id(PixelMaterialId::Spout), 0, world.rnd, false), 1);
    EXPECT_EQ(spouts(), 49);
    // Path cells that an earlier stamp filled are skipped: x 11 and x 15 stamp, 12 to 14 are full.
    EXPECT_EQ(world.sim->CreatePixelLine({11, 20}, {15, 20}, Id(PixelMaterialId::Spout), 0, world.rnd, false), 2);
    EXPECT_EQ(spouts(), 49 + 11 * 7);
    EXPECT_EQ(world.At(11, 10).spoutElement, Id(PixelMaterialId::Sand));
    EXPECT_EQ(world.At(11, 10).requireSimulation, 1);
    // Grey 0.5 is 128; the inner block is 80 % of it, floored.
    EXPECT_EQ(world.At(8, 10).r, 128);
    EXPECT_EQ(world.At(11, 13).r, 128);
    EXPECT_EQ(world.At(12, 12).r, 102);
    EXPECT_EQ(world.At(11, 10).r, 102);
}

TEST(PixelWorldSimulatorTest, HumanLineMakesATwoCellFigure) {
    SimWorld world(8, 8, InertAssets());
    EXPECT_EQ(world.sim->CreatePixelLine({2, 3}, {2, 3}, Id(PixelMaterialId::Human), 0, world.rnd, false), 1);
    EXPECT_EQ(world.At(2, 3).materialId, Id(PixelMaterialId::Head));
    EXPECT_EQ(world.At(2, 2).materialId, Id(PixelMaterialId::Body));
    // At the bottom row the head goes above.
    world.sim->CreatePixelLine({5, 0}, {5, 0}, Id(PixelMaterialId::Human), 0, world.rnd, false);
    EXPECT_EQ(world.At(5, 0).materialId, Id(PixelMaterialId::Body));
    EXPECT_EQ(world.At(5, 1).materialId, Id(PixelMaterialId::Head));
}

TEST(PixelWorldSimulatorTest, LinesSkipOccupiedCellsUnlessReplacingAndStayInTheGrid) {
    SimWorld world(8, 8, InertAssets());
    world.Put(3, 0, PixelMaterialId::Iron);
    EXPECT_EQ(world.sim->CreatePixelLine({-2, 0}, {5, 0}, Id(PixelMaterialId::Sand), 0, world.rnd, false), 5);
    EXPECT_EQ(world.At(3, 0).materialId, Id(PixelMaterialId::Iron));
    EXPECT_EQ(world.sim->CreatePixelLine({0, 0}, {5, 0}, Id(PixelMaterialId::Sand), 0, world.rnd, true), 1);
    EXPECT_EQ(world.At(3, 0).materialId, Id(PixelMaterialId::Sand));
    world.sim->DeletePixelLine({-3, 0}, {20, 0}, 0, world.rnd);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(world.At(x, 0).hasValue, 0);
}

TEST(PixelWorldSimulatorTest, GetPixelOutsideIsTheBorderCell) {
    SimWorld world(8, 8, InertAssets());
    const Pixel p = world.sim->GetPixel(-1, 5);
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 5);
    EXPECT_EQ(p.isBorder, 1);
    EXPECT_EQ(p.hasValue, 1);
}

}  // namespace
}  // namespace Tessark::Simulator::Testing

namespace Tessark::Simulator::Testing {
namespace {

// A paused world is not coloured again frame after frame; whatever may change a cell (a step,
// each way of writing cells, another view or table) is coloured by the next pass, exactly as a
// pass forced afresh colours it.
TEST(PixelWorldSimulatorTest, AColourPassRunsOnlyAfterTheCellsMayHaveChanged) {
    auto assets = InertAssets();
    Asset(assets, PixelMaterialId::Sand).pixelState = PixelState::Powder;
    Asset(assets, PixelMaterialId::Sand).concreteBehaviourType = ConcreteBehaviourType::Powder;
    Asset(assets, PixelMaterialId::Sand).colors = {{0.9f, 0.8f, 0.3f, 1.0f}};
    struct Case {
        const char* name;
        std::function<void(SimWorld&)> change;
    };
    const Case cases[] = {
        {"a step", [](SimWorld& w) { w.sim->Tick(); }},
        {"a write through the buffer", [](SimWorld& w) { w.Put(2, 2, PixelMaterialId::Wood); }},
        {"a record written", [](SimWorld& w) { w.sim->UpdatePixel(w.factory.CreatePixel(1, 1, Id(PixelMaterialId::Wood), w.rnd)); }},
        {"a record changed", [](SimWorld& w) {
             Pixel p = w.sim->GetPixel(4, 4);
             w.sim->ChangePixel(p, Id(PixelMaterialId::Wood), false, w.rnd);
         }},
        {"a line drawn", [](SimWorld& w) { w.sim->CreatePixelLine({0, 0}, {5, 0}, Id(PixelMaterialId::Wood), 0, w.rnd, false); }},
        {"a line wiped", [](SimWorld& w) { w.sim->DeletePixelLine({0, 6}, {7, 6}, 0, w.rnd); }},
        {"the world cleared", [](SimWorld& w) { w.sim->ClearAll(); }},
        {"a picture loaded", [](SimWorld& w) {
             w.sim->LoadTextureData({2, 2, std::vector<Color32>(4, Color32{10, 20, 30, 255})}, w.rnd);
         }},
        {"the thermal view", [](SimWorld& w) { w.sim->SetThermalView(true); }},
    };
    for (const Case& c : cases) {
        SimWorld world(8, 8, assets);
        for (int x = 0; x < 8; ++x) world.Put(x, 6, PixelMaterialId::Sand);
        auto& sim = *world.sim;
        sim.UpdateTexture();
        const uint64_t coloured = sim.TextureVersion();
        const std::vector<Color32> before(sim.TextureData().begin(), sim.TextureData().end());
        sim.UpdateTexture();
        sim.UpdateTexture();
        EXPECT_EQ(sim.TextureVersion(), coloured) << c.name << ": a paused world was coloured again";
        c.change(world);
        sim.UpdateTexture();
        EXPECT_EQ(sim.TextureVersion(), coloured + 1) << c.name;
        const std::vector<Color32> after(sim.TextureData().begin(), sim.TextureData().end());
        EXPECT_NE(after, before) << c.name << " changed nothing to see";
        sim.SetUp(world.factory);  // forces a pass
        sim.UpdateTexture();
        EXPECT_EQ(sim.TextureVersion(), coloured + 2) << c.name;
        EXPECT_EQ(std::vector<Color32>(sim.TextureData().begin(), sim.TextureData().end()), after) << c.name;
    }
}

}  // namespace
}  // namespace Tessark::Simulator::Testing
