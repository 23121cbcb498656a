// The cost of one simulation step over a 192 x 342 world in three scenes: sand piling, sand
// and water mixing, and a hot, burning, charged mix. Each scene is stepped by the whole-grid
// job (the weapons' pass) and by the band jobs (every band of 16 columns, one after another).
// The world is rebuilt every 64 steps so the scene does not settle; the rebuild is not timed.
#include <benchmark/benchmark.h>

#include <vector>

#include "sim/PixelFactory.h"
#include "sim/PixelWorldSimulationJob.h"

namespace {

using namespace Tessark::Simulator;
using M = PixelMaterialId;
using B = ConcreteBehaviourType;

constexpr int kWidth = 192;
constexpr int kHeight = 342;
constexpr int kBand = 16;
constexpr int kStepsPerScene = 64;

// A hand-made table: every id present as an inert solid, then the materials of the scenes.
const PixelFactory& Table() {
    static const PixelFactory factory = [] {
        std::vector<PixelMaterialSO> assets(PixelMaterialIdCount);
        // Each id gets a valid entry first, so a material named only as a result, such as Rock or
        // Charcoal, can still be looked up. Those without a block of their own below stay grey
        // inert solids.
        for (int i = 0; i < PixelMaterialIdCount; ++i) {
            auto& a = assets[static_cast<size_t>(i)];
            a.name = std::string(ToString(static_cast<M>(i)));
            a.pixelState = PixelState::Solid;
            a.concreteBehaviourType = B::Solid;
            a.density = 1000;
            a.colors = {{0.5f, 0.5f, 0.5f, 1.0f}};
        }
        // This returns a reference into the vector. The references held below, such as water and
        // magma, stay valid only because the vector is never resized after this point.
        auto at = [&](M id) -> PixelMaterialSO& { return assets[static_cast<size_t>(id)]; };
        auto mover = [&](M id, B behaviour, PixelState state, float density) -> PixelMaterialSO& {
            auto& a = at(id);
            a.concreteBehaviourType = behaviour;
            a.pixelState = state;
            a.density = density;
            return a;
        };
        mover(M::Sand, B::Powder, PixelState::Powder, 1600);
        auto& water = mover(M::Water, B::Liquid, PixelState::Liquid, 1000);
        water.canExtinguishFire = true;
        water.startTemperature = 20;
        // The thresholds of the water family leave gaps: water names Steam at 100 but steam names
        // Water at 95, and water names Ice at 0 while ice names Water at 5. Close the gaps and a
        // cell near a threshold could flip between two materials. Each start temperature (20, 110,
        // -10) lies on its own material's side of them.
        water.hotMaterials = {M::Steam};
        water.upperAggregateTemperature = 100;
        water.coldMaterials = {M::Ice};
        water.belowAggregateTemperature = 0;
        auto& steam = mover(M::Steam, B::Gas, PixelState::Gas, 1);
        steam.startTemperature = 110;
        steam.coldMaterials = {M::Water};
        steam.belowAggregateTemperature = 95;
        auto& ice = at(M::Ice);
        ice.startTemperature = -10;
        ice.hotMaterials = {M::Water};
        ice.upperAggregateTemperature = 5;
        auto& magma = mover(M::Magma, B::Molten, PixelState::Liquid, 2500);
        // The start lies 500 above the 700 at which Rock is named, so fresh magma has to lose heat
        // before it can set.
        magma.startTemperature = 1200;
        magma.fluidResistance = 16;
        magma.coldMaterials = {M::Rock};
        magma.belowAggregateTemperature = 700;
        auto& wood = at(M::Wood);
        wood.isFlammable = true;
        wood.flameSensitivity = 0.05f;
        wood.maxBurnTime = 150;
        wood.burnResults = {M::Charcoal, M::Ash};
        mover(M::Ash, B::Powder, PixelState::Powder, 800);
        auto& fire = mover(M::Fire, B::DGas, PixelState::Gas, 0.5f);
        fire.isNatureBurn = true;
        fire.isFlammable = true;
        fire.startTemperature = 400;
        auto& iron = at(M::Iron);
        iron.electricConductivity = 0.9f;
        iron.hotMaterials = {M::MoltenIron};
        iron.upperAggregateTemperature = 1500;
        return PixelFactory(assets, kWidth, kHeight);
    }();
    return factory;
}

enum class Scene { SandPiling, SandAndWater, HotMix };

// Every cell is overwritten and the generator starts from the same constant, so each rebuild of a
// scene gives the same cells. Without that, the stretches between rebuilds would time different
// worlds.
void Fill(std::vector<Pixel>& cells, Scene scene) {
    const PixelFactory& f = Table();
    SimRandom rnd(0x9E3779B9u);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            M id = M::Empty;
            // One draw per cell, made before the scene is looked at, decides its material.
            const float u = rnd.NextFloat();
            switch (scene) {
                case Scene::SandPiling:
                    // Half of 342 is 171, so sand lies in rows 172 to 341, about half of those
                    // cells, and the rows below start empty for it to fall into.
                    if (y > kHeight / 2 && u < 0.5f) id = M::Sand;
                    break;
                case Scene::SandAndWater:
                    // The denser sand (1600) starts above the water (1000), so the two have to
                    // trade places as the scene runs.
                    if (y > kHeight / 2) id = u < 0.6f ? M::Sand : M::Empty;
                    else id = u < 0.8f ? M::Water : M::Empty;
                    break;
                case Scene::HotMix: {
                    // This needs a draw below 1, or the index would run past the eight kinds. A
                    // draw of 0.3 gives 2.4, cut to 2, which is Magma; draws from 0.75 up give 6
                    // or 7, so a quarter of the grid is empty.
                    const int kind = static_cast<int>(u * 8.0f);
                    constexpr M kinds[8] = {M::Wood, M::Iron, M::Magma, M::Water, M::Sand, M::Ice, M::Empty, M::Empty};
                    id = kinds[kind];
                    break;
                }
            }
            Pixel& c = cells[static_cast<size_t>(x + y * kWidth)];
            c = id == M::Empty ? PixelFactory::CreateEmpty(x, y) : f.CreatePixel(x, y, id, rnd);
            // The second draw is made only for wood cells. Wood is one kind in eight, so about
            // 0.125 * 0.2 = 2.5 % of the grid starts out burning; the next line charges iron in
            // the same proportion.
            if (scene == Scene::HotMix && id == M::Wood && rnd.NextFloat() < 0.2f) c.isBurning = 1;
            if (scene == Scene::HotMix && id == M::Iron && rnd.NextFloat() < 0.2f) c.electricCharge = 1.0f;
        }
    }
}

