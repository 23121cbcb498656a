#pragma once
// A small main world for save tests: the inert test table, a toolbar that leaves few
// rows, its own data folder, and a pump that runs frames until pool work has resumed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/store/Files.h"
#include "engine/tasks/MainThread.h"
#include "engine/util/Random.h"
#include "sim/TestTables.h"
#include "world/PixelWorld.h"
#include "world/Saves/WorldChunkFile.h"
#include "world/Saves/WorldSaveService.h"

namespace SaveTest {
using namespace Tessark;
using Simulator::Pixel;

#define TESSARK_CELL_FIELDS(F)                                                                               \
    F(x) F(y) F(lifeTime) F(growStep) F(spoutElement) F(temperature) F(electricCharge) F(electricChargeCooldown) \
    F(burnLifetime) F(materialId) F(isBurning) F(isBorder) F(hasValue) F(requireSimulation) F(isDead)          \
    F(growColorSet) F(attributeType) F(attributeValue) F(clone) F(moist) F(food) F(reactionAttributeType)      \
    F(reactionAttributeValue) F(flipX) F(flipY) F(r) F(g) F(b) F(a)

// The first field in which two cells differ, or empty.
inline std::string DifferingField(const Pixel& a, const Pixel& b) {
#define TESSARK_CMP(f) \
    if (!(a.f == b.f)) return #f;
    TESSARK_CELL_FIELDS(TESSARK_CMP)
#undef TESSARK_CMP
    return {};
}

// Every cell field for field; reports the first cell that differs.
inline ::testing::AssertionResult SameCells(std::span<const Pixel> a, std::span<const Pixel> b) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " cells against " << b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (std::string f = DifferingField(a[i], b[i]); !f.empty())
            return ::testing::AssertionFailure() << "cell " << i << " differs in " << f;
    return ::testing::AssertionSuccess();
}

// A cell at (x, y) with every field set to a value drawn from rnd, the floats included.
inline Pixel RandomCell(int x, int y, std::mt19937& rnd) {
    auto draw = [&rnd](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
    Pixel p{};
    p.x = x;
    p.y = y;
    p.lifeTime = draw(-2000000000, 2000000000);
    p.growStep = static_cast<uint8_t>(draw(0, 255));
    p.spoutElement = static_cast<int16_t>(draw(-32768, 32767));
    p.temperature = std::uniform_real_distribution<float>(-300.0f, 6000.0f)(rnd);
    p.electricCharge = std::uniform_real_distribution<float>(-1.0f, 1.0f)(rnd) * 1e-3f;
    p.electricChargeCooldown = static_cast<float>(draw(0, 100)) / 3.0f;
    p.burnLifetime = draw(-5, 100000);
    p.materialId = draw(0, Simulator::PixelMaterialIdCount - 1);
    p.isBurning = static_cast<uint8_t>(draw(0, 1));
    p.isBorder = 0;
    p.hasValue = static_cast<uint8_t>(draw(0, 1));
    p.requireSimulation = static_cast<uint8_t>(draw(0, 1));
    p.isDead = static_cast<uint8_t>(draw(0, 1));
    p.growColorSet = static_cast<int16_t>(draw(-32768, 32767));
    p.attributeType = static_cast<uint8_t>(draw(0, 255));
    p.attributeValue = static_cast<int16_t>(draw(-32768, 32767));
    p.clone = static_cast<uint16_t>(draw(0, 65535));
    p.moist = static_cast<uint16_t>(draw(0, 65535));
    p.food = static_cast<int16_t>(draw(-32768, 32767));
    p.reactionAttributeType = static_cast<uint8_t>(draw(0, 255));
    p.reactionAttributeValue = static_cast<int16_t>(draw(-32768, 32767));
    p.flipX = static_cast<uint8_t>(draw(0, 1));
    p.flipY = static_cast<uint8_t>(draw(0, 1));
    p.r = static_cast<uint8_t>(draw(0, 255));
    p.g = static_cast<uint8_t>(draw(0, 255));
    p.b = static_cast<uint8_t>(draw(0, 255));
    p.a = static_cast<uint8_t>(draw(0, 255));
    // Only cells the simulation can hold survive a load unchanged.
    WorldSaves::ClampToSimulation(p, Simulator::PixelMaterialIdCount);
    return p;
}

struct SaveWorldFixture : ::testing::Test {
    static constexpr int Rows = 12;
    std::unique_ptr<Engine::FrameLoop> loop;
    Engine::Scene* scene = nullptr;
    FixedWorldHud hud;
    RecordingSaveHud saveHud;
    PixelWorld* world = nullptr;
    std::filesystem::path dataFolder;
    std::unique_ptr<WorldSaveService> saves;

    void SetUp() override { SetUpWorld(); }
    // A fresh frame loop, scene and world (tests that quit one start another).
    void SetUpWorld() {
        saves.reset();
        world = nullptr;
        loop.reset();
        loop = std::make_unique<Engine::FrameLoop>();
        saveHud = RecordingSaveHud{};
        Engine::Input::Reset();
        Engine::Screen::Set(270, 480);
        Engine::Screen::SetSafeArea({});
        Engine::Random::InitState(7);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataFolder = std::filesystem::temp_directory_path() /
                     ("tessark-saves-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(dataFolder);
        Engine::DataFolder::SetOverride(dataFolder);
        loop->scenes().Register("World", [](Engine::Scene& s) {
            s.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        });
        scene = loop->scenes().LoadScene("World");
        // The toolbar takes all but a few rows, so the world stays small.
        hud.bottomCells = 342 - Rows;
        Engine::GameObject& o = scene->CreateGameObject("PixelWorld");
        o.SetActive(false);
        world = &o.AddComponent<PixelWorld>();
        world->_pixelMaterialSOList = Simulator::Testing::InertAssets();
        world->Construct({nullptr, nullptr, &hud, nullptr, nullptr, nullptr, nullptr});
        o.SetActive(true);
        Frame();
        world->SetPaused(true);
        saves = std::make_unique<WorldSaveService>(*world, &saveHud, dataFolder);
    }
    void TearDown() override {
        Engine::WaitForThreadPool();
        saves.reset();
        loop.reset();
        Engine::Input::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dataFolder, ec);
    }

    void Frame() { loop->Step(1.f / 60); }
    // Runs frames until the condition holds (pool work resumes through the frame loop).
    bool PumpUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Engine::WaitForThreadPool();
            Frame();
        }
        return done();
    }
    template <class T>
    T Run(Engine::Task<T> task) {
        EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
        return task.await_resume();
    }

    std::span<Pixel> Cells() { return world->GetSimulator().PixelBuffer(); }
    // Fills every cell with random fields and shows it in the picture.
    std::vector<Pixel> FillRandom(unsigned seed) {
        std::mt19937 rnd(seed);
        for (Pixel& p : Cells()) p = RandomCell(p.x, p.y, rnd);
        Frame();  // paused: the picture is drawn, the cells stay
        return {Cells().begin(), Cells().end()};
    }
    std::vector<Pixel> Snapshot() { return {Cells().begin(), Cells().end()}; }
};

}  // namespace SaveTest
