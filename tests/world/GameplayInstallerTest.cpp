/*
 * Checks that loading a gameplay scene puts a single user record and the flags into the scene's
 * container, and that pause and quit write the record while resume does not. Each test has its own
 * store file, which LoadScene gives to the installer while the scene is being built. A record that
 * a test wants loaded must therefore be saved before LoadScene.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/FrameLoop.h"
#include "engine/store/KeyValueStore.h"
#include "sdk/RemoteConfigStaticValueHandler.h"
#include "world/Installers/GameplayInstaller.h"
#include "shared/Models/UserData.h"

using namespace Tessark;

namespace {

struct InstallerFixture : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<Engine::SaveFileStore> store;

    void SetUp() override {
        // The test name in the path keeps the tests from sharing a save file.
        dir = std::filesystem::temp_directory_path() /
              ("tessark-installer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<Engine::SaveFileStore>(dir / "SaveFile.json");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A gameplay scene holding only the installer, loaded through the engine's scene
    // manager so that the installer runs before injection, as in the game.
    GameplayInstaller* LoadScene(Engine::FrameLoop& loop, Engine::DiContainer** container = nullptr) {
        // The scene builder captures this local by reference, so it may run only while this
        // function does.
        GameplayInstaller* installer = nullptr;
        loop.scenes().Register("GameplayScene", [&](Engine::Scene& scene) {
            auto& obj = scene.CreateGameObject("Installer");
            installer = &obj.AddComponent<GameplayInstaller>();
            // Set before the installer is added to the scene, so that it finds the test's own file
            // when it runs.
            installer->_store = store.get();
            scene.AddInstaller(installer->AsInstaller());
        });
        Engine::Scene* scene = loop.scenes().LoadScene("GameplayScene");
        if (container) *container = &scene->container();
        return installer;
    }
};

TEST_F(InstallerFixture, MissingRecordGivesOneFreshRecordAndTheFrozenFlagsExist) {
    Engine::FrameLoop loop;
    Engine::DiContainer* container = nullptr;
    GameplayInstaller* installer = LoadScene(loop, &container);
    Models::UserData* first = container->TryResolve<Models::UserData>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, installer->userData());
    // The same address twice shows that the record is shared, not made anew for each request.
    EXPECT_EQ(first, container->TryResolve<Models::UserData>());
    EXPECT_EQ(first->level, 0);
    EXPECT_EQ(first->money, 0);
    EXPECT_NE(container->TryResolve<RemoteConfigStaticValueHandler>(), nullptr);
}

TEST_F(InstallerFixture, StoredRecordIsLoaded) {
    Models::UserData saved;
    saved.level = 7;
    saved.money = 1234.5;
    saved.Save(*store);
    Engine::FrameLoop loop;
    Engine::DiContainer* container = nullptr;
    LoadScene(loop, &container);
    EXPECT_EQ(container->Resolve<Models::UserData>().level, 7);
    EXPECT_DOUBLE_EQ(container->Resolve<Models::UserData>().money, 1234.5);
}

TEST_F(InstallerFixture, OnlyPauseAndQuitWriteTheRecord) {
    Engine::FrameLoop loop;
    GameplayInstaller* installer = LoadScene(loop);
    loop.Step(1.f / 60);
    // Each save below follows a new amount, 500, then 800, then 900, so a value left from an
    // earlier save cannot pass the next check.
    installer->userData()->money = 500;
    loop.scenes().BroadcastPause(false);  // a resume saves nothing
    // The missing key also shows that loading the scene and stepping a frame wrote nothing.
    EXPECT_FALSE(store->KeyExists("UserData"));
    loop.scenes().BroadcastPause(true);
    EXPECT_DOUBLE_EQ(Models::UserData::Load(*store).money, 500);
    installer->userData()->money = 800;
    loop.scenes().BroadcastPause(true);  // a second pause in a row saves again
    EXPECT_DOUBLE_EQ(Models::UserData::Load(*store).money, 800);
    installer->userData()->money = 900;
    // Until this call the store still holds 800; the 900 exists only in memory.
    loop.Quit();
    EXPECT_DOUBLE_EQ(Models::UserData::Load(*store).money, 900);
}

}  // namespace
