#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "sim/MaterialLoader.h"
#include "sim/TestTables.h"
#include "world/FakePixelWorld.h"
#include "world/PixelWorld.h"

using namespace Tessark;
using Engine::Input;
using Engine::Screen;
using Simulator::Pixel;
using M = Simulator::PixelMaterialId;
using Simulator::Id;

namespace {

struct IntroFixture : ::testing::Test {
    std::unique_ptr<Engine::FrameLoop> loop;
    Engine::Scene* scene = nullptr;
    FixedWorldHud hud;
    PixelWorld* world = nullptr;
    FakePixelWorld* intro = nullptr;
    std::unique_ptr<Engine::Jobs::JobSystem> jobs;

    void SetUp() override {
        Input::Reset();
        Screen::Set(270, 480);
        Screen::SetSafeArea({});
        Engine::Random::InitState(5);
        NewLoop();
    }
    void TearDown() override {
        loop.reset();
        Input::Reset();
    }
    // A fresh frame loop (game time from 0) with an empty home scene.
    void NewLoop() {
        loop.reset();
        world = nullptr;
        intro = nullptr;
        loop = std::make_unique<Engine::FrameLoop>();
        loop->scenes().Register("Home", [](Engine::Scene& s) {
            s.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        });
        scene = loop->scenes().LoadScene("Home");
    }

    // The main world and the intro world side by side, the intro world finding the main
    // one as it wakes; the main world's own step is paused.
    void Make(std::vector<Simulator::PixelMaterialSO> assets = Simulator::Testing::InertAssets(), int threads = 0) {
        Engine::GameObject& w = scene->CreateGameObject("PixelWorld");
        w.SetActive(false);
        world = &w.AddComponent<PixelWorld>();
        world->_pixelMaterialSOList = std::move(assets);
        world->Construct({nullptr, nullptr, &hud, nullptr, nullptr, nullptr, nullptr});
        Engine::GameObject& f = scene->CreateGameObject("FakePixelWorld");
        f.SetActive(false);
        intro = &f.AddComponent<FakePixelWorld>();
        intro->Construct(&hud);
        jobs = std::make_unique<Engine::Jobs::JobSystem>(threads);
        intro->SetJobSystem(jobs.get());
        w.SetActive(true);
        f.SetActive(true);
        world->SetPaused(true);
        Frame();
    }
    void Frame() {
        loop->Step(1.f / 60);
        Input::BeginFrame();
    }
    std::vector<Pixel> Cells() const {
        auto b = intro->Simulation().PixelBuffer();
        return {b.begin(), b.end()};
    }
};

bool SameCells(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pixel)) == 0;
}

TEST_F(IntroFixture, TakesTheSharedTablesWhenTheMainWorldBuildsThem) {
    Make();
    ASSERT_TRUE(intro->CanSimulate());
    EXPECT_EQ(intro->GetPixelWorld(), world);
    EXPECT_EQ(FakePixelWorld::width, 192);
    EXPECT_EQ(intro->Simulation().Width(), 192);
    EXPECT_EQ(intro->Simulation().Factory().TotalElement(), world->Factory().TotalElement());
    ASSERT_TRUE(intro->ColorTexture());
    EXPECT_EQ(intro->ColorTexture()->width(), 192);
    EXPECT_EQ(intro->ColorTexture()->height(), FakePixelWorld::height);
    EXPECT_EQ(intro->HeatGlowTexture()->height(), FakePixelWorld::height);
    for (const Pixel& p : intro->Simulation().PixelBuffer()) ASSERT_EQ(p.hasValue, 0);
}

