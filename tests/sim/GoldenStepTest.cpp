// The world after a fixed number of steps, pinned by hash, for the three comparison worlds
// and a few shipped puzzle levels, under upright and sideways gravity, stepped sequentially
// and on 8 worker threads. A change that only makes the step faster leaves every hash as it
// is; a change of behaviour updates the table on purpose, in a commit of its own that says
// why (the failure message prints the line to paste).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ComparisonWorlds.h"

namespace Tessark::Simulator::Testing {
namespace {

constexpr int kSteps = 120;
constexpr uint32_t kFillSeed = 0x5EED0001u;
constexpr uint64_t kSchedulerSeed = 77;

// World: a comparison mix, or a level number (>= 0).
struct GoldenWorld {
    const char* name;
    int level;  // -1 for a mix
    ComparisonMix mix;
};

constexpr GoldenWorld kWorlds[] = {
    {"Sand50", -1, ComparisonMix::Sand},
    {"Sand25Water25", -1, ComparisonMix::SandWater},
    {"Wood30Oil15Fire5", -1, ComparisonMix::WoodOilFire},
    {"Level2", 2, ComparisonMix::Sand},
    {"Level4", 4, ComparisonMix::Sand},
    {"Level9", 9, ComparisonMix::Sand},
    {"Level18", 18, ComparisonMix::Sand},
};

struct Golden {
    const char* world;
    int angle;
    uint64_t hash;
};

// After kSteps steps; angle 0 is gravity down (column bands), 2 is gravity left (row bands).
constexpr Golden kGolden[] = {
    {"Sand50", 0, 0x3bd14d28490a20bfull},
    {"Sand50", 2, 0x89e33875e5042f9full},
    {"Sand25Water25", 0, 0x0b7a8a37103c2c65ull},
    {"Sand25Water25", 2, 0x73efb33d8ce1ce5dull},
    {"Wood30Oil15Fire5", 0, 0x74967c7518390780ull},
    {"Wood30Oil15Fire5", 2, 0xf8c19fb9dac86ba3ull},
    {"Level2", 0, 0xf66e6b6449628730ull},
    {"Level2", 2, 0xc733759a6f8487a0ull},
    {"Level4", 0, 0x54e4374171d2007cull},
    {"Level4", 2, 0x5e07e72426d01739ull},
    {"Level9", 0, 0x4b937b552d60fe6eull},
    {"Level9", 2, 0xc721bebf4cd9c349ull},
    {"Level18", 0, 0xc5cbec39ef95eacdull},
    {"Level18", 2, 0x9ac98dfe7a70eca9ull},
};

std::unique_ptr<ComparisonWorld> Build(const GoldenWorld& w, int threads, int angle) {
    auto world = std::make_unique<ComparisonWorld>(threads, kSchedulerSeed, angle);
    if (w.level < 0) world->Fill(w.mix, kFillSeed);
    else EXPECT_TRUE(world->LoadLevel(w.level, kFillSeed)) << "level " << w.level << " does not load";
    return world;
}

struct Case {
    GoldenWorld world;
    int angle;
    int threads;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const GoldenWorld& w : kWorlds)
        for (int angle : {0, 2})
            for (int threads : {0, 8}) cases.push_back({w, angle, threads});
    return cases;
}

class GoldenStepTest : public ::testing::TestWithParam<Case> {};

#if defined(__SANITIZE_THREAD__)
// Under the race detector the full runs take too long: the threaded step of each mix runs
// a short while and must match the sequential one.
TEST_P(GoldenStepTest, ThreadedStepMatchesSequential) {
    const Case& c = GetParam();
    if (c.threads == 0 || c.world.level >= 0) GTEST_SKIP() << "shortened under the race detector";
    auto seq = Build(c.world, 0, c.angle);
    auto par = Build(c.world, c.threads, c.angle);
    seq->Steps(12);
    par->Steps(12);
    EXPECT_EQ(WorldHash(seq->sim.PixelBuffer()), WorldHash(par->sim.PixelBuffer()));
}
#else
TEST_P(GoldenStepTest, WorldAfterStepsKeepsItsHash) {
    const Case& c = GetParam();
    const Golden* golden = nullptr;
    for (const Golden& g : kGolden)
        if (std::string(g.world) == c.world.name && g.angle == c.angle) golden = &g;
    ASSERT_NE(golden, nullptr);
    auto world = Build(c.world, c.threads, c.angle);
    world->Steps(kSteps);
    const uint64_t hash = WorldHash(world->sim.PixelBuffer());
    char line[96];
    std::snprintf(line, sizeof line, "{\"%s\", %d, 0x%016llxull},", c.world.name, c.angle,
                  static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, golden->hash) << c.threads << " threads; the world now hashes as\n    " << line;
}
#endif

INSTANTIATE_TEST_SUITE_P(Worlds, GoldenStepTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(info.param.world.name) + "_Angle" + std::to_string(info.param.angle) + "_Threads" +
           std::to_string(info.param.threads);
});

}  // namespace
}  // namespace Tessark::Simulator::Testing
