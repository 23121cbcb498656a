/*
 * Boots the game without a window and checks how its home screen leads into the sandbox, puzzle
 * and destruction modes and the palette. A test steps frames until the gameplay controller exists,
 * gives the home screen 30 more frames to settle, then clicks buttons through SimulateClick and
 * steps on before reading the result. Clicks and checks happen between steps, so whatever a click
 * starts needs frames before it shows. The save store, data folder, input and random state are
 * process-wide; SetUp therefore resets them before the loop exists, and TearDown puts the store
 * and folder back.
 */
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
#include "meta/Notifications/NotificationPlatform.h"
#include "world/Boot/SplashCanvasController.h"
#include "world/Flow/GameplayController.h"
#include "world/Destruction/DestructionModePage.h"
#include "world/Destruction/DestructionModePageItemView.h"
#include "world/Destruction/DestructionModeView.h"
#include "world/Hud/GameUI.h"
#include "world/Palette/ElementItemView.h"
#include "world/Palette/ElementOptionPanel.h"
#include "world/Unlock/ElementSellingPopupUI.h"
#include "world/PixelWorld.h"

using namespace Tessark;
namespace fs = std::filesystem;

namespace {

// The program's own start: the boot scene, the consent and ad stand-ins, then the gameplay
// scene, on a hand-stepped loop with a fresh data folder.
struct GameScenes : ::testing::Test {
    // The running test's name is part of the path, so two tests of this fixture never share saved
    // data.
    fs::path dir = fs::temp_directory_path() / (std::string("tessark_game_scenes_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Engine::FrameLoop> loop;
    // SetUp reads this, so it must be set before then; a derived fixture's constructor is early
    // enough.
    bool laterLaunch = false;

    void SetUp() override {
        fs::remove_all(dir);
        Engine::DataFolder::SetOverride(dir);
        Engine::SaveFileStore::ResetDefault();
        Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
        Engine::Screen::Set(540, 960);
        // A fixed seed makes the random draws start from the same state in each test.
        Engine::Random::InitState(7);
        Engine::Input::Reset();
        Engine::UI::EventSystem::Reset();
        loop = std::make_unique<Engine::FrameLoop>();
        // Written before the boot scene loads, so the game finds the flag already stored when it
        // starts.
        if (laterLaunch) Engine::SaveFileStore::Default().Save("IsShowTutorial", true);
        // A failed registration ends SetUp here; GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(App::RegisterGameplayScene(loop->scenes(), TESSARK_CONTENT_DIR));
        App::RegisterBootScene(loop->scenes(), {.headless = true});
        loop->scenes().LoadScene(App::BootSceneName);
    }
    void TearDown() override {
        // The order matters: the scenes go first, while their store still exists. The store writes
        // back as it closes, so it must close while the override still points at the test's
        // folder, and the folder is deleted last.
        loop.reset();
        Engine::SaveFileStore::ResetDefault();
        Engine::DataFolder::SetOverride({});
        fs::remove_all(dir);
    }
    // Input opens the frame, UI events are handled next, and the scenes step last. Each step is
    // 1/60 s, so Frames(120) plays two seconds of game time however fast the machine runs.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::Input::BeginFrame();
            Engine::UI::EventSystem::Process();
            loop->Step(1.f / 60);
        }
    }
    // Null until the gameplay scene holds its controller, which is what the waiting loops test
    // for.
    GameplayController* Flow() const { return loop->scenes().FindObjectOfType<GameplayController>(true); }
};

TEST_F(GameScenes, BootLeadsIntoTheGameplaySceneWithItsPartsWired) {
    // Waits at most 900 frames, 15 seconds of game time, and stops early once the controller
    // appears. The loop also ends on a timeout, so the assertion after it tells the two apart.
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

    // Every start leaves a month of daily reminders ahead.
    EXPECT_EQ(Notifications::LocalNotificationPlatform::Default().scheduled().size(), 30u);
}

// A launch after the first: the tutorial has run already.
struct LaterLaunch : GameScenes {
    // GoogleTest constructs the fixture before calling SetUp, so the flag is in place when the
    // store is filled.
    LaterLaunch() { laterLaunch = true; }
};

TEST_F(GameScenes, TheFirstLaunchHidesTheLoadingScreenAndLeadsOnlyIntoTheSandbox) {
    for (int i = 0; i < 900 && !Flow(); ++i) Frames(1);
    ASSERT_NE(Flow(), nullptr);
    Frames(30);
    auto* splash = Util::SplashCanvasController::Instance();
    ASSERT_NE(splash, nullptr);
    // The splash object outlives the boot but is inactive, so the test checks its visibility and
    // not its absence.
    EXPECT_FALSE(splash->gameObject().activeInHierarchy());
    auto* gameUI = loop->scenes().FindObjectOfType<UI::GameUI>(true);
    ASSERT_NE(gameUI, nullptr);
    // SimulateClick returns false when the button does not take the click, as here on a first
    // launch.
    EXPECT_FALSE(gameUI->playPuzzleBtn->SimulateClick());
    // This fixture leaves the key unwritten and the fallback is false, so true means the game
    // stored it during this launch.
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
    // Checked on top of the mode, because the mode alone would not show that a level was loaded.
    ASSERT_NE(Flow()->CurrentLevel(), nullptr);
    EXPECT_FALSE(Flow()->IsGameOver());
    // A fresh level is neither won nor lost after a few polls.
    Frames(180);
    EXPECT_FALSE(Flow()->IsGameOver());
}

TEST_F(LaterLaunch, TheHomeScreenOpensTheDestructionMaps) {
    for (int i = 0; i < 900 && !Flow(); ++i) Frames(1);
    ASSERT_NE(Flow(), nullptr);
    Frames(30);
    auto* gameUI = loop->scenes().FindObjectOfType<UI::GameUI>(true);
    auto* maps = loop->scenes().FindObjectOfType<DestructionModeView>(true);
    ASSERT_NE(gameUI, nullptr);
    ASSERT_NE(maps, nullptr);
    // Closed beforehand, so the later check proves that the click opened it.
    EXPECT_FALSE(maps->IsDisplayed());
    ASSERT_TRUE(gameUI->destructionBtn->SimulateClick());
    Frames(30);
    EXPECT_TRUE(maps->IsDisplayed());

    // The first map of the first page is free: playing it starts the destruction mode.
    ASSERT_NE(maps->basicPage, nullptr);
    ASSERT_NE(maps->basicPage->contentHolder, nullptr);
    auto tiles = maps->basicPage->contentHolder->GetComponentsInChildren<DestructionModePageItemView>();
    ASSERT_FALSE(tiles.empty());
    ASSERT_TRUE(tiles.front()->mainBtn->SimulateClick());
    Frames(120);
    EXPECT_EQ(Flow()->CurrentGameMode(), GameMode::Destruction);
    auto* world = loop->scenes().FindObjectOfType<PixelWorld>(true);
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->gameObject().activeInHierarchy());
    // Counts the cells whose material is not 0; an empty world would give 0 and fail the check
    // below.
    int filled = 0;
    for (int y = 0; y < PixelWorld::height; ++y)
        for (int x = 0; x < PixelWorld::width; ++x) filled += world->GetPixel(x, y).materialId != 0 ? 1 : 0;
    EXPECT_GT(filled, 1000) << "the map's picture should fill the world";
}

