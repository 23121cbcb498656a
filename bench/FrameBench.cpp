// One whole frame of the game, headless at 540 x 960 on the software renderer: the bare
// sandbox, the home screen, the sandbox with its HUD and the sandbox with the palette open,
// each reached by taps. Besides the time per frame, each run reports the mean milliseconds
// per frame of every part (simulation, texture upload, UI update, draw) and of the UI
// alone (update and draw, no simulation), and the screen rows, bands of rows and small
// patches drawn again per frame. Arguments: worker threads (0 = one core), and 1 to
// pay for every frame what a window pays: the rows that changed drawn into the kept canvas,
// then the whole canvas copied to a stand-in for the window's back buffer, changed or not
// (0: offscreen, the changed rows drawn and nothing copied; an unchanged frame is free).
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/HeadlessScreens.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

using namespace Tessark;

void Frame(benchmark::State& state, App::GameScreen screen) {
    spdlog::set_level(spdlog::level::warn);
    App::PlayOptions o;
    o.seed = 1;
    o.threads = static_cast<int>(state.range(0));
    o.drawEveryFrame = state.range(1) != 0;
    // A folder of this process's own: two runs at once on one machine would share one name.
    o.dataDir = (std::filesystem::temp_directory_path() / ("tessark_bench_frame_" + std::to_string(::getpid()))).string();
    auto session = App::OpenGameScreen(screen, o);
    if (!session) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    Engine::FramePartTimes sum{};
    double rows = 0, bands = 0, patches = 0;
    size_t framesDrawn = (*session)->platform().framesDrawn();
    for (auto _ : state) {
        (*session)->Frame();
        for (int p = 0; p < Engine::framePartCount; ++p) sum[p] += (*session)->lastFrame()[p];
        // A frame that drew nothing leaves the stats of the last one that did.
        const size_t drawn = (*session)->platform().framesDrawn();
        if (drawn != framesDrawn) {
            framesDrawn = drawn;
            auto stats = (*session)->platform().lastFrameStats();
            rows += static_cast<double>(stats.rowsDrawn);
            bands += static_cast<double>(stats.bands);
            patches += static_cast<double>(stats.patches);
        }
    }
    double n = static_cast<double>(state.iterations());
    auto ms = [n](double seconds) { return benchmark::Counter(seconds * 1000 / n); };
    state.counters["sim_ms"] = ms(sum[static_cast<int>(Engine::FramePart::Simulation)]);
    state.counters["upload_ms"] = ms(sum[static_cast<int>(Engine::FramePart::TextureUpload)]);
    state.counters["update_ms"] = ms(sum[static_cast<int>(Engine::FramePart::UIUpdate)]);
    state.counters["draw_ms"] = ms(sum[static_cast<int>(Engine::FramePart::Draw)]);
    state.counters["ui_ms"] =
        ms(sum[static_cast<int>(Engine::FramePart::UIUpdate)] + sum[static_cast<int>(Engine::FramePart::Draw)]);
    state.counters["rows"] = benchmark::Counter(rows / n);
    state.counters["bands"] = benchmark::Counter(bands / n);
    state.counters["patches"] = benchmark::Counter(patches / n);
    session->reset();
    std::filesystem::remove_all(o.dataDir);
}

// Each run boots its own game, so the iteration count is fixed rather than searched for.
BENCHMARK_CAPTURE(Frame, BareSandbox, App::GameScreen::BareSandbox)->ArgsProduct({{0, 4}, {0, 1}})->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, HomeScreen, App::GameScreen::Home)->ArgsProduct({{0, 4}, {0, 1}})->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, SandboxHud, App::GameScreen::SandboxHud)->ArgsProduct({{0, 4}, {0, 1}})->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, Palette, App::GameScreen::Palette)->ArgsProduct({{0, 4}, {0, 1}})->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
