// Cells of a fuzzed chunk file, loaded as the slot loader loads them into a small world of
// the shipped materials, then stepped: whatever a save holds, the world must go on.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/jobs/JobSystem.h"
#include "sim/MaterialLoader.h"
#include "sim/PixelWorldSimulator.h"
#include "world/Saves/WorldChunkFile.h"

using namespace Tessark;

namespace {
constexpr int Width = 32, Height = 16;
Simulator::PixelFactory& Factory() {
    static auto factory = [] {
        auto f = Simulator::LoadPixelFactory(TESSARK_CONTENT_DIR, Width, Height);
        if (!f) __builtin_trap();
        return std::make_unique<Simulator::PixelFactory>(*f);
    }();
    return *factory;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto cells = WorldSaves::ParseChunk({reinterpret_cast<const char*>(data), size});
    if (!cells || cells->empty()) return 0;
    static Engine::Jobs::JobSystem sequential{0};
    Simulator::PixelWorldSimulator sim{&sequential};
    sim.SetUp(Factory());
    sim.BuildSimulation(Width, Height);
    auto buffer = sim.PixelBuffer();
    const int materials = Factory().TotalElement();
    for (size_t i = 0; i < cells->size() && i < buffer.size(); ++i) {
        Simulator::Pixel p = (*cells)[i];
        // The loader's own checks: the cell's place and a known material.
        p.x = static_cast<int>(i % Width);
        p.y = static_cast<int>(i / Width);
        if (p.materialId < 0 || p.materialId >= materials) continue;
        WorldSaves::ClampToSimulation(p, materials);
        buffer[i] = p;
    }
    for (int step = 0; step < 4; ++step) sim.Tick();
    return 0;
}