TEST_F(LaterLaunch, ALockedPaletteItemOpensItsUnlockPopup) {
    for (int i = 0; i < 900 && !Flow(); ++i) Frames(1);
    ASSERT_NE(Flow(), nullptr);
    Frames(30);
    auto* gameUI = loop->scenes().FindObjectOfType<UI::GameUI>(true);
    auto* palette = loop->scenes().FindObjectOfType<UI::ElementOptionPanel>(true);
    auto* popup = loop->scenes().FindObjectOfType<UI::ElementSellingPopupUI>(true);
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(gameUI->playSandboxBtn->SimulateClick());
    Frames(60);
    ASSERT_TRUE(palette->openBtn->SimulateClick());
    Frames(30);
    ASSERT_TRUE(palette->IsDisplay());
    // Borrowed from the palette's item, which keeps ownership; it must not be used after that item
    // is gone.
    const Data::ElementShopItemSO* locked = nullptr;
    // Skips null entries and items priced 0 and takes the first one left: prices of 0, 0 and 500
    // would pick the third.
    for (const auto& item : palette->Items())
        if (item && item->price > 0) {
            locked = item.get();
            break;
        }
    ASSERT_NE(locked, nullptr) << "the shipped palette has no priced item";
    auto* view = palette->FindItemView(locked->name);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->mainBtn->SimulateClick());
    Frames(30);
    EXPECT_TRUE(popup->IsDisplay());
    // Fatal on purpose, since the next line dereferences the optional.
    ASSERT_TRUE(popup->PreviewData().has_value());
    EXPECT_EQ(popup->PreviewData()->name, locked->name);
}

}  // namespace
