// The step scheduler: Tick over a 192 x 342 world (empty, a sand pile, sand and water, a hot
// burning charged mix) sequentially and on 1, 2, 4 and 8 worker threads; the colour and
// thermal passes; the level writer. Argument: worker threads (0 = sequential).
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "engine/jobs/JobSystem.h"
#include "sim/LevelData.h"
#include "sim/MaterialLoader.h"
#include "sim/PixelWorldSimulator.h"

namespace {

using namespace Tessark::Simulator;
using M = PixelMaterialId;
constexpr int kWidth = 192, kHeight = 342;

const PixelFactory& Table() {
    static const PixelFactory factory = [] {
        auto f = LoadPixelFactory(TESSARK_CONTENT_DIR, kWidth, kHeight);
        if (!f) throw std::runtime_error(f.error());
        return *f;
    }();
    return factory;
}

enum class Scene { Empty, SandPile, SandAndWater, HotMix };

// The scene is described as material ids and temperatures only; Reset turns it into cells. The
// constant seed makes each scene the same for every thread count, so the runs can be compared.
Tessark::Data::LevelData MakeLevel(Scene scene) {
    Tessark::Data::LevelData level;
    level.elementIdArray.assign(kWidth * kHeight, 0);
    level.elementTemperatureArray.assign(kWidth * kHeight, 20);
    SimRandom rnd(0x9E3779B9u);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float u = rnd.NextFloat();
            M id = M::Empty;
            int t = 20;
            switch (scene) {
                case Scene::Empty: break;
                case Scene::SandPile:
                    // The pile narrows upwards from row 115. Up to row 148 the bound is at least
                    // 97 and takes in all 192 columns. At row 300 it is 21, which leaves columns
                    // 76 to 116, and at row 341 it is 0, so the row stays empty. Seven cells in
                    // ten inside the outline are sand.
                    if (y > kHeight / 3 && std::abs(x - kWidth / 2) < (kHeight - y) / 2 && u < 0.7f) id = M::Sand;
                    break;
                case Scene::SandAndWater:
                    if (y > kHeight / 2) id = u < 0.6f ? M::Sand : M::Empty;
                    else id = u < 0.8f ? M::Water : M::Empty;
                    break;
                case Scene::HotMix: {
                    constexpr M kinds[8] = {M::Wood, M::Iron, M::Magma, M::Water, M::Sand, M::Ice, M::Empty, M::Empty};
                    // The index stays within the eight kinds only while the draw is below 1. The
                    // two Empty entries leave about a quarter of the grid open.
                    id = kinds[static_cast<int>(u * 8.0f)];
                    // Iron and magma are given their own heat; the other kinds, ice included, keep
                    // the 20 set above.
                    if (id == M::Iron) t = 900;
                    if (id == M::Magma) t = 1200;
                    break;
                }
            }
            level.elementIdArray[static_cast<size_t>(x + y * kWidth)] = static_cast<int>(id);
            level.elementTemperatureArray[static_cast<size_t>(x + y * kWidth)] = t;
        }
    }
    return level;
}

// The order of the members matters. The simulator is built from the job system's pointer and is
// handed the address of the random source, so both are declared before it: they exist when it is
// built and are destroyed after it.
struct BenchWorld {
    std::unique_ptr<Tessark::Engine::Jobs::JobSystem> jobs;
    SeededSimulationRandom random{7};
    PixelWorldSimulator sim;
    Tessark::Data::LevelData level;
    Scene scene;

