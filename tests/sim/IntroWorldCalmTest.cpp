// The intro level behind the home screen, run in the home screen's own world (band passes,
// the cloud rule) over the shipped materials: the scene stays calm. Ten minutes of play are
// 36000 steps; TESSARK_INTRO_MINUTES sets how many minutes the test plays (default 2, which
// keeps its CPU time well under a minute).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SimTestSupport.h"
#include "sim/FakePixelWorld.h"
#include "sim/LevelData.h"
#include "sim/MaterialLoader.h"

namespace Tessark::Simulator::Testing {
namespace {

using M = PixelMaterialId;

struct Census {
    int grass = 0, trees = 0, water = 0, clouds = 0, thunder = 0, lightning = 0, ghosts = 0;
};

Census Count(std::span<const Pixel> cells) {
    Census c;
    for (const Pixel& p : cells) {
        if (p.hasValue == 0) continue;
        const auto id = static_cast<M>(p.materialId);
        c.grass += id == M::Grass;
        c.trees += id == M::TreeBranch || id == M::Wood || id == M::Sapling;
        c.water += id == M::Water;
        c.clouds += id == M::Cloud;
        c.thunder += id == M::ThunderCloud;
        c.lightning += id == M::Lightning || id == M::Electric;
        c.ghosts += p.materialId == 0 && p.isBorder == 0;
    }
    return c;
}

int Minutes() {
    const char* v = std::getenv("TESSARK_INTRO_MINUTES");
    const int m = v ? std::atoi(v) : 2;
    return m > 0 ? m : 2;
}

TEST(IntroWorldCalmTest, GrassTreesLakeAndCloudsOutlastTheMinutesOfPlay) {
    auto assets = LoadMaterialAssets(TESSARK_CONTENT_DIR);
    ASSERT_TRUE(assets.has_value()) << assets.error();
    auto level = Data::LoadLevelDataFile(std::filesystem::path(TESSARK_CONTENT_DIR) / "IntroLevel.json");
    ASSERT_TRUE(level.has_value()) << level.error();
    // A tall phone: more rows than the common 342, all of them sky above the cloud line.
    for (const int height : {342, 420}) {
        Engine::Jobs::JobSystem jobs(4);
        PixelFactory factory(*assets, 192, height);
        SeededSimulationRandom random(7);
        FakePixelWorld world(&jobs);
        world.SetRandom(&random);
        ASSERT_TRUE(world.Initialize(factory, SimulationTables::Default(), 192, height));
        world.CreateLevel(*level);
        const Census start = Count(world.PixelBuffer());
        EXPECT_EQ(start.thunder, 0) << height << " rows: the sky is authored, the cloud rule makes no storm";
        const int steps = height == 342 ? 60 * 60 * Minutes() : 1200;
        Census worst = start;
        for (int i = 1; i <= steps; ++i) {
            world.Tick();
            if (i % 600 != 0) continue;
            const Census c = Count(world.PixelBuffer());
            worst.grass = std::min(worst.grass, c.grass);
            worst.trees = std::min(worst.trees, c.trees);
            worst.water = std::min(worst.water, c.water);
            worst.clouds = std::min(worst.clouds, c.clouds);
            worst.thunder = std::max(worst.thunder, c.thunder);
            worst.lightning = std::max(worst.lightning, c.lightning);
            worst.ghosts = std::max(worst.ghosts, c.ghosts);
        }
        SCOPED_TRACE(std::to_string(height) + " rows, " + std::to_string(steps) + " steps");
        EXPECT_GE(worst.grass, start.grass * 3 / 4);
        EXPECT_GT(worst.trees, 0);
        // Some of the lake soaks into the shore sand and the dirt; the lake stays.
        EXPECT_GE(worst.water, start.water * 3 / 4);
        EXPECT_GE(worst.clouds, start.clouds / 2);
        EXPECT_GT(start.clouds, 100);
        EXPECT_EQ(worst.thunder, 0);
        EXPECT_EQ(worst.lightning, 0);
        EXPECT_EQ(worst.ghosts, 0);
    }
}

}  // namespace
}  // namespace Tessark::Simulator::Testing