// The rows of the screen less the top banner (the toolbar is not subtracted); the sprite
// is squeezed to the screen's rows less the banner and moved down by half the banner.
TEST_F(IntroFixture, SizeFollowsTheCameraLessTheTopBanner) {
    struct Case { int sw, sh; int rows; float scale; };
    // 0.45: ceil(192 / 0.45) = 427, floor 426; 0.5625: 342, floor 341; 0.75: 342, floor 256.
    for (const Case c : {Case{270, 600, 427 - 10, (426.f - 10) / 417}, Case{270, 480, 332, (341.f - 10) / 332},
                         Case{600, 800, 332, (256.f - 10) / 332}}) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh);
        Screen::Set(c.sw, c.sh);
        hud.bottomCells = 20;
        hud.topCells = 10;
        Make();
        EXPECT_EQ(FakePixelWorld::height, c.rows);
        EXPECT_EQ(intro->Simulation().Height(), c.rows);
        EXPECT_FLOAT_EQ(intro->WorldSpriteScaleY(), c.scale);
        Engine::GameObject* sprite = intro->gameObject().Find("IntroWorldSprite");
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->rectTransform().localPosition.y, -0.05f);
        Engine::Destroy(&world->gameObject());
        Engine::Destroy(&intro->gameObject());
        Frame();
    }
}

TEST_F(IntroFixture, ListeningToAWorldThatIsBuiltTakesItsTablesAtOnce) {
    Engine::GameObject& w = scene->CreateGameObject("PixelWorld");
    world = &w.AddComponent<PixelWorld>();
    world->_pixelMaterialSOList = Simulator::Testing::InertAssets();
    Frame();
    ASSERT_TRUE(world->Factory().IsValid());
    Engine::GameObject& f = scene->CreateGameObject("Other");
    f.SetActive(false);
    intro = &f.AddComponent<FakePixelWorld>();
    intro->ListenTo(*world);
    EXPECT_TRUE(intro->CanSimulate());
}

// An intro world destroyed before the main world's first frame leaves a handler behind
// that must do nothing.
TEST_F(IntroFixture, AnIntroWorldDestroyedBeforeTheTablesIgnoresThem) {
    Engine::GameObject& w = scene->CreateGameObject("PixelWorld");
    w.SetActive(false);
    world = &w.AddComponent<PixelWorld>();
    world->_pixelMaterialSOList = Simulator::Testing::InertAssets();
    Engine::GameObject& f = scene->CreateGameObject("FakePixelWorld");
    intro = &f.AddComponent<FakePixelWorld>();
    Frame();
    EXPECT_EQ(intro->GetPixelWorld(), world);
    Engine::Destroy(&f);
    Frame();
    w.SetActive(true);
    Frame();
    EXPECT_TRUE(world->IsBuilt());
}

TEST_F(IntroFixture, CreateWorldWithoutTheLevelResourceIsLoggedAndChangesNothing) {
    Make();
    const auto dir = std::filesystem::temp_directory_path() / "tessark-intro-empty";
    std::filesystem::create_directories(dir);
    Engine::Resources::SetRoot(dir);
    Engine::Log::Capture log;
    EXPECT_FALSE(intro->CreateWorld());
    EXPECT_TRUE(log.Contains("IntroLevel"));
    for (const Pixel& p : intro->Simulation().PixelBuffer()) ASSERT_EQ(p.hasValue, 0);
    Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
}

// Every frame steps the world and uploads its picture; a paused intro world still draws
// what is written into it, and its still picture is not applied again.
TEST_F(IntroFixture, FramesStepAndUploadAndAPausedWorldStillDraws) {
    Make();
    Simulator::SimRandom rnd(3);
    const int x = 40, y = 100;
    auto put = [&](int at) {
        intro->Simulation().PixelBuffer()[static_cast<size_t>(intro->ToFlat(at, y))] =
            intro->Simulation().Factory().CreatePixel(at, y, M::Wall, rnd);
    };
    put(x - 1);
    const uint64_t version = intro->ColorTexture()->version();
    Frame();
    EXPECT_EQ(intro->Simulation().FrameCount(), 2);
    EXPECT_GT(intro->ColorTexture()->version(), version);
    EXPECT_EQ(intro->ColorTexture()->GetPixel(x - 1, y).a, 255);
    // The step started at the end of the last frame is still shown; none comes after it.
    intro->_isPaused = true;
    Frame();
    EXPECT_EQ(intro->Simulation().FrameCount(), 3);
    const uint64_t still = intro->ColorTexture()->version();
    Frame();
    EXPECT_EQ(intro->Simulation().FrameCount(), 3);
    EXPECT_EQ(intro->ColorTexture()->version(), still);
    put(x);
    Frame();
    EXPECT_EQ(intro->Simulation().FrameCount(), 3);
    EXPECT_GT(intro->ColorTexture()->version(), still);
    EXPECT_EQ(intro->ColorTexture()->GetPixel(x, y).a, 255);
    intro->gameObject().SetActive(false);
    Frame();
    intro->_isPaused = false;
    Frame();
    EXPECT_EQ(intro->Simulation().FrameCount(), 3);
}