    BenchWorld(Scene s, int threads)
        : jobs(std::make_unique<Tessark::Engine::Jobs::JobSystem>(threads)), sim(jobs.get()), level(MakeLevel(s)), scene(s) {
        sim.SetRandom(&random);
        sim.SetUp(Table());
        // The buffer has to be built to size before Reset, which writes a full grid of cells into
        // it.
        sim.BuildSimulation(kWidth, kHeight);
        Reset();
    }
    // The stored level is written again with the same seed, so every restart begins from the same
    // cells. Burning and charge are not part of what MakeLevel fills in, so they are added
    // afterwards, picked by the material ids that the write has just put in place.
    void Reset() {
        Tessark::Data::WriteLevelData(level, sim.PixelBuffer(), kWidth, kHeight, Table(), 12345u, *jobs);
        if (scene != Scene::HotMix) return;
        SimRandom rnd(5);
        for (Pixel& p : sim.PixelBuffer()) {
            if (p.materialId == static_cast<int>(M::Wood) && rnd.NextFloat() < 0.2f) p.isBurning = 1;
            if (p.materialId == static_cast<int>(M::Iron) && rnd.NextFloat() < 0.2f) p.electricCharge = 1.0f;
        }
    }
};

void RunTick(benchmark::State& state, Scene scene) {
    BenchWorld world(scene, static_cast<int>(state.range(0)));
    int ticks = 0;
    for (auto _ : state) {
        // Start again every 120 steps so that the world does not settle into an idle one.
        if (++ticks % 120 == 0) {
            state.PauseTiming();
            world.Reset();
            state.ResumeTiming();
        }
        world.sim.Tick();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_Tick_Empty(benchmark::State& s) { RunTick(s, Scene::Empty); }
void BM_Tick_SandPile(benchmark::State& s) { RunTick(s, Scene::SandPile); }
void BM_Tick_SandAndWater(benchmark::State& s) { RunTick(s, Scene::SandAndWater); }
void BM_Tick_HotBurningCharged(benchmark::State& s) { RunTick(s, Scene::HotMix); }

// The macro is a chain of calls that continues the BENCHMARK line before it, hence the leading
// arrow. Wall time is used because the work may run on worker threads, whose CPU time the main
// thread's clock would miss.
#define THREADS ->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime()
BENCHMARK(BM_Tick_Empty) THREADS;
BENCHMARK(BM_Tick_SandPile) THREADS;
BENCHMARK(BM_Tick_SandAndWater) THREADS;
BENCHMARK(BM_Tick_HotBurningCharged) THREADS;

// The world is never stepped here, so each pass works on the same freshly written mix, and the two
// views are timed over equal cells.
void RunTexture(benchmark::State& state, bool thermal) {
    BenchWorld world(Scene::HotMix, static_cast<int>(state.range(0)));
    world.sim.SetThermalView(thermal);
    for (auto _ : state) {
        world.sim.UpdateTexture();
        benchmark::DoNotOptimize(world.sim.TextureData().data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
void BM_UpdateTexture_Colour(benchmark::State& s) { RunTexture(s, false); }
void BM_UpdateTexture_Thermal(benchmark::State& s) { RunTexture(s, true); }
BENCHMARK(BM_UpdateTexture_Colour)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_UpdateTexture_Thermal)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One frame of the mixed world on one core: the step and the colour pass.
void BM_Frame_HotBurningCharged_OneCore(benchmark::State& state) {
    BenchWorld world(Scene::HotMix, 0);
    int ticks = 0;
    for (auto _ : state) {
        // The count is raised before the test, so the first restart comes on iteration 120, after
        // 119 steps, and then after every 120. It is left out of the timing.
        if (++ticks % 120 == 0) {
            state.PauseTiming();
            world.Reset();
            state.ResumeTiming();
        }
        world.sim.Tick();
        world.sim.UpdateTexture();
    }
}
// With no worker threads the default CPU time covers the work, so wall time is not asked for.
BENCHMARK(BM_Frame_HotBurningCharged_OneCore)->Unit(benchmark::kMicrosecond);

void BM_LevelWriter(benchmark::State& state) {
    BenchWorld world(Scene::SandAndWater, static_cast<int>(state.range(0)));
    uint32_t seed = 1;
    // The constructor has already written this level once, so the loop times rewriting a filled
    // buffer. The seed changes with each write.
    for (auto _ : state) Tessark::Data::WriteLevelData(world.level, world.sim.PixelBuffer(), kWidth, kHeight, Table(), seed++, *world.jobs);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_LevelWriter)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
