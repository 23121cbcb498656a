// The home screen's intro world on its own: the shipped "IntroLevel" in a 192 x 300 world
// (about the home screen's rows at 540 x 960) over the shipped table, stepped after its
// first 60 steps (the authored flash of the sky has cleared by then), alone and with the
// colour pass. Argument: worker threads (0 = one core).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/jobs/JobSystem.h"
#include "sim/FakePixelWorld.h"
#include "sim/LevelData.h"
#include "sim/MaterialLoader.h"

namespace {

using namespace Tessark::Simulator;
constexpr int kWidth = 192, kHeight = 300;

struct IntroBenchWorld {
    std::unique_ptr<Tessark::Engine::Jobs::JobSystem> jobs;
    SeededSimulationRandom random{7};
    FakePixelWorld world;

    explicit IntroBenchWorld(int threads)
        : jobs(std::make_unique<Tessark::Engine::Jobs::JobSystem>(threads)), world(jobs.get()) {
        auto factory = LoadPixelFactory(TESSARK_CONTENT_DIR, kWidth, 342);
        if (!factory) throw std::runtime_error(factory.error());
        std::ifstream in(std::string(TESSARK_CONTENT_DIR) + "/IntroLevel.json");
        std::stringstream text;
        text << in.rdbuf();
        auto level = Tessark::Data::ParseLevelData(text.str());
        if (!level) throw std::runtime_error(level.error());
        world.SetRandom(&random);
        world.Initialize(*factory, SimulationTables::Default(), kWidth, kHeight);
        world.CreateLevel(*level, 12345u);
        for (int i = 0; i < 60; ++i) world.Tick();
    }
};

void BM_IntroWorld_Step(benchmark::State& state) {
    IntroBenchWorld w(static_cast<int>(state.range(0)));
    for (auto _ : state) w.world.Tick();
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_IntroWorld_StepAndColour(benchmark::State& state) {
    IntroBenchWorld w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w.world.Tick();
        w.world.UpdateTexture();
        benchmark::DoNotOptimize(w.world.TextureData().data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

BENCHMARK(BM_IntroWorld_Step)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_IntroWorld_StepAndColour)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
