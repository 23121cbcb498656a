// Frames of the object-per-cell automaton on its default 180 x 320 grid, two thirds full
// of sand and water over a floor, with the passes on workers and on one thread.
#include <benchmark/benchmark.h>

#include "automaton/CellularAutomaton.h"
#include "automaton/CellularMatrix.h"
#include "automaton/Elements/Solids/Solid.h"
#include "engine/jobs/JobSystem.h"

namespace {

using Tessark::CellularMatrix;
using Tessark::Elements::ElementType;

void Frame(CellularMatrix& m, Tessark::Engine::Jobs::JobSystem* jobs) {
    m.BeginFrame();
    m.ResetChunks();
    m.ReshuffleXIndexes();
    m.ReshuffleThreadXIndexes(CellularMatrix::ParallelSafeGroupCount(m.Width(), 24));
    m.CalculateAndSetThreadedXIndexOffset();
    m.SeedGroupGenerators();
    Tessark::CellularAutomaton::StepGroups(m, jobs, jobs == nullptr);
}

void AutomatonFrame(benchmark::State& state) {
    bool parallel = state.range(0) != 0;
    Tessark::Engine::Jobs::JobSystem workers(parallel ? -1 : 0);
    for (auto _ : state) {
        state.PauseTiming();
        CellularMatrix m(180, 320, 1, 7);
        for (int x = 0; x < 180; ++x) m.SetElementAtIndex(x, 0, new Tessark::Elements::Solids::Solid(x, 0));
        for (int y = 1; y < 214; ++y)
            for (int x = 0; x < 180; ++x)
                m.SpawnElementByMatrix(x, y, (x / 6 + y / 6) % 2 ? ElementType::SAND : ElementType::WATER);
        state.ResumeTiming();
        for (int frame = 0; frame < 10; ++frame) Frame(m, parallel ? &workers : nullptr);
    }
    state.SetItemsProcessed(state.iterations() * 10 * 180 * 320);
}
BENCHMARK(AutomatonFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
