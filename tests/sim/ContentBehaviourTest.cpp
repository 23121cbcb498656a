// Every shipped material, stepped in a few small scenes: nothing may crash, produce a NaN
// temperature, an id outside the table, an occupied cell of material 0 or a cell whose position does not match its index,
// and materials that are meant to move must move.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "TestTables.h"
#include "sim/MaterialLoader.h"

namespace Tessark::Simulator {
namespace {

const std::vector<PixelMaterialSO>& Shipped() {
    static const auto assets = [] {
        auto a = LoadMaterialAssets(TESSARK_CONTENT_DIR);
        if (!a) throw std::runtime_error(a.error());
        return *a;
    }();
    return assets;
}

enum class Scene { Alone, OnSand, InWater, NextToFire };

struct World : Testing::TestWorld {
    World() : TestWorld(16, 16, Shipped()) {}

    void Fill(PixelMaterialId id, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(x, y, id);
    }
    // Both passes of a step over the whole world, as one band.
    void FullStep(uint32_t seed) {
        for (auto& c : cells) c.requireSimulation = 1;
        Job(seed, 0, 0).Execute();
        Job(seed + 1000, 1, 0).Execute();
    }
    std::set<int> Occupied(int id) const {
        std::set<int> s;
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i].hasValue && cells[i].materialId == id) s.insert(static_cast<int>(i));
        return s;
    }
};

void Build(World& w, PixelMaterialId id, Scene scene) {
    switch (scene) {
        case Scene::Alone: break;
        case Scene::OnSand: w.Fill(PixelMaterialId::Sand, 0, 0, 16, 3); break;
        case Scene::InWater: w.Fill(PixelMaterialId::Water, 0, 0, 16, 9); break;
        case Scene::NextToFire: w.Fill(PixelMaterialId::Fire, 4, 6, 12, 7); break;
    }
    w.Fill(id, 6, 7, 9, 10);
}

void ExpectSane(const World& w, const std::string& what) {
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x) {
            const Pixel& p = w.cells[static_cast<size_t>(x + y * w.width)];
            if (!p.hasValue) continue;
            ASSERT_TRUE(IsValidMaterialId(p.materialId)) << what << " id " << p.materialId;
            // An occupied cell of material 0 would be an invisible wall.
            ASSERT_NE(p.materialId, 0) << what << " ghost cell at " << x << "," << y;
            ASSERT_FALSE(std::isnan(p.temperature)) << what << " at " << x << "," << y;
            ASSERT_EQ(p.x, x) << what;
            ASSERT_EQ(p.y, y) << what;
            ASSERT_EQ(p.isBorder, 0) << what;
        }
}

// Single-threaded work: the thread sanitizer has nothing to find here and would only
// make it slow.
#if defined(__SANITIZE_THREAD__)
#define TESSARK_SKIP_UNDER_TSAN() GTEST_SKIP() << "single-threaded"
#else
#define TESSARK_SKIP_UNDER_TSAN() (void)0
#endif

TEST(ContentBehaviourTest, EveryMaterialStepsSafelyInEveryScene) {
    TESSARK_SKIP_UNDER_TSAN();
    for (int id = 1; id < PixelMaterialIdCount; ++id) {
        for (Scene scene : {Scene::Alone, Scene::OnSand, Scene::InWater, Scene::NextToFire}) {
            World w;
            Build(w, static_cast<PixelMaterialId>(id), scene);
            for (uint32_t step = 0; step < 30; ++step) w.FullStep(step * 7 + 1);
            ExpectSane(w, std::string(ToString(static_cast<PixelMaterialId>(id))) + " scene " +
                              std::to_string(static_cast<int>(scene)));
            if (HasFatalFailure()) return;
        }
    }
}

// Generic movers must carry their material away from where it was painted.
TEST(ContentBehaviourTest, PowdersLiquidsAndGasesMove) {
    int checked = 0;
    for (int id = 1; id < PixelMaterialIdCount; ++id) {
        const PixelMaterialSO& so = Shipped()[static_cast<size_t>(id)];
        using B = ConcreteBehaviourType;
        const B b = so.concreteBehaviourType;
        if (b != B::Powder && b != B::Liquid && b != B::Gas && b != B::MoveGasV2 && b != B::Molten) continue;
        World w;
        Build(w, static_cast<PixelMaterialId>(id), Scene::Alone);
        const auto before = w.Occupied(id);
        for (uint32_t step = 0; step < 5; ++step) w.FullStep(step + 11);
        EXPECT_NE(w.Occupied(id), before) << so.name << " did not move";
        ++checked;
    }
    EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace Tessark::Simulator
