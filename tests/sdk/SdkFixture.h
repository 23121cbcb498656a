#pragma once
// A headless boot scene for SDK tests: a fresh data folder, fresh stand-ins, a frame loop
// stepped by hand, and the facade object with its analytics controller, overlay and
// attribution components.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/tasks/MainThread.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/util/Resources.h"
#include "sdk/Attribution/AppsFlyerManager.h"
#include "sdk/Attribution/MappingUserIdTracking.h"
#include "sdk/Consent/GDPRScript.h"
#include "sdk/Runtime/AdManager.h"
#include "sdk/Runtime/AnalyticController.h"
#include "sdk/Runtime/UtilityCanvas.h"
#include "sdk/local/AdNetwork.h"
#include "sdk/local/LocalAttribution.h"
#include "sdk/local/LocalConsent.h"
#include "sdk/local/LocalFirebase.h"

namespace SdkTest {
using namespace Tessark::Engine;
using namespace CorvaneSDK::Ads::Runtime;
namespace Local = CorvaneSDK::Local;

// The process id keeps parallel test processes apart and the counter keeps folders apart within
// one process. Removing the path first clears what an earlier process with the same id may have
// left behind.
inline std::filesystem::path FreshDataFolder() {
    static std::atomic<int> n{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("tessark_sdk_test_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Drops every stand-in and store so the next use starts over on the current data folder.
inline void ReopenServices() {
    SaveFileStore::ResetDefault();
    Local::LocalStore::Reset();
    Local::LocalFirebase::Reset();
    Local::AdNetwork::ResetAll();
    Local::LocalAppsFlyer::Reset();
    Local::LocalConsent::Reset();
}

inline void UseFolder(const std::filesystem::path& dir) {
    DataFolder::SetOverride(dir);
    Resources::SetRoot(TESSARK_CONTENT_DIR);
    Local::Network::SetReachable(true);
    Local::LocalDevice::SetAdvertisingIdAvailable(true);
    Game::GDPRScript::HasUserConsent = false;
    // Plain stand-ins: every load fills at once, nothing reports by itself; a test that
    // wants the shipped network behaviour asks for it.
    Local::AdNetwork::UseSettings(nlohmann::json::object());
    // Comes last so that the services are next opened with the folder and network settings chosen
    // above.
    ReopenServices();
}

// Leaves analyticController and utilityCanvas for BootScene to fill in, since they point at
// components that do not exist yet.
inline AdManager::Settings TestSettings() {
    AdManager::Settings s;
    s.applovinConfig.appKey = "test-key";
    s.applovinConfig.interID = "inter";
    s.applovinConfig.rewardID = "reward";
    s.applovinConfig.bannerID = "banner";
    s.applovinConfig.aoaID = "aoa";
    AdServices::AdmobConfig admob;
    admob.bannerID = "collap";
    admob.bannerIsCollapsible = true;
    s.admobConfig = admob;
    return s;
}

inline void Pump(FrameLoop& loop, float seconds, float dt = 0.1f) {
    // Adding one half rounds to the nearest whole frame, so a quotient just under a whole number
    // loses no frame: 0.6 s at 0.1 s gives 6 steps, while 0.04 s gives none.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) loop.Step(dt);
}

struct BootScene {
    FrameLoop loop;
    GameObject* root = nullptr;
    AdManager* ads = nullptr;
    AnalyticController* analytics = nullptr;
    UtilityCanvas* canvas = nullptr;

    explicit BootScene(AdManager::Settings settings = TestSettings()) {
        loop.scenes().Register("Boot", [](Scene& s) { s.CreateGameObject("AdManager"); });
        Scene* scene = loop.scenes().LoadScene("Boot");
        root = scene->Find("AdManager");
        root->AddComponent<AppsFlyerManager>(AppsFlyerManager::Settings{"dev-key", false, ""});
        root->AddComponent<MappingUserIdTracking>();
        analytics = &root->AddComponent<AnalyticController>();
        canvas = &root->CreateChild("UtilityCanvas").AddComponent<UtilityCanvas>();
        // The settings carry raw pointers into the scene, so the analytics and canvas components
        // have to exist before AdManager is added. Values a caller passed in these two fields are
        // overwritten.
        settings.analyticController = analytics;
        settings.utilityCanvas = canvas;
        ads = &root->AddComponent<AdManager>(std::move(settings));
    }
    ~BootScene() {
        // The loop quits while the static pointers are still set; they are cleared afterwards
        // because they would otherwise outlive the scene and leave the next test with dangling
        // instances.
        loop.Quit();
        AdManager::Instance = nullptr;
        AnalyticController::Instance = nullptr;
        CorvaneSDK::Ads::Core::FirebaseService::Instance = nullptr;
        AppsFlyerManager::Instance = nullptr;
        MappingUserIdTracking::Instance = nullptr;
    }
    // Starts the mediation and lets every ad load.
    void StartAds() {
        // Half a second, five frames, passes before Init and again after it.
        Pump(loop, 0.5f);
        ads->Init();
        Pump(loop, 0.5f);
    }
    Local::AnalyticsRecorder& recorder() { return Local::LocalFirebase::Instance().recorder(); }
    static Local::AdNetwork& Max() { return Local::AdNetwork::Max(); }
    static Local::AdNetwork& Admob() { return Local::AdNetwork::Admob(); }
};

struct SdkTestBase : ::testing::Test {
    void SetUp() override {
        dir = FreshDataFolder();
        UseFolder(dir);
        Time::SetTimeScale(1);
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        // The stores are dropped before the override is cleared and the folder deleted, so no
        // service stays open on a folder that is gone.
        ReopenServices();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

}  // namespace SdkTest
