// The cost of making a cell and of one whole-grid job over a full world of sand.
#include <benchmark/benchmark.h>

#include <vector>

#include "sim/MaterialLoader.h"
#include "sim/PixelWorldSimulationJob.h"

namespace {

using namespace Tessark::Simulator;

// The function-local static loads the table on the first call and hands out the same one
// afterwards. A failed load throws out of the initialiser, which leaves the static unset, so a
// later call would try again.
const PixelFactory& Table() {
    static const PixelFactory factory = [] {
        auto f = LoadPixelFactory(TESSARK_CONTENT_DIR, 192, 342);
        if (!f) throw std::runtime_error(f.error());
        return *f;
    }();
    return factory;
}

void BM_CreatePixel(benchmark::State& state) {
    const PixelFactory& f = Table();
    SimRandom rnd(12345);
    int id = 0;
    for (auto _ : state) {
        Pixel p = f.CreatePixel(10, 20, id, rnd);
        benchmark::DoNotOptimize(p);
        // The id steps through the whole range and wraps to 0, so the reported time is a mean over
        // the materials, not the cost of one.
        id = (id + 1) % PixelMaterialIdCount;
    }
}
BENCHMARK(BM_CreatePixel);

void BM_WholeGridJobFullOfSand(benchmark::State& state) {
    const int w = 192, h = 342;
    const PixelFactory& f = Table();
    std::vector<Pixel> cells(static_cast<size_t>(w * h));
    SimRandom rnd(1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) cells[static_cast<size_t>(x + y * w)] = f.CreatePixel(x, y, PixelMaterialId::Sand, rnd);
    std::vector<int> xs(w), ys(h);
    for (int i = 0; i < w; ++i) xs[static_cast<size_t>(i)] = i;
    for (int i = 0; i < h; ++i) ys[static_cast<size_t>(i)] = i;
    std::vector<SoundCheckContainer> sounds(1);
    uint32_t seed = 1;
    for (auto _ : state) {
        // The cells are not refilled between iterations, so each job starts from what the last one
        // left. Raising every flag again puts the full grid up for simulation each time, and this
        // pass is part of the measured time.
        for (auto& c : cells) c.requireSimulation = 1;
        PixelWorldSimulationJob job;
        job.RandomSeed = seed++;
        job.pixelFactory = f;
        job.YMin = 0;
        job.YMax = h;
        job.BufferWidth = w;
        job.BufferHeight = h;
        job.xIndexes = xs;
        job.yIndexes = ys;
        // The job works directly on this buffer through a raw pointer, so the vector must keep its
        // size while the job runs.
        job.Buffer = cells.data();
        job.SoundCheckContainerBuffer = sounds.data();
        job.StreamPass = 1;
        job.Execute();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_WholeGridJobFullOfSand)->Unit(benchmark::kMicrosecond);

}  // namespace