// A heat glow that stays clear is applied once and then left alone; a cell that starts to
// glow is in the glow texture in its frame, and so is its cooling down.
TEST_F(IntroFixture, TheHeatGlowIsAppliedOnlyWhenItChanges) {
    auto assets = Simulator::Testing::InertAssets();
    auto& iron = Simulator::Testing::Asset(assets, M::Iron);
    iron.upperAggregateTemperature = 1000;
    iron.hotMaterials = {M::Water};
    iron.concreteBehaviourType = Simulator::ConcreteBehaviourType::None;
    Make(assets);
    Frame();
    const uint64_t clear = intro->HeatGlowTexture()->version();
    EXPECT_EQ(intro->HeatGlowTexture()->GetPixel(0, 0).r, 255);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(intro->HeatGlowTexture()->version(), clear);
    Simulator::SimRandom rnd(3);
    Pixel hot = intro->Simulation().Factory().CreatePixel(50, 60, M::Iron, rnd);
    hot.temperature = 900;
    intro->Simulation().PixelBuffer()[static_cast<size_t>(intro->ToFlat(50, 60))] = hot;
    Frame();
    EXPECT_GT(intro->HeatGlowTexture()->version(), clear);
    EXPECT_GT(intro->HeatGlowTexture()->GetPixel(50, 60).a, 0);
    intro->Simulation().PixelBuffer()[static_cast<size_t>(intro->ToFlat(50, 60))].temperature = 20;
    const uint64_t glowing = intro->HeatGlowTexture()->version();
    Frame();
    EXPECT_GT(intro->HeatGlowTexture()->version(), glowing);
    EXPECT_EQ(intro->HeatGlowTexture()->GetPixel(50, 60).a, 0);
}

TEST_F(IntroFixture, PointerDownCopiesTheCellUnderIt) {
    Make();
    Simulator::SimRandom rnd(3);
    const int x = 40, y = 100;
    intro->Simulation().PixelBuffer()[static_cast<size_t>(intro->ToFlat(x, y))] =
        intro->Simulation().Factory().CreatePixel(x, y, M::Wall, rnd);
    const float sx = (x + 0.5f) * Screen::width() / 192.f;
    const float sy = (y + 0.5f) * hud.GetSafeHeightSP() / FakePixelWorld::height;
    Input::PointerDown({sx, sy});
    Frame();
    EXPECT_EQ(intro->MousePosToPixelWorld().x, x);
    EXPECT_EQ(intro->MousePosToPixelWorld().y, y);
    EXPECT_EQ(intro->DebugPixel().materialId, Id(M::Wall));
    EXPECT_EQ(intro->DebugPixel().x, x);
}

TEST_F(IntroFixture, DisposeReleasesTexturesAndStopsTheWorld) {
    Make();
    intro->Dispose();
    EXPECT_FALSE(intro->CanSimulate());
    EXPECT_FALSE(intro->ColorTexture());
    Frame();
    EXPECT_FALSE(intro->CreateWorld());
}

// ---- the shipped intro level -------------------------------------------------------

struct ShippedIntroTest : IntroFixture {
    // The shipped material assets, loaded once for the whole program.
    static const std::vector<Simulator::PixelMaterialSO>* Assets() {
        static const auto assets = Simulator::LoadMaterialAssets(TESSARK_CONTENT_DIR);
        return assets ? &*assets : nullptr;
    }
    void SetUp() override {
        IntroFixture::SetUp();
        if (!std::filesystem::exists(std::filesystem::path(TESSARK_CONTENT_DIR) / "IntroLevel.json") || !Assets())
            GTEST_SKIP() << "no intro level or material content yet";
        Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
    }
    // A fresh home screen from an engine seed, the intro level loaded and `frames` run.
    std::vector<Pixel> Run(uint64_t seed, int threads, int frames) {
        NewLoop();
        Engine::Random::InitState(seed);
        Make(*Assets(), threads);
        EXPECT_TRUE(intro->CreateWorld());
        for (int i = 0; i < frames; ++i) Frame();
        return Cells();
    }
};

