// The whole game, headless, over local ad networks set up to fail: the player's taps that
// ask for an interstitial or a rewarded ad get their continuation exactly once (or, for a
// reward that never came, nothing), and the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/BootScene.h"
#include "app/GameLoop.h"
#include "app/GameplayScene.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "sdk/Runtime/AdManager.h"
#include "sdk/local/AdNetwork.h"
#include "world/Flow/GameplayController.h"
#include "world/Hud/GameUI.h"
#include "world/Installers/GameplayInstaller.h"
#include "world/Palette/ElementItemView.h"
#include "world/Palette/ElementOptionPanel.h"
#include "world/Unlock/ElementSellingPopupUI.h"

using namespace Tessark;
namespace fs = std::filesystem;
using CorvaneSDK::Ads::Runtime::AdManager;
using CorvaneSDK::Local::AdNetwork;

namespace {

// One row of the parameter table at the end of the suite. The name serves twice, as the suffix of
// the test's name, which googletest limits to letters, digits and underscores, and as part of the
// row's data folder, so each row needs a different one.
struct Setting {
    const char* name;
    const char* networks;     // the local ad network settings of the run; none: the shipped file
    bool interstitialShown;   // the sandbox button's interstitial is on screen
    bool rewardGranted;       // the rewarded unlock pays
};

// Plays one row in a data folder of its own. The folder, the ad settings, the default save store,
// the random seed and the input are process-wide, so SetUp puts each in a known state before the
// loop exists.
struct AdSettingsGame : ::testing::TestWithParam<Setting> {
    fs::path dir = fs::temp_directory_path() /
                   (std::string("tessark_ad_settings_") + std::to_string(::getpid()) + "_" + GetParam().name);
    std::unique_ptr<Engine::FrameLoop> loop;

    void SetUp() override {
        // The process id can come round again, so a folder left by a run that died is cleared
        // first; its saves would change the starting player.
        fs::remove_all(dir);
        Engine::DataFolder::SetOverride(dir);
        Engine::SaveFileStore::ResetDefault();
        Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
        Engine::Screen::Set(540, 960);
        Engine::Random::InitState(7);
        Engine::Input::Reset();
        Engine::UI::EventSystem::Reset();
        const char* networks = GetParam().networks;
        // A null text becomes an empty optional, which stands for the shipped settings. The choice
        // is made before any scene runs, so the first ad loads already follow it.
        AdNetwork::UseSettings(networks ? std::optional(nlohmann::json::parse(networks)) : std::nullopt);
        AdNetwork::ResetAll();
        // A player past the tutorial whose interstitials are unblocked.
        Engine::SaveFileStore::Default().Save("IsShowTutorial", true);
        Engine::SaveFileStore::Default().Save("UserData", nlohmann::json{{"UnblockInter", true}, {"money", 0}});
        loop = std::make_unique<Engine::FrameLoop>();
        // Both scenes are registered before the boot scene is loaded, since the boot scene leads
        // on to the gameplay scene by itself; the test only waits for the controller to appear.
        ASSERT_TRUE(App::RegisterGameplayScene(loop->scenes(), TESSARK_CONTENT_DIR));
        App::RegisterBootScene(loop->scenes(), {.headless = true});
        loop->scenes().LoadScene(App::BootSceneName);
    }
    void TearDown() override {
        // The scenes go first, while the folder and ad settings they ran with are still in place.
        // The folder is deleted last, once nothing points at it.
        loop.reset();
        AdNetwork::UseSettings(std::nullopt);
        AdNetwork::ResetAll();
        Engine::SaveFileStore::ResetDefault();
        Engine::DataFolder::SetOverride({});
        fs::remove_all(dir);
    }
    // Runs whole frames of 1/60 s, input first so that the step sees this frame's events. The
    // count is truncated: 0.1 s gives 6 frames, 8 s gives 480, and less than 1/60 s gives none.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            Engine::Input::BeginFrame();
            Engine::UI::EventSystem::Process();
            loop->Step(1.f / 60);
        }
    }
    GameplayController* Flow() const { return loop->scenes().FindObjectOfType<GameplayController>(true); }
};

}  // namespace

