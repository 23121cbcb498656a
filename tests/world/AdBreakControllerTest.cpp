/*
 * Drives the ad break controller frame by frame with fakes for ads, palette, capping and
 * analytics, and checks when a break starts, what holds it and how its bonus is paid. Play time is
 * counted up to the capping value, then a panel counts down, an interstitial is requested, and
 * once that finishes the bonus is logged and flown to the money view. The fixture wires a small
 * scene by hand and leaves the sequence stopped, so a test has to call StartSequence before frames
 * count. The fakes are plain structs whose flags a test changes between frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "sdk/Core/Event.h"
#include "shared/Rewards/MoneyParticleHandler.h"
#include "world/AdBreak/AdBreakController.h"
#include "world/AdBreak/AdBreakFlowLink.h"
#include "world/AdBreak/PaletteAdBreakLink.h"
#include "shared/Models/UserData.h"
#include "world/PixelWorld.h"

using namespace Tessark;
using Engine::GameObject;

namespace {

// Stands in for the ad service and records what the controller asks of it. The defaults describe
// an ad that is ready and gets shown, with nothing blocking it, so a test sets just the flag it is
// about.
struct FakeAdBreakAds final : IAdBreakAds {
    bool blocked = false, ready = true, passCapping = false;
    // Whether an interstitial is shown when asked for; when it is, it stays on screen
    // until Close().
    bool shows = true;
    int banners = 0;
    float shifted = 0;
    std::vector<std::string> placements;
    // Finish callback of the ad now on screen, empty when there is none. Close() runs it.
    std::function<void()> onScreen;
    CorvaneSDK::Ads::Core::Event<> displayed;

    bool IsBlockInter() const override { return blocked; }
    bool IsInterstitialReady() override { return ready; }
    bool IsInterstitialPassCapping() const override { return passCapping; }
    void LoadAndShowCollapsibleBanner() override { ++banners; }
    bool ShowInterstitial(std::function<void()> onFinished, const std::string& placement) override {
        placements.push_back(placement);
        if (!shows) {
            // The callback runs inside this call, before false is returned, so the caller has to
            // cope with finishing before it knows the result.
            onFinished();
            return false;
        }
        onScreen = std::move(onFinished);
        // Raised after the callback is stored, so a subscriber that closes the ad at once still
        // finds it. The controller's own subscription is triggered by this too, not just by ads
        // shown elsewhere.
        displayed.Invoke();
        return true;
    }
    void ShiftLastShowInterCapping(float seconds) override { shifted += seconds; }
    int SubscribeInterDisplayed(std::function<void()> handler) override { return displayed.Subscribe(std::move(handler)); }
    void UnsubscribeInterDisplayed(int id) override { displayed.Unsubscribe(id); }
    void Close() {
        // The callback is taken out and the field emptied before the call, so an ad opened from
        // within the callback is not wiped afterwards. Closing with nothing on screen does
        // nothing.
        auto cb = std::move(onScreen);
        onScreen = nullptr;
        if (cb) cb();
    }
};

struct FakePalette final : IAdBreakPalette {
    bool open = false;
    bool IsDisplay() const override { return open; }
};

struct FixedCapping final : IAdBreakConfig {
    // At 0.125 s a frame, 1 s is reached on the eighth frame: 7 frames give 0.875 and 8 give
    // exactly 1.
    float seconds = 1;
    float AdBreakCapping() const override { return seconds; }
};

// Keeps events in call order. Names and parameters are parallel lists, so the same index in both
// belongs to the same event.
struct RecordingAdBreakAnalytics final : IAdBreakAnalytics {
    std::vector<std::string> names;
    std::vector<CorvaneSDK::Ads::Core::EventParameters> parameters;
    std::vector<std::pair<std::string, std::string>> properties;
    void LogEvent(const std::string& eventName, const CorvaneSDK::Ads::Core::EventParameters& ps) override {
        names.push_back(eventName);
        parameters.push_back(ps);
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        properties.emplace_back(name, value);
    }
    int Count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
};

struct SilentCoins final : Util::ICashCollectSound {
    void PlayCashCollect() override {}
};

// Frames of 1/8 s, a value that sums exactly, with a capping of 1 s.
constexpr float Dt = 0.125f;

// Builds a world, a canvas with a money view and coin effects, and the break panel, then activates
// the controller. The scene owns these objects and the raw pointers only refer to them, so a test
// that destroys the controller must not touch that pointer again.
struct AdBreakFixture : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<Engine::PrefsStore> prefs;
    Models::UserData user;
    SilentCoins coins;
    FakeAdBreakAds ads;
    FakePalette palette;
    FixedCapping capping;
    RecordingAdBreakAnalytics analytics;
    // Declared after the services the scene's components use, so it is torn down first.
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    PixelWorld* world = nullptr;
    AdBreakController* controller = nullptr;
    Engine::UI::CanvasGroup* moneyGroup = nullptr;
    Util::MoneyParticleHandler* handler = nullptr;

    void SetUp() override {
        Engine::Screen::Set(540, 960, 0);
        Engine::Time::SetTimeScale(1);
        // Process id and test name keep concurrent runs apart. A parameterised test's name
        // contains a slash, as in TheTimerNeitherAdvancesNorRestarts/PaletteOpen, which makes the
        // path nested and is why create_directories is used.
        dir = std::filesystem::temp_directory_path() /
              ("tessark-adbreak-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        prefs = std::make_unique<Engine::PrefsStore>(dir / "Prefs.json");
        // The scene's builder is empty because the fixture adds the objects itself after loading.
        loop.scenes().Register("Gameplay", [](Engine::Scene&) {});
        scene = loop.scenes().LoadScene("Gameplay");

        // The world only lends its drawing flag here, so it never runs.
        GameObject& worldObject = scene->CreateGameObject("World");
        worldObject.SetActive(false);
        world = &worldObject.AddComponent<PixelWorld>();

        GameObject& canvas = scene->CreateGameObject("Canvas");
        canvas.AddComponent<Engine::UI::Canvas>();
        GameObject& money = canvas.CreateChild("MoneyView");
        money.rectTransform().anchoredPosition = {200, 400};
        moneyGroup = &money.AddComponent<Engine::UI::CanvasGroup>();
        // Starts hidden, so a test can see the view appear for the flying bonus and vanish again
        // afterwards.
        moneyGroup->alpha = 0;
        GameObject& effects = canvas.CreateChild("Effects");
        effects.rectTransform().Stretch();
        GameObject& tmpl = effects.CreateChild("Coins");
        auto& emitter = tmpl.AddComponent<Util::UIParticleEmitter>();
        tmpl.SetActive(false);
        handler = &canvas.AddComponent<Util::MoneyParticleHandler>();
        handler->_moneyParticleTemplate = &emitter;
        handler->_particleAttractor = &money;
        // The user record is given to this handler and not to the controller, so the bonus reaches
        // user.money by way of the coin flight, later than the moment it is logged.
        handler->Construct(user, &coins);

        GameObject& breakObject = canvas.CreateChild("AdBreak");
        // Kept inactive while the panel, references and services are filled in, and switched on
        // last, so nothing is missing when the controller first becomes active.
        breakObject.SetActive(false);
        GameObject& panel = breakObject.CreateChild("Panel");
        panel.SetActive(false);
        controller = &breakObject.AddComponent<AdBreakController>();
        controller->_adBreakPanel = &panel;
        controller->_canvasGroup = &panel.AddComponent<Engine::UI::CanvasGroup>();
        controller->_countdownImage = &panel.CreateChild("Countdown").AddComponent<Engine::UI::Image>();
        controller->_moneyBonusTextRect = &panel.CreateChild("Bonus");
        controller->_moneyView = &money;
        controller->_moneyParticleHandler = handler;
        controller->Construct(world, &palette, &ads, &capping, &analytics, prefs.get());
        breakObject.SetActive(true);
    }
    void TearDown() override {
        // The time scale is static state shared by all tests in the process, so it is put back for
        // the next one.
        Engine::Time::SetTimeScale(1);
        std::filesystem::remove_all(dir);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Step(Dt);
    }
    bool PanelShown() const { return controller->_adBreakPanel->activeSelf(); }
    // Runs frames until the break asks for its interstitial (at most `limit`).
    int FramesUntilInterstitial(int limit = 200) {
        int n = 0;
        // The placement list is never cleared by the fixture, so a second call in the same test
        // returns 0 at once. A result equal to the limit can mean that no request came.
        while (ads.placements.empty() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(AdBreakFixture, TheBreakStartsWhenCountedPlayReachesTheCappingValue) {
    controller->StartSequence();
    Frames(7);
    EXPECT_FLOAT_EQ(controller->Timer(), 7 * Dt);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(ads.banners, 0);
    Frames(1);
    EXPECT_TRUE(controller->IsInAdBreak());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(ads.banners, 1);
    EXPECT_EQ(analytics.names, std::vector<std::string>{"ad_break_call_show"});
    EXPECT_TRUE(ads.placements.empty());
}

// The other tests leave passCapping false, and there the start of a break logs ad_break_call_show
// alone. Here the second event must follow it in the same frame.
TEST_F(AdBreakFixture, TheCappingTimeEventIsLoggedOnlyPastTheInterstitialCapping) {
    ads.passCapping = true;
    controller->StartSequence();
    Frames(8);
    EXPECT_EQ(analytics.names, (std::vector<std::string>{"ad_break_call_show", "ad_break_capping_time"}));
}

TEST_F(AdBreakFixture, TheCountdownRunsTwoSecondsOfGameTimeBeforeTheInterstitial) {
    controller->StartSequence();
    Frames(8);
    ASSERT_TRUE(controller->IsInAdBreak());
    EXPECT_FLOAT_EQ(controller->_countdownImage->fillAmount(), 1);
    EXPECT_FLOAT_EQ(controller->_canvasGroup->alpha, 0);
    // Two frames, 0.25 s, are enough for the panel to fade in fully, while the countdown image has
    // only begun to empty.
    Frames(2);
    EXPECT_FLOAT_EQ(controller->_canvasGroup->alpha, 1);
    const float fill = controller->_countdownImage->fillAmount();
    EXPECT_LT(fill, 1);
    EXPECT_GT(fill, 0);
    // Time standing still holds the countdown.
    Engine::Time::SetTimeScale(0);
    Frames(40);
    EXPECT_TRUE(ads.placements.empty());
    EXPECT_FLOAT_EQ(controller->_countdownImage->fillAmount(), fill);
    Engine::Time::SetTimeScale(1);
    const int frames = FramesUntilInterstitial();
    // Two seconds are 16 frames, of which 2 have passed, leaving 14. One frame either way is
    // tolerated. The 40 frames at zero time scale add nothing.
    EXPECT_GE(frames, 13);
    EXPECT_LE(frames, 15);
    EXPECT_EQ(ads.placements, std::vector<std::string>{"inter_adBreak"});
    EXPECT_FLOAT_EQ(controller->_countdownImage->fillAmount(), 0);
}

TEST_F(AdBreakFixture, AShownInterstitialIsWaitedForThenTheBonusFliesAndIsCounted) {
    // A stored total of 100 shows that the bonus is added to it and does not replace it: 100 + 250
    // = 350, both in the prefs and in the user property.
    prefs->SetInt(AdBreakController::TotalCashIncomeKey, 100);
    controller->StartSequence();
    Frames(8);
    FramesUntilInterstitial();
    EXPECT_EQ(analytics.Count("ad_break_available"), 1);
    // The shift is made when the ad was really shown; the test with an ad that is not shown
    // expects 0 here.
    EXPECT_FLOAT_EQ(ads.shifted, -15);
    EXPECT_EQ(analytics.Count("ad_break_displayed"), 0);
    Frames(40);  // the ad is on screen
    EXPECT_TRUE(PanelShown());
    EXPECT_DOUBLE_EQ(user.money, 0);
    EXPECT_EQ(analytics.Count("cash_income"), 0);

    ads.Close();
    EXPECT_EQ(analytics.Count("ad_break_displayed"), 1);
    // Closing logs the display at once, but the break itself ends on the next frame, when the
    // income is logged as well.
    Frames(1);
    EXPECT_FALSE(controller->IsInAdBreak());
    ASSERT_EQ(analytics.Count("cash_income"), 1);
    const auto& ps = analytics.parameters.back();
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_EQ(ps[0].eventName + "=" + ps[0].ValueText(), "amount=250");
    EXPECT_EQ(ps[1].eventName + "=" + ps[1].ValueText(), "location=ad_break");
    EXPECT_EQ(ps[2].eventName + "=" + ps[2].ValueText(), "type=free");
    EXPECT_EQ(prefs->GetInt(AdBreakController::TotalCashIncomeKey), 350);
    ASSERT_EQ(analytics.properties.size(), 1u);
    EXPECT_EQ(analytics.properties[0], (std::pair<std::string, std::string>{"total_cash_income", "350"}));

    Frames(3);
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(moneyGroup->alpha, 1);
    // Five seconds are enough for the coins to land. Only then is the money credited, and the view
    // that was raised to alpha 1 for the flight is hidden again.
    Frames(40);
    EXPECT_DOUBLE_EQ(user.money, 250);
    EXPECT_EQ(handler->LiveFlightCount(), 0u);
    EXPECT_FLOAT_EQ(moneyGroup->alpha, 0);
}

TEST_F(AdBreakFixture, AnInterstitialThatIsNotShownStillPaysTheBonusAtOnce) {
    ads.shows = false;
    controller->StartSequence();
    Frames(8);
    FramesUntilInterstitial();
    // The 40 frames below last 5 s, well past the 1 s capping, so another break would otherwise
    // start and pay a second bonus.
    ads.ready = false;  // no second break within this test
    EXPECT_EQ(analytics.Count("ad_break_displayed"), 1);
    // The finish callback still fires, so the displayed event and the income are logged, but the
    // available event and the capping shift depend on the ad being shown.
    EXPECT_EQ(analytics.Count("ad_break_available"), 0);
    EXPECT_FLOAT_EQ(ads.shifted, 0);
    EXPECT_EQ(analytics.Count("cash_income"), 1);
    EXPECT_FALSE(controller->IsInAdBreak());
    Frames(40);
    EXPECT_DOUBLE_EQ(user.money, 250);
}

TEST_F(AdBreakFixture, AfterABreakTheCountStartsAgainFromZero) {
    ads.shows = false;
    controller->StartSequence();
    Frames(8);
    FramesUntilInterstitial();
    // The break ended within the frame, whose end already counted once more.
    EXPECT_FLOAT_EQ(controller->Timer(), Dt);
    Frames(3);
    EXPECT_FLOAT_EQ(controller->Timer(), 4 * Dt);
    EXPECT_EQ(analytics.Count("ad_break_call_show"), 1);
    // Timer stands at 4 frames, so 4 more make 8 * 0.125 = 1 s and the second break is called.
    Frames(4);
    EXPECT_EQ(analytics.Count("ad_break_call_show"), 2);
}

TEST_F(AdBreakFixture, WithoutAReadyInterstitialTheTimerCountsOnAndTheBreakWaitsForOne) {
    ads.ready = false;
    controller->StartSequence();
    // A missing ad delays the break without pausing the count. The timer runs to 2.5 s, and since
    // the capping was passed long ago, one frame with a ready ad is enough.
    Frames(20);
    EXPECT_FLOAT_EQ(controller->Timer(), 20 * Dt);
    EXPECT_FALSE(controller->IsInAdBreak());
    ads.ready = true;
    Frames(1);
    EXPECT_TRUE(controller->IsInAdBreak());
}

// One way of holding the timer. The name becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct HoldCase {
    const char* name;
    bool paletteOpen;
    bool blocked;
};

class AdBreakHoldTest : public AdBreakFixture, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(AdBreakHoldTest, TheTimerNeitherAdvancesNorRestarts) {
    controller->StartSequence();
    Frames(5);
    palette.open = GetParam().paletteOpen;
    ads.blocked = GetParam().blocked;
    // These 30 frames would be far more than the capping needs. The timer keeps its 5 frames, so 2
    // more give 7 and the third completes the 8 that start the break.
    Frames(30);
    EXPECT_FLOAT_EQ(controller->Timer(), 5 * Dt);
    EXPECT_FALSE(controller->IsInAdBreak());
    palette.open = false;
    ads.blocked = false;
    Frames(2);
    EXPECT_FLOAT_EQ(controller->Timer(), 7 * Dt);
    Frames(1);
    EXPECT_TRUE(controller->IsInAdBreak());
}

INSTANTIATE_TEST_SUITE_P(Holds, AdBreakHoldTest,
                         ::testing::Values(HoldCase{"PaletteOpen", true, false}, HoldCase{"InterBlocked", false, true},
                                           HoldCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdBreakFixture, AStrokeInProgressHoldsTheBreakUntilTheFrameAfterItEnds) {
    controller->StartSequence();
    // Drawing differs from an open palette or a blocked ad: the timer keeps counting to 20 frames
    // and only the start of the break is put off.
    world->IsDrawing = true;
    Frames(20);
    EXPECT_FALSE(controller->IsInAdBreak());
    EXPECT_FLOAT_EQ(controller->Timer(), 20 * Dt);
    world->IsDrawing = false;
    Frames(1);
    EXPECT_TRUE(controller->IsInAdBreak());
}

TEST_F(AdBreakFixture, AnInterstitialShownElsewhereRestartsTheCount) {
    controller->StartSequence();
    Frames(6);
    ads.displayed.Invoke();
    EXPECT_FLOAT_EQ(controller->Timer(), 0);
    // Had the first 6 frames been kept, the break would have come on the second of these. After
    // the restart a full 8 are needed.
    Frames(7);
    EXPECT_FALSE(controller->IsInAdBreak());
    Frames(1);
    EXPECT_TRUE(controller->IsInAdBreak());
}

TEST_F(AdBreakFixture, StoppingEndsCountingAndABreakInProgressWithoutABonus) {
    controller->StartSequence();
    Frames(9);
    ASSERT_TRUE(controller->IsInAdBreak());
    controller->StopSequence();
    EXPECT_FALSE(controller->IsCounting());
    EXPECT_FALSE(controller->IsInAdBreak());
    EXPECT_FALSE(PanelShown());
    // 7.5 s is longer than capping and countdown together, so a loop or countdown that survived
    // the stop would show up as a request or an income event.
    Frames(60);
    EXPECT_TRUE(ads.placements.empty());
    EXPECT_EQ(analytics.Count("cash_income"), 0);
    EXPECT_DOUBLE_EQ(user.money, 0);

    controller->StartSequence();
    EXPECT_FLOAT_EQ(controller->Timer(), 0);
    Frames(3);
    EXPECT_FLOAT_EQ(controller->Timer(), 3 * Dt);
    // Starting while already counting is allowed and begins again from zero.
    controller->StartSequence();
    EXPECT_FLOAT_EQ(controller->Timer(), 0);
}

TEST_F(AdBreakFixture, DeactivationEndsTheLoopAndTheBreakItWasRunning) {
    controller->StartSequence();
    Frames(9);
    ASSERT_TRUE(controller->IsInAdBreak());
    controller->gameObject().SetActive(false);
    EXPECT_FALSE(controller->IsInAdBreak());
    EXPECT_FALSE(PanelShown());
    // Becoming active again does not resume the sequence. It needs a new StartSequence, and the
    // interrupted break pays nothing.
    controller->gameObject().SetActive(true);
    Frames(40);
    EXPECT_FALSE(controller->IsCounting());
    EXPECT_TRUE(ads.placements.empty());
    EXPECT_EQ(analytics.Count("cash_income"), 0);
}

TEST_F(AdBreakFixture, DestroyingTheControllerDropsItsInterstitialSubscription) {
    // Exactly one subscription after setup, so the zero below proves that it was removed and not
    // that it never existed.
    EXPECT_EQ(ads.displayed.Count(), 1u);
    Engine::Destroy(&controller->gameObject());
    Frames(1);
    EXPECT_EQ(ads.displayed.Count(), 0u);
}

TEST_F(AdBreakFixture, TheGameFlowStartsAndStopsTheLoopThroughItsLink) {
    AdBreakFlowLink link(*controller);
    // Called through the interface, the way the game flow sees it. The link works on the
    // controller it was given, so the effects are read from the controller directly.
    IAdBreakController& flow = link;
    flow.StartSequence();
    Frames(2);
    EXPECT_TRUE(controller->IsCounting());
    EXPECT_FLOAT_EQ(controller->Timer(), 2 * Dt);
    flow.StopSequence();
    EXPECT_FALSE(controller->IsCounting());
}

TEST(RemoteAdBreakConfigTest, WithoutARemoteRecordTheCappingIsSixtySeconds) {
    // Default-constructed, the config has no record to read and falls back to 60.
    EXPECT_FLOAT_EQ(RemoteAdBreakConfig().AdBreakCapping(), 60);
}

}  // namespace
