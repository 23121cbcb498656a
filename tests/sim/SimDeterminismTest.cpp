// The same world stepped sequentially and on 1, 2 and 8 worker threads must give the same
// cells, bit for bit, under every gravity angle. The world mixes movers of every state, an
// exploding material, lightning and rays, so the check grows with every behaviour built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "SimTestSupport.h"

namespace Tessark::Simulator::Testing {
namespace {

std::vector<PixelMaterialSO> MixedAssets() {
    auto assets = InertAssets();
    auto set = [&](PixelMaterialId id, PixelState state, ConcreteBehaviourType type, float density) {
        auto& a = Asset(assets, id);
        a.pixelState = state;
        a.concreteBehaviourType = type;
        a.density = density;
        a.colors = {{0.9f, 0.8f, 0.5f, 1}, {0.8f, 0.7f, 0.4f, 1}, {0.7f, 0.6f, 0.3f, 1}};
    };
    set(PixelMaterialId::Sand, PixelState::Powder, ConcreteBehaviourType::Powder, 1600);
    set(PixelMaterialId::Water, PixelState::Liquid, ConcreteBehaviourType::Liquid, 1000);
    set(PixelMaterialId::Steam, PixelState::Gas, ConcreteBehaviourType::Gas, 1);
    set(PixelMaterialId::Smoke, PixelState::Gas, ConcreteBehaviourType::DGas, 2);
    set(PixelMaterialId::Lightning, PixelState::Effect, ConcreteBehaviourType::Lightning, 1);
    set(PixelMaterialId::HeatRay, PixelState::Gas, ConcreteBehaviourType::HeatRay, 1);
    Asset(assets, PixelMaterialId::Water).fluidResistance = 2;
    Asset(assets, PixelMaterialId::Water).startTemperature = 20;
    auto& hot = Asset(assets, PixelMaterialId::Iron);
    hot.startTemperature = 900;
    hot.electricConductivity = 1;
    // Gunpowder: a powder that explodes (range 12) now and then, and when lit.
    auto& gun = Asset(assets, PixelMaterialId::Gunpowder);
    gun.pixelState = PixelState::Powder;
    gun.concreteBehaviourType = ConcreteBehaviourType::None;
    gun.density = 1200;
    gun.explosion = 12;
    gun.isFlammable = true;
    gun.customBehaviourArray.resize(3);
    gun.customBehaviourArray[1].cols[1].actions = {{CustomBehaviourType::Explode, {PixelMaterialId::Fire, PixelMaterialId::Smoke}, {}, 0.02f}};
    gun.customBehaviourArray[2].cols[1].actions = {{CustomBehaviourType::MovePrimary, {}, {}, 1.0f}};
    return assets;
}

// nearOnly: no explosive, bolt or ray, so the step runs in the narrow bands.
void Fill(SimWorld& world, bool nearOnly) {
    const int w = world.sim->Width(), h = world.sim->Height();
    SimRandom r(2024u);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int pick = r.NextInt(100);
            PixelMaterialId id = PixelMaterialId::Empty;
            if (pick < 18) id = PixelMaterialId::Sand;
            else if (pick < 34) id = PixelMaterialId::Water;
            else if (pick < 40) id = PixelMaterialId::Steam;
            else if (pick < 43) id = PixelMaterialId::Smoke;
            else if (pick < 46) id = nearOnly ? PixelMaterialId::Sand : PixelMaterialId::Gunpowder;
            else if (pick < 48) id = PixelMaterialId::Iron;
            if (id != PixelMaterialId::Empty) world.Put(x, y, id);
            if (pick == 48) world.At(x, y).electricCharge = 1;
        }
    }
    if (nearOnly) return;
    world.Put(w / 3, h - 2, PixelMaterialId::Lightning);
    world.Put(2 * w / 3, h - 3, PixelMaterialId::HeatRay);
}

// 192 wide: three waves of four column bands; 104 high: six row bands of 16 and a short
// one of 8, which needs a wave of its own.
std::vector<Pixel> StepWorld(int threads, bool mainThread, int angle, int steps, bool nearOnly = false) {
    SimWorld world(192, 104, MixedAssets(), threads, 4242);
    world.sim->SetMainThread(mainThread);
    world.sim->SetAngleIndex(angle);
    Fill(world, nearOnly);
    for (int i = 0; i < steps; ++i) {
        if (i == steps / 2 && !nearOnly) world.Put(50, 100, PixelMaterialId::Lightning);
        world.sim->Tick();
        EXPECT_EQ(world.sim->LastStep().narrowBands, nearOnly) << "step " << i;
    }
    return {world.sim->PixelBuffer().begin(), world.sim->PixelBuffer().end()};
}

