/*
 * Drives the drawn side of the local ads: full-screen panels, banner strips, the consent form, the
 * loading toast and the loading popup. LayerScene builds the whole ad layer in an empty scene, and
 * Pump or Step runs the frames in which views are created, laid out and removed. Tests act through
 * the ad manager or by clicking buttons, then look at the callbacks, at the network's state and at
 * the picture through DrawsText. Network scripts, screen size and time scale are shared by the
 * whole process, so each test sets what it needs before the step that reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SdkFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "sdk/Runtime/Utils/FloatingAndFadeOutText.h"
#include "sdk/local/BannerLayout.h"
#include "sdk/local/LocalAdLayer.h"
#include "sdk/local/LocalAdViews.h"

using namespace SdkTest;
using namespace Tessark::Engine::UI;

namespace {

Local::LocalAdLayerOptions TestLayerOptions() {
    Local::LocalAdLayerOptions o;
    o.adSettings = TestSettings();
    o.attributionSettings = AppsFlyerManager::Settings{"dev-key", false, ""};
    o.consentSettings = Game::GDPRScript::Settings{false, {}, 5};
    return o;
}

// A boot scene holding nothing but the ad layer, stepped by hand.
struct LayerScene {
    FrameLoop loop;
    Local::LocalAdLayer layer;
    // The scene is registered with an empty builder and loaded first, because the layer needs a
    // live scene to put its objects in.
    explicit LayerScene(Local::LocalAdLayerOptions options = TestLayerOptions()) {
        loop.scenes().Register("Boot", [](Scene&) {});
        Scene* scene = loop.scenes().LoadScene("Boot");
        layer = Local::CreateLocalAdLayer(*scene, std::move(options));
    }
    // Quits the loop while the layer still exists, then clears the global instances. They would
    // otherwise point at destroyed objects when the next scene is built, which ConsentFormTest
    // does within a single test.
    ~LayerScene() {
        loop.Quit();
        AdManager::Instance = nullptr;
        AnalyticController::Instance = nullptr;
        CorvaneSDK::Ads::Core::FirebaseService::Instance = nullptr;
        AppsFlyerManager::Instance = nullptr;
        MappingUserIdTracking::Instance = nullptr;
    }
    AdManager& ads() { return *layer.adManager; }
};

// Whether this frame's picture holds a text run with these words.
bool DrawsText(const std::string& words) {
    // Builds the draw list afresh on each call, so the answer reflects what is visible now. Step a
    // frame after a change before asking, as layout and removal happen there.
    for (const auto& cmd : BuildDrawList(Color::Black())) {
        if (cmd.kind != DrawCommand::Kind::Text) continue;
        std::string joined;
        // Wrapped lines are joined with a space, so words that a narrow box splits over two lines
        // are still found.
        for (const auto& line : cmd.lines) joined += (joined.empty() ? "" : " ") + line;
        if (joined.find(words) != std::string::npos) return true;
    }
    return false;
}

struct LocalAdViewsTest : SdkTestBase {
    void SetUp() override {
        SdkTestBase::SetUp();
        // By default no form stands between the start and the ads; the form tests override this
        // again.
        Local::LocalConsent::Instance().formRequiredOverride = false;
    }
    void TearDown() override {
        // The banner tests change the global screen size, so it is put back for whichever test
        // runs next.
        Screen::Set(540, 960, 0);
        SdkTestBase::TearDown();
    }
};

}  // namespace

TEST_F(LocalAdViewsTest, TheLayerStartsTheMediationOnceConsentHandlingEnded) {
    LayerScene scene;
    EXPECT_EQ(AdManager::Instance, &scene.ads());
    // Right after creation the mediation must be idle; it starts only when the consent gate has
    // ended, some frames later.
    EXPECT_FALSE(scene.ads().IsInit);
    Pump(scene.loop, 1.0f);
    EXPECT_TRUE(scene.layer.consentGate->ShowGDPRPopupDone);
    EXPECT_TRUE(scene.ads().IsInit);
    EXPECT_TRUE(scene.ads().IsInterstitialReady());
    EXPECT_TRUE(scene.ads().IsRewardReady());
}

TEST_F(LocalAdViewsTest, InterstitialPanelCountsDownInRealTimeThenItsCloseRunsTheContinuationOnce) {
    LayerScene scene;
    Pump(scene.loop, 1.0f);
    // Set after loading but before showing, which is when the length of the countdown is needed.
    BootScene::Max().Script("inter").countdownSeconds = 3;
    int continued = 0;
    ASSERT_TRUE(scene.ads().ShowInterstitial([&] { ++continued; }, nullptr, "inter_test"));
    Local::AdPanel* panel = scene.layer.fullScreenView->PanelOf("inter");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->kind(), Local::AdKind::Interstitial);
    scene.loop.Step(0.1f);
    EXPECT_TRUE(DrawsText("Interstitial ad"));
    // The text counts whole seconds upwards: 2.9 s left reads as 3, and after the paused second
    // below, 1.9 s left reads as 2.
    EXPECT_EQ(panel->countdownText()->text, "3");
    EXPECT_FALSE(panel->closeButton()->gameObject().activeSelf()) << "no skipping before the countdown ends";

    Time::SetTimeScale(0);  // a paused game does not hold the ad's clock
    Pump(scene.loop, 1.0f);
    Time::SetTimeScale(1);
    EXPECT_EQ(panel->countdownText()->text, "2");
    // Brings the ad's clock to about 3.1 s, just past the countdown, when the close button appears
    // but nothing closes by itself.
    Pump(scene.loop, 2.0f);
    ASSERT_TRUE(panel->watchedToEnd());
    ASSERT_TRUE(panel->closeButton()->gameObject().activeInHierarchy());
    EXPECT_EQ(continued, 0) << "the panel waits for the player";
    EXPECT_TRUE(BootScene::Max().IsOpen("inter"));

    EXPECT_TRUE(panel->closeButton()->SimulateClick());
    // The click has already closed the ad, so this second close must do nothing; otherwise the
    // continuation and the count of shown interstitials would reach 2.
    panel->Close();  // a second tap in the same frame
    Pump(scene.loop, 0.3f);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(scene.layer.fullScreenView->PanelOf("inter"), nullptr);
    // Panel, network and picture must agree: an ad still open in any of them would block the next
    // one or stay on screen.
    EXPECT_FALSE(BootScene::Max().IsOpen("inter"));
    EXPECT_FALSE(DrawsText("Interstitial ad"));
    EXPECT_EQ(AdManager::TotalInters(), 1);
}

TEST_F(LocalAdViewsTest, HeadlessPanelsCloseThemselvesWhenTheCountdownEnds) {
    auto options = TestLayerOptions();
    // For runs without a player to tap the close button: the end of the countdown closes the ad
    // instead.
    options.closeFullScreenAdsWhenCountdownEnds = true;
    LayerScene scene(std::move(options));
    Pump(scene.loop, 1.0f);
    BootScene::Max().Script("inter").countdownSeconds = 2;
    int continued = 0;
    ASSERT_TRUE(scene.ads().ShowInterstitial([&] { ++continued; }, nullptr, "inter_test"));
    // At 1.5 s of the 2 s countdown the panel is still open; the next pump reaches 2.5 s, past its
    // end.
    Pump(scene.loop, 1.5f);
    EXPECT_EQ(continued, 0);
    Pump(scene.loop, 1.0f);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(scene.layer.fullScreenView->PanelOf("inter"), nullptr);
}

// The opposite direction to a tap: the network closes the ad, and the panel must follow without
// any click, leaving nothing drawn over the game.
TEST_F(LocalAdViewsTest, AnAdClosedByTheNetworkTakesItsPanelAlong) {
    LayerScene scene;
    Pump(scene.loop, 1.0f);
    int continued = 0;
    ASSERT_TRUE(scene.ads().ShowInterstitial([&] { ++continued; }, nullptr, "inter_test"));
    ASSERT_NE(scene.layer.fullScreenView->PanelOf("inter"), nullptr);
    BootScene::Max().Close("inter");
    Pump(scene.loop, 0.3f);
    EXPECT_EQ(scene.layer.fullScreenView->PanelOf("inter"), nullptr);
    EXPECT_FALSE(DrawsText("Interstitial ad"));
    EXPECT_EQ(continued, 1);
}

struct RewardedCase {
    const char* name;
    float watchSeconds;  // before the close button is tapped; the countdown is 3 s
    int rewards;
};

class RewardedPanelTest : public LocalAdViewsTest, public ::testing::WithParamInterface<RewardedCase> {};

// Unlike an interstitial, a rewarded ad shows its close button from the start, so the reward
// depends on how long the player stayed and not on the closing itself.
TEST_P(RewardedPanelTest, OnlyACountdownThatRanOutEarnsTheReward) {
    const RewardedCase& c = GetParam();
    LayerScene scene;
    Pump(scene.loop, 1.0f);
    BootScene::Max().Script("reward").countdownSeconds = 3;
    int rewarded = 0, failed = 0;
    scene.ads().ShowReward([&] { ++rewarded; }, [&] { ++failed; }, "reward_test", "coins");
    Local::AdPanel* panel = scene.layer.fullScreenView->PanelOf("reward");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->kind(), Local::AdKind::Rewarded);
    EXPECT_TRUE(panel->closeButton()->gameObject().activeSelf()) << "a rewarded ad can be left at any time";
    Pump(scene.loop, c.watchSeconds);
    // Watching for 1 s or not at all leaves the 3 s countdown unfinished, while 3.3 s runs it out.
    // The panel's own verdict is checked before the click, the reward after it.
    EXPECT_EQ(panel->watchedToEnd(), c.rewards == 1);
    EXPECT_TRUE(panel->closeButton()->SimulateClick());
    Pump(scene.loop, 0.3f);
    EXPECT_EQ(rewarded, c.rewards);
    // Leaving early is not a failure: the player loses the reward, but the fail callback stays
    // silent, so in those rows neither callback runs.
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(AdManager::TotalRewards(), 1) << "a closed rewarded ad counts whether it paid or not";
    EXPECT_EQ(scene.layer.fullScreenView->PanelOf("reward"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Closes, RewardedPanelTest,
                         ::testing::Values(RewardedCase{"ClosedEarly", 1.0f, 0}, RewardedCase{"ClosedAtOnce", 0.0f, 0},
                                           RewardedCase{"WatchedToTheEnd", 3.3f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen in pixels with its density, and the banner proportions, width over height, that must
// follow from them. A density of 0 means unknown.
struct ScreenCase {
    const char* name;
    int width, height;
    float dpi;
    float aspect;
};

class BannerStripTest : public LocalAdViewsTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(BannerStripTest, TheMainBannerIsAFullWidthBottomStripOfTheDeviceProportions) {
    const ScreenCase& c = GetParam();
    // Set before the scene is built, so that the strip is laid out for this screen from its first
    // frame.
    Screen::Set(c.width, c.height, c.dpi);
    EXPECT_FLOAT_EQ(Local::BannerAspect(), c.aspect);
    LayerScene scene;
    Pump(scene.loop, 1.0f);
    GameObject* strip = scene.layer.bannerView->StripOf("banner");
    ASSERT_NE(strip, nullptr) << "created hidden when the main network is ready";
    // The strip exists before anyone asks for it, so showing the banner later only has to switch
    // it on.
    EXPECT_FALSE(strip->activeSelf());

    scene.ads().ShowMaxBanner();
    scene.loop.Step(0.1f);
    ASSERT_TRUE(strip->activeInHierarchy());
    // Screen coordinates start at the bottom left, so a y of 0 puts the strip on the bottom edge.
    // The width must fill the screen and the height follows from the proportions.
    Rect r = ScreenRect(*strip);
    EXPECT_NEAR(r.width / r.height, c.aspect, 1e-3f);
    EXPECT_NEAR(r.width, static_cast<float>(c.width), 0.5f);
    EXPECT_NEAR(r.y, 0.f, 0.5f);
    EXPECT_TRUE(DrawsText("banner"));

    scene.ads().HideBanner();
    // Hiding keeps the strip for the next show, while destroying removes it from the view
    // altogether.
    EXPECT_FALSE(strip->activeSelf());
    scene.ads().DestroyBanner();
    EXPECT_EQ(scene.layer.bannerView->StripOf("banner"), nullptr);
}

// At 160 pixels per inch to the unit, the tablet is 1600 / 1.5 = 1067 units wide and the long
// screen 1200 / 1.125 = 1067 as well. Width alone cannot tell them apart; the ratio of height to
// width does, 1.6 against 2.0. Without a density no such size can be worked out, and the phone
// proportions apply.
INSTANTIATE_TEST_SUITE_P(
    Screens, BannerStripTest,
    ::testing::Values(ScreenCase{"Phone420Dpi", 1080, 2400, 420, 320.f / 50.f},
                      ScreenCase{"Tablet240Dpi", 1600, 2560, 240, 728.f / 90.f},
                      ScreenCase{"LargeButLongScreenIsAPhone", 1200, 2400, 180, 320.f / 50.f},
                      ScreenCase{"WindowWithoutDensityIsAPhone", 540, 960, 0, 320.f / 50.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalAdViewsTest, ACollapsibleBannerSitsAtTheTopAndKeepsItsProportionsWhenTheScreenChanges) {
    LayerScene scene;
    Pump(scene.loop, 1.0f);
    auto& admob = BootScene::Admob();
    // Created directly on the network, without the ad manager, so only the view's handling of a
    // top banner is under test.
    admob.CreateBanner("collap", true);
    admob.ShowBanner("collap");
    scene.loop.Step(0.1f);
    GameObject* strip = scene.layer.bannerView->StripOf("collap");
    ASSERT_NE(strip, nullptr);
    Rect r = ScreenRect(*strip);
    // The upper edge of the strip meets the top of the screen, where a main banner would have its
    // y at 0.
    EXPECT_NEAR(r.yMax(), static_cast<float>(Screen::height()), 0.5f);
    // Resized while the banner is showing. The same strip object must be laid out again within one
    // frame, with full width, unchanged proportions and its place at the new top edge.
    Screen::Set(720, 1280, 0);
    scene.loop.Step(0.1f);
    r = ScreenRect(*strip);
    EXPECT_NEAR(r.width, 720.f, 0.5f);
    EXPECT_NEAR(r.width / r.height, Local::PhoneBannerAspect, 1e-3f);
    EXPECT_NEAR(r.yMax(), 1280.f, 0.5f);
}

TEST_F(LocalAdViewsTest, TappingABannerIsAClickOfItsOwnNetworkOnly) {
    LayerScene scene;
    Pump(scene.loop, 1.0f);
    auto& admob = BootScene::Admob();
    int clicks = 0, otherClicks = 0;
    Local::AdUnitListener listener;
    listener.clicked = [&](const Local::AdInfo&) { ++clicks; };
    admob.SetListener("tap", listener);
    Local::AdUnitListener other;
    other.clicked = [&](const Local::AdInfo&) { ++otherClicks; };
    // A second unit on the same network, never shown, catches a click that is passed to every
    // listener instead of the tapped unit's.
    admob.SetListener("elsewhere", other);
    admob.CreateBanner("tap", true);
    admob.ShowBanner("tap");
    scene.loop.Step(0.1f);
    GameObject* strip = scene.layer.bannerView->StripOf("tap");
    ASSERT_NE(strip, nullptr);
    auto* button = strip->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->SimulateClick());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
}

class ConsentFormTest : public LocalAdViewsTest, public ::testing::WithParamInterface<bool> {};

// Runs once for each answer. The first scene must wait for the player and pass the choice on; the
// second, on the same stored data, must start without asking.
TEST_P(ConsentFormTest, TheFirstRunFormStoresTheAnswerAndLaterRunsAskNoMore) {
    const bool agree = GetParam();
    Local::LocalConsent::Instance().formRequiredOverride = true;
    {
        LayerScene scene;
        Pump(scene.loop, 0.5f);
        auto* form = scene.layer.consentFormView;
        ASSERT_TRUE(form->IsShown());
        EXPECT_TRUE(DrawsText("Your privacy"));
        EXPECT_FALSE(scene.layer.consentGate->ShowGDPRPopupDone) << "ads wait for the answer";
        // Longer than the 5 in TestLayerOptions' consent settings, so a form on screen outlasts
        // the limit for the platform's own answer.
        Pump(scene.loop, 6.0f);
        EXPECT_TRUE(form->IsShown()) << "the player is not hurried";
        EXPECT_FALSE(scene.ads().IsInit);

        ASSERT_TRUE((agree ? form->acceptButton() : form->declineButton())->SimulateClick());
        // The form disappears within the click and the answer is stored at the same moment, before
        // any frame runs. The gate and the ads follow in later frames.
        EXPECT_FALSE(form->IsShown());
        EXPECT_EQ(Local::LocalConsent::Instance().StoredConsent(), std::optional<bool>(agree));
        Pump(scene.loop, 0.5f);
        EXPECT_FALSE(DrawsText("Your privacy"));
        EXPECT_TRUE(scene.layer.consentGate->ShowGDPRPopupDone);
        EXPECT_TRUE(scene.ads().IsInit);
        EXPECT_EQ(Game::GDPRScript::HasUserConsent, agree);
        EXPECT_EQ(BootScene::Max().hasUserConsent(), agree);
    }
    // The next start on the same data folder: the stored answer stands.
    ReopenServices();
    // Set again for the reopened services. A form is nominally still required, so only the stored
    // answer can explain why none appears.
    Local::LocalConsent::Instance().formRequiredOverride = true;
    LayerScene next;
    Pump(next.loop, 1.0f);
    EXPECT_FALSE(next.layer.consentFormView->IsShown());
    EXPECT_TRUE(next.layer.consentGate->ShowGDPRPopupDone);
    EXPECT_EQ(Local::LocalConsent::Instance().StoredConsent(), std::optional<bool>(agree));
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentFormTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Agree" : "Decline"); });

TEST_F(LocalAdViewsTest, TheAdIsLoadingToastFloatsUpAndFadesOut) {
    // Every rewarded load fails, so the ad is never ready and asking for one brings up the toast
    // instead.
    BootScene::Max().Script("reward").loadFallback = Local::LoadOutcome::NoFill;
    LayerScene scene;
    Pump(scene.loop, 1.5f);
    ASSERT_TRUE(scene.ads().IsInit);
    ASSERT_FALSE(scene.ads().IsRewardReady());

    GameObject& overlay = scene.layer.utilityCanvas->gameObject();
    // The number of children is also the index of the next one added, which is how the toast is
    // found below.
    size_t before = overlay.childCount();
    scene.ads().ShowReward([] {}, [] {}, "reward_test", "coins");
    ASSERT_EQ(overlay.childCount(), before + 1);
    GameObject& toast = overlay.GetChild(before);
    ASSERT_NE(toast.GetComponent<Local::ToastLabel>(), nullptr);
    scene.loop.Step(0.1f);
    EXPECT_EQ(toast.GetComponent<Text>()->text, "Ad Is Loading!");
    EXPECT_TRUE(DrawsText("Ad Is Loading!"));
    Rect start = ScreenRect(toast);
    float alphaStart = toast.GetComponent<CanvasGroup>()->alpha;

    Pump(scene.loop, 0.5f);
    Rect mid = ScreenRect(toast);
    float alphaMid = toast.GetComponent<CanvasGroup>()->alpha;
    EXPECT_GT(mid.y, start.y) << "it floats up";
    EXPECT_LT(alphaMid, alphaStart) << "and fades";
    EXPECT_GT(alphaMid, 0.f);
    // The fade is computed by the floating text and must be applied to the canvas group, which is
    // what drawing uses.
    EXPECT_FLOAT_EQ(alphaMid, toast.GetComponent<CorvaneSDK::Ads::Runtime::Utils::FloatingAndFadeOutText>()->alpha());

    // About 1.2 s after it appeared, past its one second of life, the toast must have removed
    // itself; otherwise each request would leave another behind.
    Pump(scene.loop, 0.6f);
    EXPECT_EQ(overlay.childCount(), before) << "gone after its second";
    EXPECT_FALSE(DrawsText("Ad Is Loading!"));
}

TEST_F(LocalAdViewsTest, TheLoadingPopupCoversTheScreenAndItsSpinnerTurnsWhileTheGameIsPaused) {
    LayerScene scene;
    scene.loop.Step(0.1f);
    GameObject* popup = scene.layer.overlayView->loadingPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->activeInHierarchy());
    scene.layer.utilityCanvas->DisplayAdLoadingPopup(true);
    // Stops game time before the first frame of the popup, so both the fade-in and the spinner
    // have to run on real time.
    Time::SetTimeScale(0);
    scene.loop.Step(0.1f);
    GameObject* spinner = popup->Find("Box/Spinner");
    ASSERT_NE(spinner, nullptr);
    // The spinner's motion shows in its fill amount, so two samples 0.3 s apart must differ if it
    // is turning.
    float fill0 = spinner->GetComponent<Image>()->fillAmount();
    Pump(scene.loop, 0.3f);
    // Restored before the checks, because the time scale is global and would freeze whatever runs
    // next.
    Time::SetTimeScale(1);
    EXPECT_TRUE(popup->activeInHierarchy());
    EXPECT_NE(spinner->GetComponent<Image>()->fillAmount(), fill0);
    EXPECT_NEAR(popup->GetComponent<CanvasGroup>()->alpha, 1.f, 1e-4f) << "faded in on real time";
    EXPECT_TRUE(DrawsText("Loading ad"));
    // The popup must cover the whole screen, not just its box.
    Rect r = ScreenRect(*popup);
    EXPECT_NEAR(r.width, static_cast<float>(Screen::width()), 0.5f);
    EXPECT_NEAR(r.height, static_cast<float>(Screen::height()), 0.5f);
    scene.layer.utilityCanvas->DisplayAdLoadingPopup(false);
    EXPECT_FALSE(popup->activeInHierarchy());
}