TEST_F(ShippedIntroTest, TheIntroLevelRunsAndItsPictureChanges) {
    Make(*Assets(), 4);
    ASSERT_TRUE(intro->CreateWorld());
    Frame();
    const auto first = intro->ColorTexture()->GetRawTextureData();
    const std::vector<Engine::Color32> before(first.begin(), first.end());
    int occupied = 0, clouds = 0, thunder = 0;
    for (const Pixel& p : intro->Simulation().PixelBuffer()) {
        occupied += p.hasValue != 0 ? 1 : 0;
        clouds += p.y >= 236 && p.materialId == Id(M::Cloud) ? 1 : 0;
        thunder += p.materialId == Id(M::ThunderCloud) ? 1 : 0;
    }
    // The sky is authored: white clouds, and no empty row for the cloud rule to storm.
    EXPECT_GT(occupied, 1000);
    EXPECT_GT(clouds, 0);
    EXPECT_EQ(thunder, 0);
    const int frames = intro->Simulation().FrameCount();
    for (int i = 0; i < 60; ++i) Frame();
    const auto later = intro->ColorTexture()->GetRawTextureData();
    int changed = 0;
    for (size_t i = 0; i < later.size(); ++i)
        changed += std::memcmp(&later[i], &before[i], sizeof(Engine::Color32)) != 0 ? 1 : 0;
    EXPECT_GT(changed, 50);
    EXPECT_EQ(intro->Simulation().FrameCount(), frames + 60);
}

TEST_F(ShippedIntroTest, TheSameSeedGivesTheSameCellsOnAnyThreadCount) {
    const std::vector<Pixel> reference = Run(11, 0, 40);
    EXPECT_TRUE(SameCells(reference, Run(11, 1, 40)));
    EXPECT_TRUE(SameCells(reference, Run(11, 8, 40)));
    EXPECT_FALSE(SameCells(reference, Run(12, 8, 40)));
}

// With four threads each frame starts the next frame's step: a level loaded while it runs is
// stepped by it afresh, as in place; the world hidden meanwhile leaves no step running and
// steps no more until shown, when it shows that step; destroyed, it waits for it first.
TEST_F(ShippedIntroTest, AStepRunningWhenTheLevelIsLoadedOrTheWorldHiddenOrDestroyedEndsFirst) {
    auto level = Data::ParseLevelData(*Engine::Resources::LoadText(Data::IntroLevelResourceName));
    ASSERT_TRUE(level.has_value());
    auto run = [&](bool ahead) {
        const bool was = FakePixelWorld::referenceTicks;
        FakePixelWorld::referenceTicks = !ahead;
        NewLoop();
        Engine::Random::InitState(21);
        Make(*Assets(), 4);
        // The main world draws from the engine source every frame too, as it does not on the
        // home screen.
        world->gameObject().SetActive(false);
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(intro->Simulation().StepRunning(), ahead);
        intro->Simulation().CreateLevel(*level, 8u);
        // Read after a frame, the cells are those of the step started for the next one.
        for (int i = 0; i < (ahead ? 5 : 6); ++i) Frame();
        FakePixelWorld::referenceTicks = was;
        return Cells();
    };
    const std::vector<Pixel> inPlace = run(false);
    EXPECT_TRUE(SameCells(run(true), inPlace));

    EXPECT_TRUE(intro->Simulation().TickStarted());
    intro->gameObject().SetActive(false);
    EXPECT_FALSE(intro->Simulation().StepRunning());
    const int steps = intro->Simulation().FrameCount();
    const std::vector<Pixel> hidden = Cells();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(intro->Simulation().FrameCount(), steps);
    EXPECT_TRUE(SameCells(Cells(), hidden));
    intro->gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(intro->Simulation().FrameCount(), steps + 1);
    EXPECT_TRUE(intro->Simulation().StepRunning());
    Engine::Destroy(&intro->gameObject());
    Frame();
    EXPECT_EQ(loop->scenes().FindObjectOfType<FakePixelWorld>(true), nullptr);
}

}  // namespace
