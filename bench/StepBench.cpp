// The step on the three comparison worlds (half sand; a quarter sand and a quarter water;
// 30 % wood, 15 % oil and 5 % fire), 192 x 342 over the shipped table, from fixed seeds:
// ns per grid cell per step over steps 0-300 (the world falling and burning) and 300-900
// (mostly settled), sequentially (0) and on 1, 4 and 8 worker threads. One iteration is a
// whole run from a freshly filled world; building it and the untimed lead-in are not timed.
#include <benchmark/benchmark.h>

#include "ComparisonWorlds.h"

namespace {

using namespace Tessark::Simulator;
using namespace Tessark::Simulator::Testing;

constexpr uint32_t kFillSeed = 0x5EED0001u;
constexpr uint64_t kSchedulerSeed = 77;

void RunSteps(benchmark::State& state, ComparisonMix mix, int from, int to) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<ComparisonWorld>(threads, kSchedulerSeed);
        world->Fill(mix, kFillSeed);
        world->Steps(from);
        state.ResumeTiming();
        world->Steps(to - from);
        benchmark::ClobberMemory();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    const double cellSteps = static_cast<double>(kComparisonWidth) * kComparisonHeight * (to - from);
    state.counters["ns_per_cell"] =
        benchmark::Counter(cellSteps * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

#define STEP_BENCH(Name, Mix)                                                                  \
    void BM_Step_##Name##_0_300(benchmark::State& s) { RunSteps(s, Mix, 0, 300); }             \
    void BM_Step_##Name##_300_900(benchmark::State& s) { RunSteps(s, Mix, 300, 900); }         \
    BENCHMARK(BM_Step_##Name##_0_300)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Iterations(1)->UseRealTime() \
        ->Unit(benchmark::kMillisecond);                                                       \
    BENCHMARK(BM_Step_##Name##_300_900)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Iterations(1)->UseRealTime() \
        ->Unit(benchmark::kMillisecond);

STEP_BENCH(Sand50, ComparisonMix::Sand)
STEP_BENCH(Sand25Water25, ComparisonMix::SandWater)
STEP_BENCH(Wood30Oil15Fire5, ComparisonMix::WoodOilFire)

}  // namespace