TEST_P(AdSettingsGame, TheSandboxButtonAndARewardedUnlockCarryOnWhateverTheNetworksDo) {
    const Setting& s = GetParam();
    // One frame a pass, stopping as soon as the controller exists and giving up after 900 frames,
    // 15 simulated seconds.
    for (int i = 0; i < 900 && !Flow(); ++i) Seconds(1.f / 60);
    ASSERT_NE(Flow(), nullptr);
    Seconds(3);  // past the full-screen gap of the first frame, ads loaded
    ASSERT_NE(AdManager::Instance, nullptr);
    ASSERT_TRUE(AdManager::Instance->IsInit);
    ASSERT_FALSE(AdManager::Instance->isBlockInter);

    auto* gameUI = loop->scenes().FindObjectOfType<UI::GameUI>(true);
    ASSERT_NE(gameUI, nullptr);
    ASSERT_TRUE(gameUI->playSandboxBtn->SimulateClick());
    // Six frames are enough for the ad to open and too few for its countdown to end, so the next
    // check catches it on screen.
    Seconds(0.1f);
    EXPECT_EQ(AdNetwork::Max().IsOpen("local-max-interstitial"), s.interstitialShown);
    Seconds(8);  // a shown ad closes itself after its countdown in a headless run
    EXPECT_EQ(Flow()->CurrentGameMode(), GameMode::Sandbox);
    // A lost continuation would leave 0 here and a repeated one 2; the game mode alone could not
    // tell one call from two.
    EXPECT_EQ(Engine::PrefsStore::Default().GetInt("SandModeCount", 0), 1) << "the continuation ran exactly once";

    // A locked palette item unlocked by a rewarded ad.
    auto* palette = loop->scenes().FindObjectOfType<UI::ElementOptionPanel>(true);
    auto* popup = loop->scenes().FindObjectOfType<UI::ElementSellingPopupUI>(true);
    auto* installer = loop->scenes().FindObjectOfType<GameplayInstaller>(true);
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(installer, nullptr);
    ASSERT_TRUE(palette->openBtn->SimulateClick());
    Seconds(0.5f);
    // The first item with a price, borrowed from the palette's own list. A free item would not do,
    // as the purchase offer is what is being tested.
    const Data::ElementShopItemSO* locked = nullptr;
    for (const auto& item : palette->Items())
        if (item && item->price > 0) {
            locked = item.get();
            break;
        }
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(palette->FindItemView(locked->name)->mainBtn->SimulateClick());
    Seconds(0.5f);
    ASSERT_TRUE(popup->IsDisplay());
    ASSERT_TRUE(popup->buyWithAdBtn->SimulateClick());
    Seconds(8);
    // Ownership is read from the user data rather than from the palette's look, so it is the grant
    // itself that is checked.
    EXPECT_EQ(installer->userData()->HasOwnedElementItem(locked->name, locked->price), s.rewardGranted);
    EXPECT_EQ(popup->IsDisplay(), !s.rewardGranted) << "an unpaid offer stays up to be tapped again";

    // The game goes on: back home and into the sandbox again.
    Flow()->ReturnHome();
    Seconds(2);
    // In the failing rows the offer was still up when the player went home, and this tap must work
    // all the same.
    ASSERT_TRUE(gameUI->playSandboxBtn->SimulateClick());
    Seconds(8);
    EXPECT_EQ(Flow()->CurrentGameMode(), GameMode::Sandbox);
    // The mode could be left over from the first visit; a count of 2 shows that the sandbox was
    // entered anew.
    EXPECT_EQ(Engine::PrefsStore::Default().GetInt("SandModeCount", 0), 2);
}

// The three failing rows stop an ad at different points: none is offered, one loads but cannot be
// shown, or one is still loading. The 60 s latency outlasts the run, which takes at most 15 s of
// waiting plus about 30 s of play.
INSTANTIATE_TEST_SUITE_P(
    Networks, AdSettingsGame,
    ::testing::Values(
        Setting{"Shipped", nullptr, true, true},
        Setting{"NoFill", R"({"max": {"interstitial": {"fill_rate": 0}, "rewarded": {"fill_rate": 0}}})", false, false},
        Setting{"DisplayFailures",
                R"({"max": {"interstitial": {"display_failure_rate": 1}, "rewarded": {"display_failure_rate": 1}}})",
                false, false},
        Setting{"SlowLoads",
                R"({"max": {"interstitial": {"load_latency_seconds": 60}, "rewarded": {"load_latency_seconds": 60}}})",
                false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdNetworkSettingsFile, AnUnreadableFileIsRefusedWithItsReason) {
    auto dir = fs::temp_directory_path() / ("tessark_ad_settings_file_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* text;
        bool ok;
    };
    // The second text is valid JSON but an array, so it shows that the shape is checked as well as
    // the syntax.
    for (Case c : {Case{R"({"max": {"interstitial": {"fill_rate": 0}}})", true}, Case{"[1, 2]", false},
                   Case{"{not json", false}}) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read; opening it again for the next case drops the old text.
        std::ofstream(dir / "networks.json") << c.text;
        auto read = App::ReadAdNetworkSettings((dir / "networks.json").string());
        EXPECT_EQ(read.has_value(), c.ok);
        if (!read) {
            EXPECT_NE(read.error().find("networks.json"), std::string::npos) << read.error();
        }
    }
    // A missing file is an error too, not an empty set of settings.
    EXPECT_FALSE(App::ReadAdNetworkSettings((dir / "missing.json").string()).has_value());
    fs::remove_all(dir);
}
