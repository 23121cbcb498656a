// The world component's own per-frame cost: one frame of a radius-6 sand drag plus the step
// and the texture upload, and writing a whole 192 x 342 level.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/util/Random.h"
#include "sim/MaterialLoader.h"
#include "world/PixelWorld.h"

namespace {

using namespace Tessark;

const std::vector<Simulator::PixelMaterialSO>& Assets() {
    static const std::vector<Simulator::PixelMaterialSO> assets = [] {
        auto a = Simulator::LoadMaterialAssets(TESSARK_CONTENT_DIR);
        if (!a) throw std::runtime_error(a.error());
        return *a;
    }();
    return assets;
}

// The loop owns the scene, its objects and so the component; world is only a borrowed pointer to
// it and is good for as long as the scene stays loaded.
struct BenchWorld {
    Engine::FrameLoop loop;
    FixedWorldHud hud;
    PixelWorld* world = nullptr;

    BenchWorld() {
        // Input, screen size and random state are global, so they are set anew here to keep one
        // benchmark from inheriting them from another.
        Engine::Input::Reset();
        Engine::Screen::Set(540, 960);
        Engine::Random::InitState(1);
        loop.scenes().Register("World", [](Engine::Scene& s) {
            s.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        });
        Engine::Scene* scene = loop.scenes().LoadScene("World");
        Engine::GameObject& o = scene->CreateGameObject("PixelWorld");
        // The object is kept inactive while the component gets its materials and HUD, and is
        // switched on only once both are in place.
        o.SetActive(false);
        world = &o.AddComponent<PixelWorld>();
        world->_pixelMaterialSOList = Assets();
        hud.brushSize = 6;
        world->Construct({.hud = &hud});
        o.SetActive(true);
        // One frame runs here so that first-frame work stays out of the timings.
        Frame();
    }
    void Frame() {
        loop.Step(1.f / 60);
        // This comes after the step, so input set before a call to Frame is still there for that
        // step to read.
        Engine::Input::BeginFrame();
    }
};

void BM_WorldFrameWithRadius6Drag(benchmark::State& state) {
    BenchWorld w;
    const float y = 700;
    Engine::Input::PointerDown({100, y});
    int frame = 0;
    for (auto _ : state) {
        // Sweep back and forth so every frame draws a fresh stretch of the stroke.
        const float x = 60 + static_cast<float>((frame * 7) % 420);
        // With y fixed, x climbs by 7 a frame from 60 to 473, then starts again at 60 after 60
        // frames. The pointer is never lifted.
        Engine::Input::SetPointerPosition({x, y});
        w.Frame();
        // Clearing after every four sweeps keeps the sand from filling the world.
        if (++frame % 240 == 0) {
            state.PauseTiming();
            w.world->ClearAll();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_WorldFrameWithRadius6Drag)->Unit(benchmark::kMicrosecond);

void BM_CreateLevel192x342(benchmark::State& state) {
    BenchWorld w;
    Data::LevelData level;
    const int cells = PixelWorld::width * PixelWorld::height;
    const int ids[] = {0, 0, static_cast<int>(Simulator::PixelMaterialId::Sand),
                       static_cast<int>(Simulator::PixelMaterialId::Water),
                       static_cast<int>(Simulator::PixelMaterialId::Rock)};
    for (int i = 0; i < cells; ++i) {
        // In rows of 192 cells the index comes down to 2x % 5, since 192 * 7 + 1 is a multiple of
        // 5. Each column thus holds one material, repeating as id 0, Sand, Rock, id 0, Water.
        level.elementIdArray.push_back(ids[(i * 7 + i / 192) % 5]);
        level.elementTemperatureArray.push_back(20 + i % 50);
    }
    for (auto _ : state) {
        w.world->CreateLevel(level);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_CreateLevel192x342)->Unit(benchmark::kMicrosecond);

}  // namespace
