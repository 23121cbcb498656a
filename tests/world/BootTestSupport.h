/*
 * The fixture's SetUp installs the fake service globally, then a BootRun registers its scenes on
 * construction and Start loads the boot scene, which fills in the run's pointers. From there a
 * test steps run.loop and reads the recorded counts and times. Several runs can follow each other
 * within one test to play repeated launches: each has its own loop, while saved data stays in the
 * default store. A run is ended before the next one begins.
 */
#pragma once
// A boot scene for the boot-sequence tests: consent component, loading screen and game
// manager on a hand-stepped frame loop, a scripted consent platform, a fake analytics
// service holding the remote record and fake app-open ad calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <typeinfo>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "sdk/Core/FirebaseService.h"
#include "sdk/Runtime/FirebaseServices/RemoteConfig.h"
#include "sdk/SdkFixture.h"
#include "world/Boot/GameManager.h"
#include "world/Boot/SplashCanvasController.h"

namespace BootTest {
using namespace Tessark;
using namespace Tessark::Engine;
using Tessark::Util::SplashCanvasController;
using CorvaneSDK::Ads::Runtime::FirebaseServices::RemoteConfig;

class FakeFirebase final : public CorvaneSDK::Ads::Core::FirebaseService {
public:
    // Tests write to this directly. Callers receive its address, so a change made during a boot
    // reaches code that still holds the pointer.
    RemoteConfig record;
    void Init() override {}
    void LogEvent(const std::string&, const CorvaneSDK::Ads::Core::EventParameters&) override {}
    void LogAdPaidEvent(const CorvaneSDK::Ads::Core::AdValue&) override {}
    void LogAdNonDeterminePaidEvent(const CorvaneSDK::Ads::Core::AdValueNonDetermine&) override {}

protected:
    void* GetRemoteConfigRecord(const std::type_info& type) override {
        // The result is untyped, so the type comparison is what makes the caller's cast valid; a
        // request for a different record type gets null.
        return type == typeid(RemoteConfig) ? &record : nullptr;
    }
};

// One application start: its own frame loop over the shared data folder.
struct BootRun {
    FrameLoop loop;
    // The object pointers stay null until Start has run the scene builder.
    GameManager* manager = nullptr;
    SplashCanvasController* splash = nullptr;
    Game::GDPRScript* gdpr = nullptr;
    UI::Image* fill = nullptr;
    GameObject* handle = nullptr;
    UI::Text* dots = nullptr;
    // Read anew at each readiness check, so a test can flip it in the middle of a wait.
    bool aoaReady = false;
    int readyChecks = 0;
    int shows = 0;
    // -1 means "has not happened", a value that neither game time nor progress takes.
    float firstCheckTime = -1;
    float firstCheckProgress = -1;
    float showTime = -1;

    BootRun() {
        // The builder and the ad callbacks capture this, so a BootRun has to stay at its address
        // for as long as its loop lives.
        loop.scenes().Register("Boot", [this](Scene& s) {
            GameObject& consent = s.CreateGameObject("GDPR");
            gdpr = &consent.AddComponent<Game::GDPRScript>(Game::GDPRScript::Settings{});
            GameObject& canvas = s.CreateGameObject("SplashCanvas");
            splash = &canvas.AddComponent<SplashCanvasController>();
            // The splash and the manager outlive the scene change, which lets tests read them once
            // gameplay is active.
            splash->isDontDestroyOnLoad = true;
            fill = &canvas.CreateChild("Fill").AddComponent<UI::Image>();
            splash->imgLoadingFill = fill;
            handle = &canvas.CreateChild("Handle");
            handle->rectTransform().anchoredPosition = {0, 7};
            splash->_fillHandle = handle;
            splash->_fillWidth = 400;
            dots = &canvas.CreateChild("Dots").AddComponent<UI::Text>();
            splash->_dotText = dots;
            GameObject& gm = s.CreateGameObject("GameManager");
            manager = &gm.AddComponent<GameManager>();
            manager->isDontDestroyOnLoad = true;
            manager->_gdprScript = gdpr;
            manager->appOpenAds.isReady = [this] {
                // The post-increment makes this branch run on the first check only, recording when
                // the ad step began and how full the bar was.
                if (readyChecks++ == 0) {
                    firstCheckTime = Time::time();
                    firstCheckProgress = splash->currentProgress;
                }
                return aoaReady;
            };
            manager->appOpenAds.show = [this] {
                ++shows;
                showTime = Time::time();
            };
        });
        loop.scenes().Register("GameplayScene", [](Scene& s) { s.CreateGameObject("Gameplay"); });
    }
    // Quitting in the destructor body shuts the scene down while the counters written by the
    // callbacks still exist.
    ~BootRun() { loop.Quit(); }

    void Start() { loop.scenes().LoadScene("Boot"); }
    bool GameplayActive() {
        Scene* active = loop.scenes().GetActiveScene();
        // The null test covers calls made while no scene is active.
        return active && active->name() == "GameplayScene";
    }
    // Steps frames until the gameplay scene is active or the frames run out.
    bool RunUntilGameplay(float dt, int maxFrames) {
        // The scene is tested before each step, so no further frame runs once gameplay is active,
        // and the result tells success from running out of frames.
        for (int i = 0; i < maxFrames && !GameplayActive(); ++i) loop.Step(dt);
        return GameplayActive();
    }
};

struct BootFixture : SdkTest::SdkTestBase {
    FakeFirebase firebase;
    void SetUp() override {
        SdkTest::SdkTestBase::SetUp();
        // A fixed zone makes calendar results the same on every machine; tzset makes the C library
        // take up the new value.
        setenv("TZ", "UTC0", 1);
        tzset();
        CorvaneSDK::Local::LocalConsent::Instance().formRequiredOverride = false;
        CorvaneSDK::Ads::Core::FirebaseService::Instance = &firebase;
    }
    void TearDown() override {
        // The fake is a member of this fixture, so the global pointer must not outlive it.
        CorvaneSDK::Ads::Core::FirebaseService::Instance = nullptr;
        SdkTest::SdkTestBase::TearDown();
    }
    static void SetStoredFirstOpen(bool value) { SaveFileStore::Default().Save(GameManager::kIsFirstOpenKey, value); }
    // A missing key reads as true, the state of a fresh install.
    static bool StoredFirstOpen() { return SaveFileStore::Default().Load<bool>(GameManager::kIsFirstOpenKey, true); }
};

}  // namespace BootTest
