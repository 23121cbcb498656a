// The shipped materials as a player meets them: each row builds a small scene from the real
// content files, runs the scheduler for a number of steps and states what must hold then.
// After every scenario no occupied cell of material 0 may remain.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "SimTestSupport.h"
#include "sim/MaterialLoader.h"

namespace Tessark::Simulator::Testing {
namespace {

using M = PixelMaterialId;

const std::vector<PixelMaterialSO>& Shipped() {
    static const auto assets = [] {
        auto a = LoadMaterialAssets(TESSARK_CONTENT_DIR);
        if (!a) throw std::runtime_error(a.error());
        return *a;
    }();
    return assets;
}

struct Scene : SimWorld {
    Scene(int w, int h) : SimWorld(w, h, Shipped()) {}

    int W() const { return sim->Width(); }
    int H() const { return sim->Height(); }
    void Fill(M id, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(x, y, id);
    }
    void Heat(int x0, int y0, int x1, int y1, float t) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) At(x, y).temperature = t;
    }
    int CountIn(M id, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += (At(x, y).hasValue != 0 && At(x, y).materialId == Id(id)) ? 1 : 0;
        return n;
    }
    int Occupied(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y).hasValue != 0 ? 1 : 0;
        return n;
    }
    // Mean row of the cells of a material, -1 when there are none.
    float MeanRow(M id) {
        double sum = 0;
        int n = 0;
        for (const Pixel& p : sim->PixelBuffer())
            if (p.hasValue != 0 && p.materialId == Id(id)) {
                sum += p.y;
                ++n;
            }
        return n == 0 ? -1.0f : static_cast<float>(sum / n);
    }
    float MaxTemperature(M id) {
        float t = -1e9f;
        for (const Pixel& p : sim->PixelBuffer())
            if (p.hasValue != 0 && p.materialId == Id(id)) t = std::max(t, p.temperature);
        return t;
    }
    float MinTemperature() {
        float t = 1e9f;
        for (const Pixel& p : sim->PixelBuffer())
            if (p.hasValue != 0) t = std::min(t, p.temperature);
        return t;
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) sim->Tick();
    }
};

struct Row {
    const char* name;
    int width, height;
    std::function<void(Scene&)> setUp;
    int steps;
    // Empty when the expectation holds, else what was seen.
    std::function<std::string(Scene&)> holds;
};

std::string Expect(bool ok, const std::string& seen) { return ok ? std::string() : seen; }
std::string N(const char* what, int n) { return std::string(what) + " " + std::to_string(n); }

const Row kRows[] = {
    // ---- sun, rays, special matter, electricity -------------------------------------------------
    {"SunKeepsItsHeatWhileItShines", 48, 48, [](Scene& s) { s.Fill(M::Sun, 22, 22, 26, 26); }, 300,
     [](Scene& s) {
         return Expect(s.Count(M::Sun) == 16 && s.MaxTemperature(M::Sun) >= 5999.0f,
                       N("suns", s.Count(M::Sun)) + " hottest " + std::to_string(s.MaxTemperature(M::Sun)));
     }},
    {"DestructionRayOverRockLeavesNoLastingImmolation", 48, 64,
     [](Scene& s) {
         s.Fill(M::Rock, 0, 0, 48, 20);
         s.Fill(M::Wall, 0, 20, 48, 22);
         for (int x = 10; x < 38; x += 4) s.Put(x, 60, M::DestructionRay);
     },
     600, [](Scene& s) { return Expect(s.Count(M::Immolation) == 0, N("immolation", s.Count(M::Immolation))); }},
    {"DestructionRayImmolatesWood", 32, 48,
     [](Scene& s) {
         s.Fill(M::Wood, 8, 0, 24, 10);
         s.Put(16, 40, M::DestructionRay);
     },
     20, [](Scene& s) { return Expect(s.Count(M::Immolation) > 1, N("immolation", s.Count(M::Immolation))); }},
    {"StrangeMatterConvertsSand", 32, 32,
     [](Scene& s) {
         s.Fill(M::Sand, 0, 0, 32, 10);
         s.Fill(M::StrangeMatter, 14, 10, 18, 12);
     },
     200, [](Scene& s) { return Expect(s.Count(M::StrangeMatter) > 30, N("strange", s.Count(M::StrangeMatter))); }},
    {"PoweredElectricClonerLearnsAndClones", 32, 32,
     [](Scene& s) {
         s.Fill(M::Wall, 8, 9, 20, 10);
         s.Put(10, 10, M::Battery);
         s.Fill(M::Wire, 11, 10, 15, 11);
         s.Put(15, 10, M::Ecloner);
         s.Put(16, 10, M::Sand);
     },
     // It fills its free neighbours with sand, and never learns the wire that powers it.
     200, [](Scene& s) {
         return Expect(s.Count(M::Sand) >= 4 && s.Count(M::Wire) == 4 && s.Count(M::Wall) == 12,
                       N("sand", s.Count(M::Sand)) + N(" wire", s.Count(M::Wire)));
     }},
    {"UnpoweredElectricClonerClonesNothing", 32, 32,
     [](Scene& s) {
         s.Fill(M::Wall, 8, 9, 20, 10);
         s.Put(15, 10, M::Ecloner);
         s.Put(16, 10, M::Sand);
     },
     200, [](Scene& s) { return Expect(s.Count(M::Sand) == 1, N("sand", s.Count(M::Sand))); }},
    {"ElectricSparksFade", 32, 32, [](Scene& s) { s.Fill(M::Electric, 10, 10, 20, 12); }, 200,
     [](Scene& s) { return Expect(s.Count(M::Electric) == 0, N("electric", s.Count(M::Electric))); }},
    {"LightningStrikesTheGroundAndLeavesNoBolt", 48, 120,
     [](Scene& s) {
         s.Fill(M::Sand, 0, 0, 48, 40);
         s.Put(24, 110, M::Lightning);
     },
     200, [](Scene& s) {
         const int bolt = s.Count(M::Lightning) + s.Count(M::Electric);
         const int glass = s.Count(M::Glass) + s.Count(M::MoltenGlass);
         const int ground = s.Occupied(0, 0, 48, 40);
         // Only the smoke of the strike may hang in the sky.
         const int sky = s.Occupied(0, 45, 48, 120) - s.CountIn(M::Smoke, 0, 45, 48, 120);
         return Expect(bolt == 0 && ground < 48 * 40 && sky == 0,
                       N("bolt cells", bolt) + N(" glass", glass) + N(" ground", ground) + N(" sky", sky));
     }},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// What a scene holds, by material, for a failure message.
std::string Census(Scene& s) {
    std::map<int, int> n;
    for (const Pixel& p : s.sim->PixelBuffer())
        if (p.hasValue != 0) ++n[p.materialId];
    std::string out;
    for (const auto& [id, count] : n) out += std::string(ToString(static_cast<M>(id))) + " " + std::to_string(count) + ", ";
    return out;
}

class ShippedContentBehaviourTest : public ::testing::TestWithParam<Row> {};

TEST_P(ShippedContentBehaviourTest, Holds) {
    const Row& row = GetParam();
    Scene scene(row.width, row.height);
    row.setUp(scene);
    scene.Run(row.steps);
    EXPECT_EQ(row.holds(scene), "") << Census(scene);
    int ghosts = 0;
    for (const Pixel& p : scene.sim->PixelBuffer()) ghosts += (p.hasValue != 0 && p.materialId == 0 && p.isBorder == 0);
    EXPECT_EQ(ghosts, 0) << "occupied cells of material 0";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedContentBehaviourTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tessark::Simulator::Testing
