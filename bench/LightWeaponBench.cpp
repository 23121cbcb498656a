// Whole steps of the main world with far-reaching behaviours in it: a full top row of rays
// striking down every column, and ten weapons going off over a sand floor. Reported per
// cell and step, with upright gravity (column bands) and sideways gravity (row bands).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "sim/MaterialLoader.h"
#include "sim/PixelWorldSimulator.h"

namespace {

using namespace Tessark::Simulator;
using M = PixelMaterialId;

constexpr int kWidth = 192;
constexpr int kHeight = 342;

const PixelFactory& ContentTable() {
    static const PixelFactory factory = [] {
        auto f = LoadPixelFactory(TESSARK_CONTENT_DIR, kWidth, kHeight);
        if (!f) throw std::runtime_error(f.error());
        return *f;
    }();
    return factory;
}

Tessark::Engine::Jobs::JobSystem& Workers() {
    static Tessark::Engine::Jobs::JobSystem jobs(-1);
    return jobs;
}

struct World {
    PixelWorldSimulator sim{&Workers()};
    SeededSimulationRandom random{11};
    SimRandom rnd{5};

    explicit World(int angle) {
        sim.SetUp(ContentTable());
        sim.BuildSimulation(kWidth, kHeight);
        sim.SetRandom(&random);
        sim.SetAngleIndex(angle);
    }
    void Put(int x, int y, M id) {
        Pixel p = ContentTable().CreatePixel(x, y, id, rnd);
        p.requireSimulation = 1;
        sim.PixelBuffer()[static_cast<size_t>(x + y * kWidth)] = p;
    }
    void Floor(int rows, M id) {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < kWidth; ++x) Put(x, y, id);
    }
};

void PerCellAndStep(benchmark::State& state, int stepsPerIteration) {
    state.counters["per_cell_step"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight * stepsPerIteration,
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}

// Every step a new row of heat, freeze, destruction and god rays on the top row, over
// water and rock.
void BM_FullRowOfRays(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    world.Floor(20, M::Rock);
    for (int y = 20; y < 60; ++y)
        for (int x = 0; x < kWidth; ++x) world.Put(x, y, M::Water);
    constexpr std::array<M, 4> rays{M::HeatRay, M::FreezeRay, M::DestructionRay, M::GodRay};
    for (auto _ : state) {
        for (int x = 0; x < kWidth; ++x) world.Put(x, kHeight - 1, rays[static_cast<size_t>(x % 4)]);
        world.sim.Tick();
    }
    PerCellAndStep(state, 1);
}
BENCHMARK(BM_FullRowOfRays)->Arg(0)->Arg(2)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Lightning, tornado, earthquake, tsunami, blaster, a lit firework, EMP bomb, rocket,
// antibomb and a second bolt dropped over a sand floor, then 30 steps of them going off.
void BM_TenWeaponsGoingOff(benchmark::State& state) {
    constexpr int kSteps = 30;
    World world(static_cast<int>(state.range(0)));
    world.Floor(30, M::Sand);
    constexpr std::array<M, 10> weapons{M::Lightning, M::Tornado, M::Earthquake, M::Tsunami, M::Blaster,
                                        M::Firework,  M::EmpBomb, M::Rocket,     M::Antibomb, M::Lightning};
    for (size_t i = 0; i < weapons.size(); ++i) {
        const int x = 10 + static_cast<int>(i) * 18;
        world.Put(x, 40 + static_cast<int>(i % 3) * 10, weapons[i]);
    }
    // The firework is lit so that it bursts within the run.
    Pixel& firework = world.sim.PixelBuffer()[static_cast<size_t>(10 + 5 * 18 + (40 + 2 * 10) * kWidth)];
    firework.temperature = 1500;
    const std::vector<Pixel> start(world.sim.PixelBuffer().begin(), world.sim.PixelBuffer().end());
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(start.begin(), start.end(), world.sim.PixelBuffer().begin());
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) world.sim.Tick();
    }
    PerCellAndStep(state, kSteps);
}
BENCHMARK(BM_TenWeaponsGoingOff)->Arg(0)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
