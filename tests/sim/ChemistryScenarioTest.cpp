// A few scenes of everyday chemistry with the shipped materials, stepped by the scheduler
// with fixed seeds and judged on cell counts.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/MaterialLoader.h"
#include "sim/PixelWorldSimulator.h"

namespace Tessark::Simulator {
namespace {

using M = PixelMaterialId;

// GoogleTest builds a new fixture object for each test, so the world and rnd start afresh, while
// the static factory is loaded once and shared by the suite.
class ChemistryScenarioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto f = LoadPixelFactory(TESSARK_CONTENT_DIR, 48, 48);
        ASSERT_TRUE(f.has_value()) << f.error();
        factory = new PixelFactory(*f);
    }
    static void TearDownTestSuite() {
        delete factory;
        factory = nullptr;
    }
    void SetUp() override {
        sim.SetUp(*factory);
        sim.BuildSimulation(48, 48);
    }
    // Paints the half-open block x0 to x1 - 1, y0 to y1 - 1. A NAN temperature keeps the one
    // CreatePixel gave. Cells are written straight into the buffer, so each is scheduled here by
    // hand.
    void Fill(M id, int x0, int y0, int x1, int y1, float temperature = NAN) {
        auto cells = sim.PixelBuffer();
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Pixel p = factory->CreatePixel(x, y, id, rnd);
                if (!std::isnan(temperature)) p.temperature = temperature;
                p.ScheduleSimulation();
                cells[static_cast<size_t>(x + y * 48)] = p;
            }
    }
    // An empty cell is not counted, whatever material id it carries.
    int Count(M id) const {
        int n = 0;
        for (const Pixel& p : sim.PixelBuffer()) n += p.hasValue && p.materialId == Id(id);
        return n;
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) sim.Tick();
    }

    static PixelFactory* factory;
    Engine::Jobs::JobSystem sequential{0};
    // Declared after sequential because it takes that object's address; members are destroyed in
    // reverse order, so the job system outlives the simulator.
    PixelWorldSimulator sim{&sequential};
    SimRandom rnd{2024};
};
PixelFactory* ChemistryScenarioTest::factory = nullptr;

TEST_F(ChemistryScenarioTest, WaterPouredOnMagmaLeavesRockAndSteam) {
    Fill(M::Magma, 10, 0, 38, 6);
    Fill(M::Water, 14, 20, 34, 30);
    Run(200);
    EXPECT_GT(Count(M::Rock) + Count(M::Basalt), 20);
    EXPECT_GT(Count(M::Steam) + Count(M::Water), 0);
    // 28 * 6 = 168 is the number of magma cells painted, so at least one must have turned.
    EXPECT_LT(Count(M::Magma), 28 * 6);
}

TEST_F(ChemistryScenarioTest, WoodNextToFireBurnsAway) {
    Fill(M::Wood, 18, 0, 30, 12);
    Fill(M::Fire, 16, 0, 18, 12);
    const int wood = Count(M::Wood);
    Run(600);
    // The block holds 12 * 12 = 144 wood cells, so fewer than 72 may be left.
    EXPECT_LT(Count(M::Wood), wood / 2);
    EXPECT_GT(Count(M::Charcoal) + Count(M::Ash) + Count(M::Ember) + Count(M::Smoke), 0);
}

TEST_F(ChemistryScenarioTest, IceInAWarmRoomMelts) {
    Fill(M::Ice, 20, 0, 28, 6);
    Fill(M::Rock, 0, 0, 20, 10, 60.0f);
    Fill(M::Rock, 28, 0, 48, 10, 60.0f);
    const int ice = Count(M::Ice);
    Run(400);
    EXPECT_LT(Count(M::Ice), ice);
    EXPECT_GT(Count(M::Water), 0);
}

TEST_F(ChemistryScenarioTest, SandFallsThroughWaterAndWetsIt) {
    Fill(M::Water, 0, 0, 48, 10);
    Fill(M::Sand, 20, 30, 28, 36);
    const int sand = Count(M::Sand);
    Run(300);
    EXPECT_GT(Count(M::WetSand), 0);
    EXPECT_LE(Count(M::Sand), sand);
    // The sand ends up below the surface of the water.
    int above = 0;
    auto cells = sim.PixelBuffer();
    // The pool is 480 cells and the sand 48. Even if each grain displaced a full cell of water,
    // 528 cells fill 11 rows, 0 to 10, so row 12 and up should hold no sand.
    for (int y = 12; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const Pixel& p = cells[static_cast<size_t>(x + y * 48)];
            above += p.hasValue && (p.materialId == Id(M::Sand) || p.materialId == Id(M::WetSand));
        }
    EXPECT_EQ(above, 0);
}

}  // namespace
}  // namespace Tessark::Simulator