// The job keeps views and pointers into the caller's vectors, so these must outlive the call to
// Execute. The xs span decides which columns the job visits, while the buffer sizes always
// describe the whole grid, so a band can still address cells outside its own columns.
PixelWorldSimulationJob MakeJob(std::vector<Pixel>& cells, std::span<const int> xs, std::span<const int> ys,
                                std::vector<SoundCheckContainer>& sounds, int jobIndex, int streamPass, uint32_t seed) {
    PixelWorldSimulationJob job;
    job.RandomSeed = seed;
    job.pixelFactory = Table();
    job.YMin = 0;
    job.YMax = kHeight;
    job.BufferWidth = kWidth;
    job.BufferHeight = kHeight;
    job.xIndexes = xs;
    job.yIndexes = ys;
    job.Buffer = cells.data();
    job.SoundCheckContainerBuffer = sounds.data();
    job.JobIndex = jobIndex;
    job.StreamPass = streamPass;
    return job;
}

void RunScene(benchmark::State& state, Scene scene, bool bands) {
    std::vector<Pixel> cells(static_cast<size_t>(kWidth * kHeight));
    std::vector<int> xs(kWidth), ys(kHeight);
    for (int i = 0; i < kWidth; ++i) xs[static_cast<size_t>(i)] = i;
    for (int i = 0; i < kHeight; ++i) ys[static_cast<size_t>(i)] = i;
    const int bandCount = kWidth / kBand;
    // There is one container per band, 192 / 16 = 12, to match the job indexes 0 to 11 handed out
    // below. The whole-grid job uses index 0 alone.
    std::vector<SoundCheckContainer> sounds(static_cast<size_t>(bandCount));
    uint32_t seed = 1;
    int step = 0;
    Fill(cells, scene);
    for (auto _ : state) {
        // The counter is compared before it is raised. Iterations 1 to 64 see 0 to 63, and the
        // 65th sees 64 and refills. The counter then restarts at 1, not 0, because this same
        // iteration goes on to run the first step of the new scene.
        if (step++ == kStepsPerScene) {
            state.PauseTiming();
            Fill(cells, scene);
            step = 1;
            state.ResumeTiming();
        }
        // The flags are raised once per step, before any band runs, so both ways of stepping start
        // from a fully active grid. The cost of this pass is inside the timing of both.
        for (auto& c : cells) c.requireSimulation = 1;
        if (bands) {
            for (int b = 0; b < bandCount; ++b) {
                // Band 3, for example, covers columns 48 to 63. The width must be a multiple of
                // kBand, or the columns left over on the right would never be stepped.
                std::span<const int> band(xs.data() + b * kBand, kBand);
                // Each band takes a seed of its own, so one step uses twelve seeds here and a
                // single one in the whole-grid branch. The two therefore do not follow the same
                // random course.
                MakeJob(cells, band, ys, sounds, b, 1, seed++).Execute();
            }
        } else {
            MakeJob(cells, xs, ys, sounds, 0, 0, seed++).Execute();
        }
        benchmark::ClobberMemory();
    }
    // items/s is cells per second: ns per cell per step = 1e9 / items_per_second.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    // The counter holds cells per step times 1e-9, is multiplied by the iterations, divided by the
    // time and then inverted, which leaves nanoseconds per cell. A step of 1 ms over 65664 cells
    // shows as about 15.2.
    state.counters["ns_per_cell"] = benchmark::Counter(static_cast<double>(kWidth * kHeight) * 1e-9,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_SandPiling_WholeGrid(benchmark::State& s) { RunScene(s, Scene::SandPiling, false); }
void BM_SandPiling_Bands(benchmark::State& s) { RunScene(s, Scene::SandPiling, true); }
void BM_SandAndWater_WholeGrid(benchmark::State& s) { RunScene(s, Scene::SandAndWater, false); }
void BM_SandAndWater_Bands(benchmark::State& s) { RunScene(s, Scene::SandAndWater, true); }
void BM_HotBurningCharged_WholeGrid(benchmark::State& s) { RunScene(s, Scene::HotMix, false); }
void BM_HotBurningCharged_Bands(benchmark::State& s) { RunScene(s, Scene::HotMix, true); }

BENCHMARK(BM_SandPiling_WholeGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandPiling_Bands)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandAndWater_WholeGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandAndWater_Bands)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HotBurningCharged_WholeGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HotBurningCharged_Bands)->Unit(benchmark::kMicrosecond);

}  // namespace
