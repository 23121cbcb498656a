#pragma once
// The worlds the step is measured and pinned on: the three comparison mixes (half sand;
// sand and water; wood, oil and fire) scattered over a 192 x 342 grid from a fixed seed,
// and the shipped puzzle levels, all over the shipped material table. The benchmarks and
// the golden step test build them the same way, so a figure and a hash mean the same world.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "sim/LevelData.h"
#include "sim/MaterialLoader.h"
#include "sim/PixelWorldSimulator.h"

namespace Tessark::Simulator::Testing {

constexpr int kComparisonWidth = 192;
constexpr int kComparisonHeight = 342;

enum class ComparisonMix { Sand, SandWater, WoodOilFire };

inline const char* MixName(ComparisonMix mix) {
    switch (mix) {
        case ComparisonMix::Sand: return "Sand50";
        case ComparisonMix::SandWater: return "Sand25Water25";
        case ComparisonMix::WoodOilFire: return "Wood30Oil15Fire5";
    }
    return "?";
}

// The shipped table at the comparison size, loaded once.
inline const PixelFactory& ShippedTable() {
    static const PixelFactory factory = [] {
        auto f = LoadPixelFactory(TESSARK_CONTENT_DIR, kComparisonWidth, kComparisonHeight);
        if (!f) throw std::runtime_error(f.error());
        return *f;
    }();
    return factory;
}

// Every cell independently: the mix's materials with their shares, the rest empty; the
// cells are made in grid order from one generator, so the world depends only on the seed.
inline void FillMix(std::span<Pixel> cells, ComparisonMix mix, uint32_t seed) {
    const PixelFactory& f = ShippedTable();
    SimRandom rnd(seed);
    using M = PixelMaterialId;
    for (int y = 0; y < kComparisonHeight; ++y) {
        for (int x = 0; x < kComparisonWidth; ++x) {
            const float u = rnd.NextFloat();
            M id = M::Empty;
            switch (mix) {
                case ComparisonMix::Sand: id = u < 0.5f ? M::Sand : M::Empty; break;
                case ComparisonMix::SandWater: id = u < 0.25f ? M::Sand : (u < 0.5f ? M::Water : M::Empty); break;
                case ComparisonMix::WoodOilFire:
                    id = u < 0.3f ? M::Wood : (u < 0.45f ? M::Oil : (u < 0.5f ? M::Fire : M::Empty));
                    break;
            }
            cells[static_cast<size_t>(x + y * kComparisonWidth)] =
                id == M::Empty ? PixelFactory::CreateEmpty(x, y) : f.CreatePixel(x, y, id, rnd);
        }
    }
}

// A simulator over the shipped table on its own job system (0 threads: sequential).
struct ComparisonWorld {
    std::unique_ptr<Engine::Jobs::JobSystem> jobs;
    SeededSimulationRandom random;
    PixelWorldSimulator sim;

    ComparisonWorld(int threads, uint64_t schedulerSeed, int angle = 0)
        : jobs(std::make_unique<Engine::Jobs::JobSystem>(threads)), random(schedulerSeed), sim(jobs.get()) {
        sim.SetRandom(&random);
        sim.SetUp(ShippedTable());
        sim.BuildSimulation(kComparisonWidth, kComparisonHeight);
        sim.SetAngleIndex(angle);
    }
    void Fill(ComparisonMix mix, uint32_t seed) { FillMix(sim.PixelBuffer(), mix, seed); }
    // Shipped level n; false (and an empty world) when it does not load.
    bool LoadLevel(int n, uint32_t seed) {
        auto level = Data::LoadLevelData(TESSARK_CONTENT_DIR, Data::LevelResourceName(n));
        if (!level) return false;
        Data::WriteLevelData(*level, sim.PixelBuffer(), kComparisonWidth, kComparisonHeight, ShippedTable(), seed, *jobs);
        return true;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) sim.Tick();
    }
};

// FNV-1a over every field of every cell in grid order (padding bytes left out).
inline uint64_t WorldHash(std::span<const Pixel> cells) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](const auto& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof(v); ++i) {
            h ^= p[i];
            h *= 0x100000001b3ull;
        }
    };
    for (const Pixel& c : cells) {
        mix(c.x); mix(c.y); mix(c.lifeTime); mix(c.growStep); mix(c.spoutElement); mix(c.temperature);
        mix(c.electricCharge); mix(c.electricChargeCooldown); mix(c.burnLifetime); mix(c.materialId);
        mix(c.isBurning); mix(c.isBorder); mix(c.hasValue); mix(c.requireSimulation); mix(c.isDead);
        mix(c.growColorSet); mix(c.attributeType); mix(c.attributeValue); mix(c.clone); mix(c.moist);
        mix(c.food); mix(c.reactionAttributeType); mix(c.reactionAttributeValue); mix(c.flipX); mix(c.flipY);
        mix(c.r); mix(c.g); mix(c.b); mix(c.a);
    }
    return h;
}

}  // namespace Tessark::Simulator::Testing