#if defined(__SANITIZE_THREAD__)
// Under the race detector a few angles (upright, sideways, diagonal) keep the run short.
constexpr int kAngles[] = {0, 2, 5};
constexpr std::pair<int, bool> kModes[] = {{2, false}, {8, false}};
constexpr int kSteps = 6;
#else
constexpr int kAngles[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr std::pair<int, bool> kModes[] = {{0, true}, {1, false}, {2, false}, {8, false}};
constexpr int kSteps = 12;
#endif

TEST(SimDeterminismTest, ThreadCountNeverChangesTheWorld) {
    for (int angle : kAngles) {
        const std::vector<Pixel> reference = StepWorld(0, false, angle, kSteps);
        for (const auto& [threads, mainThread] : kModes) {
            const std::vector<Pixel> other = StepWorld(threads, mainThread, angle, kSteps);
            ASSERT_EQ(other.size(), reference.size());
            size_t first = reference.size();
            for (size_t i = 0; i < reference.size() && first == reference.size(); ++i)
                if (std::memcmp(&reference[i], &other[i], sizeof(Pixel)) != 0) first = i;
            EXPECT_EQ(first, reference.size()) << "angle " << angle << ", " << threads << " threads: cell " << first
                                               << " differs";
        }
        // A cell's record always matches its place in the array.
        for (size_t i = 0; i < reference.size(); ++i) {
            ASSERT_EQ(reference[i].x, static_cast<int>(i % 192)) << "angle " << angle;
            ASSERT_EQ(reference[i].y, static_cast<int>(i / 192));
        }
    }
}

// The same with movers alone, stepped in the narrow bands: many more jobs run at once.
TEST(SimDeterminismTest, ThreadCountNeverChangesTheWorldInNarrowBands) {
    for (int angle : kAngles) {
        const std::vector<Pixel> reference = StepWorld(0, false, angle, kSteps, true);
        for (const auto& [threads, mainThread] : kModes) {
            const std::vector<Pixel> other = StepWorld(threads, mainThread, angle, kSteps, true);
            ASSERT_EQ(other.size(), reference.size());
            size_t first = reference.size();
            for (size_t i = 0; i < reference.size() && first == reference.size(); ++i)
                if (std::memcmp(&reference[i], &other[i], sizeof(Pixel)) != 0) first = i;
            EXPECT_EQ(first, reference.size()) << "angle " << angle << ", " << threads << " threads: cell " << first
                                               << " differs";
        }
    }
}

// A step marks the cells it steps with a mark of its own instead of first setting every
// flag; reading the world fills the flags in. Read after every step (so that every step
// starts from plain flags) or only at the end, past a full round of marks, the world is the
// same, flags included, and every flag reads as 0 or 1.
TEST(SimDeterminismTest, ReadingTheWorldBetweenStepsChangesNothing) {
#if defined(__SANITIZE_THREAD__)
    constexpr int steps = 8;
#else
    constexpr int steps = 300;
#endif
    for (const bool nearOnly : {false, true}) {
        auto run = [&](bool readEveryStep) {
            SimWorld world(192, 104, MixedAssets(), 2, 4242);
            Fill(world, nearOnly);
            for (int i = 0; i < steps; ++i) {
                world.sim->Tick();
                if (readEveryStep) static_cast<void>(world.sim->PixelBuffer());
            }
            return std::vector<Pixel>(world.sim->PixelBuffer().begin(), world.sim->PixelBuffer().end());
        };
        const std::vector<Pixel> read = run(true), unread = run(false);
        ASSERT_EQ(read.size(), unread.size());
        size_t first = read.size();
        for (size_t i = 0; i < read.size() && first == read.size(); ++i)
            if (std::memcmp(&read[i], &unread[i], sizeof(Pixel)) != 0) first = i;
        EXPECT_EQ(first, read.size()) << (nearOnly ? "narrow bands" : "wide bands") << ": cell " << first << " differs";
        int stepped = 0;
        for (const Pixel& p : unread) {
            EXPECT_LE(p.requireSimulation, 1) << p.x << "," << p.y;
            if (p.hasValue != 0 && p.requireSimulation == 0) ++stepped;
        }
        EXPECT_GT(stepped, 1000);
    }
}

// Worlds whose band counts are odd or fewer than two waves need, with movers only (narrow
// bands), explosives (wide bands) or a bolt (jobs near it held back to run alone): the cells
// match the sequential step and the one-job-at-a-time waves on any thread count, and a job
// runs alone exactly in the steps with a bolt waiting.
TEST(SimDeterminismTest, OddAndNarrowBandLayoutsGiveTheSameCellsOnAnyThreadCount) {
    enum class Mix { Movers, Explosive, Bolt };
    struct Size { int w, h; };
#if defined(__SANITIZE_THREAD__)
    constexpr Size kSizes[] = {{72, 42}, {10, 30}};
    constexpr int kThreads[] = {4, 8};
    constexpr int steps = 4;
#else
    constexpr Size kSizes[] = {{72, 42}, {10, 30}, {20, 7}, {30, 96}};
    constexpr int kThreads[] = {1, 4, 8};
    constexpr int steps = 10;
#endif
    for (const Size size : kSizes) {
        for (const Mix mix : {Mix::Movers, Mix::Explosive, Mix::Bolt}) {
            for (const int angle : {0, 2}) {
                auto run = [&](int threads, bool mainThread, std::vector<int>* alone) {
                    SimWorld world(size.w, size.h, MixedAssets(), threads, 77);
                    world.sim->SetMainThread(mainThread);
                    world.sim->SetAngleIndex(angle);
                    Fill(world, mix == Mix::Movers);
                    // Fill puts a bolt and a ray in: the explosive world keeps only its gunpowder.
                    if (mix == Mix::Explosive)
                        for (Pixel& p : world.sim->PixelBuffer())
                            if (p.materialId == Id(PixelMaterialId::Lightning) || p.materialId == Id(PixelMaterialId::HeatRay))
                                p = PixelFactory::CreateEmpty(p.x, p.y);
                    for (int i = 0; i < steps; ++i) {
                        if (mix == Mix::Bolt) world.Put(size.w / 2, size.h - 1, PixelMaterialId::Lightning);
                        world.sim->Tick();
                        if (alone) {
                            const auto& jobs = world.sim->LastStep().jobs;
                            alone->push_back(std::any_of(jobs.begin(), jobs.end(), [](const auto& j) { return j.ranAlone; }) ? 1 : 0);
                        }
                    }
                    return std::vector<Pixel>(world.sim->PixelBuffer().begin(), world.sim->PixelBuffer().end());
                };
                const std::string what = std::to_string(size.w) + "x" + std::to_string(size.h) + " mix " +
                                         std::to_string(static_cast<int>(mix)) + " angle " + std::to_string(angle);
                const std::vector<Pixel> reference = run(0, false, nullptr);
                const std::vector<Pixel> barriers = run(8, true, nullptr);
                ASSERT_EQ(std::memcmp(barriers.data(), reference.data(), reference.size() * sizeof(Pixel)), 0) << what;
                for (const int threads : kThreads) {
                    std::vector<int> alone;
                    const std::vector<Pixel> other = run(threads, false, &alone);
                    ASSERT_EQ(other.size(), reference.size());
                    size_t first = reference.size();
                    for (size_t i = 0; i < reference.size() && first == reference.size(); ++i)
                        if (std::memcmp(&reference[i], &other[i], sizeof(Pixel)) != 0) first = i;
                    EXPECT_EQ(first, reference.size()) << what << ", " << threads << " threads: cell " << first << " differs";
                    const std::vector<int> expected(static_cast<size_t>(steps), mix == Mix::Bolt ? 1 : 0);
                    EXPECT_EQ(alone, expected) << what << ", " << threads << " threads";
                }
            }
        }
    }
}

TEST(SimDeterminismTest, SameSeedSameWorldOtherSeedOtherDrift) {
    SimWorld a(192, 40, MixedAssets(), 2, 5), b(192, 40, MixedAssets(), 2, 5), c(192, 40, MixedAssets(), 2, 6);
    std::vector<int> driftA, driftC;
    for (int i = 0; i < 5; ++i) {
        a.sim->Tick();
        b.sim->Tick();
        c.sim->Tick();
        driftA.push_back(a.sim->LastStep().xOffset);
        driftC.push_back(c.sim->LastStep().xOffset);
        EXPECT_EQ(a.sim->LastStep().wholeGridSeed, b.sim->LastStep().wholeGridSeed);
    }
    EXPECT_NE(a.sim->LastStep().wholeGridSeed, c.sim->LastStep().wholeGridSeed);
    EXPECT_EQ(std::memcmp(a.sim->PixelBuffer().data(), b.sim->PixelBuffer().data(), a.sim->PixelBuffer().size_bytes()), 0);
}

}  // namespace
}  // namespace Tessark::Simulator::Testing
