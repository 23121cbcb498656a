#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BootScene.h"
#include "app/GameplayScene.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "world/Boot/SplashCanvasController.h"
#include "world/Flow/GameplayController.h"
#include "world/Hud/GameUI.h"
#include "world/PixelWorld.h"

using namespace Tessark;
namespace fs = std::filesystem;

namespace {

// The program's own start: the boot scene, the consent and ad stand-ins, then the gameplay
// scene, on a hand-stepped loop with a fresh data folder.
struct GameScenes : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / (std::string("tessark_game_scenes_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Engine::FrameLoop> loop;
    bool laterLaunch = false;

    void SetUp() override {
        fs::remove_all(dir);
        Engine::DataFolder::SetOverride(dir);
        Engine::SaveFileStore::ResetDefault();
        Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
        Engine::Screen::Set(540, 960);
        Engine::Random::InitState(7);
        Engine::Input::Reset();
        Engine::UI::EventSystem::Reset();
        loop = std::make_unique<Engine::FrameLoop>();
        if (laterLaunch) Engine::SaveFileStore::Default().Save("IsShowTutorial", true);
        ASSERT_TRUE(App::RegisterGameplayScene(loop->scenes(), TESSARK_CONTENT_DIR));
        App::RegisterBootScene(loop->scenes(), {.headless = true});
        loop->scenes().LoadScene(App::BootSceneName);
    }
    void TearDown() override {
        loop.reset();
        Engine::SaveFileStore::ResetDefault();
        Engine::DataFolder::SetOverride({});
        fs::remove_all(dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::Input::BeginFrame();
            Engine::UI::EventSystem::Process();
            loop->Step(1.f / 60);
        }
    }
    GameplayController* Flow() const { return loop->scenes().FindObjectOfType<GameplayController>(true); }
};

TEST_F(GameScenes, BootLeadsIntoTheGameplaySceneWithItsPartsWired) {
    for (int i = 0; i < 900 && !Flow(); ++i) Frames(1);
    ASSERT_NE(Flow(), nullptr) << "the gameplay scene never activated";
    Frames(30);
    auto* gameUI = loop->scenes().FindObjectOfType<UI::GameUI>(true);
    auto* world = loop->scenes().FindObjectOfType<PixelWorld>(true);
    ASSERT_NE(gameUI, nullptr);
    ASSERT_NE(world, nullptr);
    ASSERT_NE(gameUI->playSandboxBtn, nullptr);

    // Home: the sandbox button leads into the sandbox behind its fade.
    ASSERT_TRUE(gameUI->playSandboxBtn->SimulateClick());
    Frames(120);
    EXPECT_EQ(Flow()->CurrentGameMode(), GameMode::Sandbox);
    ASSERT_TRUE(world->gameObject().activeInHierarchy());
    ASSERT_TRUE(world->IsBuilt());
}

// A launch after the first: the tutorial has run already.
struct LaterLaunch : GameScenes {
    LaterLaunch() { laterLaunch = true; }
};

TEST_F(GameScenes, TheFirstLaunchHidesTheLoadingScreenAndLeadsOnlyIntoTheSandbox) {
    for (int i = 0; i < 900 && !Flow(); ++i) Frames(1);
    ASSERT_NE(Flow(), nullptr);
    Frames(30);
    auto* splash = Util::SplashCanvasController::Instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->gameObject().activeInHierarchy());
    auto* gameUI = loop->scenes().FindObjectOfType<UI::GameUI>(true);
    ASSERT_NE(gameUI, nullptr);
    EXPECT_FALSE(gameUI->playPuzzleBtn->SimulateClick());
    EXPECT_TRUE(Engine::SaveFileStore::Default().Load<bool>("IsShowTutorial", false));
}

TEST_F(LaterLaunch, ThePuzzleButtonLoadsTheFirstLevelFromItsContent) {
    for (int i = 0; i < 900 && !Flow(); ++i) Frames(1);
    ASSERT_NE(Flow(), nullptr);
    Frames(30);
    auto* gameUI = loop->scenes().FindObjectOfType<UI::GameUI>(true);
    ASSERT_NE(gameUI, nullptr);
    ASSERT_TRUE(gameUI->playPuzzleBtn->SimulateClick());
    Frames(120);
    EXPECT_EQ(Flow()->CurrentGameMode(), GameMode::Puzzle);
    ASSERT_NE(Flow()->CurrentLevel(), nullptr);
    EXPECT_FALSE(Flow()->IsGameOver());
    // A fresh level is neither won nor lost after a few polls.
    Frames(180);
    EXPECT_FALSE(Flow()->IsGameOver());
}

}  // namespace
