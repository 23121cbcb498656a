/*
 * Checks the smaller parts of the HUD: the money counter, the pause, thermal and lockable buttons,
 * panels, popups, notices, confetti and two helper components. The tests drive them through their
 * calls or simulated clicks and then read the state of the objects on screen. Changes flow inwards
 * by events, as when a money change rewrites the counter, and outwards by popup answers, which
 * reach the world once ConnectClearAllToWorld has joined the two. Where an effect is deferred or
 * animated, frames are stepped before looking.
 */
#include <cmath>
#include <limits>

#include "HudTestSupport.h"
#include "world/Hud/CollapDetectButton.h"
#include "world/Hud/HudWorldLinks.h"
#include "world/Hud/MoneyViewUI.h"
#include "world/Hud/PointerUtil.h"
#include "world/Hud/ToggleObject.h"
#include "shared/Models/UserData.h"
#include "world/PixelWorld.h"

using namespace HudTest;
using Tessark::UI::GameUI;
using Tessark::UI::MoneyViewUI;

namespace {

struct HudViewsTest : HudFixture {};

TEST_F(HudViewsTest, MoneyCounterShowsTheTotalAndFollowsEveryChange) {
    GameUI& hud = BuildHud();
    ASSERT_NE(hud.moneyView, nullptr);
    Models::UserData userData;
    userData.money = 1234;
    hud.moneyView->Construct(userData);
    EXPECT_EQ(hud.moneyView->_moneyText->text, "1234");
    // 1234 + 250.4 is 1484.4, shown rounded as 1484. Taking 1484.4 away again leaves 0, so the
    // record keeps the fraction that the text leaves out.
    userData.AddMoney(250.4, true);
    EXPECT_EQ(hud.moneyView->_moneyText->text, "1484");
    userData.AddMoney(-1484.4, true);
    EXPECT_EQ(hud.moneyView->_moneyText->text, "0");
    // A change that is not announced is not shown.
    userData.AddMoney(7, false);
    EXPECT_EQ(hud.moneyView->_moneyText->text, "0");
}

TEST_F(HudViewsTest, MoneyCounterIsInjectedWithTheBoundRecord) {
    GameUI& hud = BuildHud();
    Models::UserData userData;
    userData.money = 42;
    Engine::DiContainer container;
    container.Bind<Models::UserData>().FromInstance(userData);
    hud.moneyView->InjectFrom(container);
    EXPECT_EQ(hud.moneyView->_moneyText->text, "42");
    // The capture starts only now, so the message can come only from the empty container.
    Engine::Log::Capture log;
    Engine::DiContainer empty;
    hud.moneyView->InjectFrom(empty);
    EXPECT_TRUE(log.Contains("no UserData is bound"));
}

TEST_F(HudViewsTest, MoneyIsAWholeNumberWithoutSeparators) {
    // Halves round away from zero, so 2.5 gives 3 and -3.5 gives -4. A small negative such as -0.4
    // must not turn into "-0", a large value must not switch to exponent form, and NaN is shown as
    // 0.
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {2.5, "3"}, {2.4999, "2"}, {1234567, "1234567"}, {-3.5, "-4"}, {-0.4, "0"},
        {1e15, "1000000000000000"}, {std::numeric_limits<double>::quiet_NaN(), "0"}};
    for (auto [money, text] : cases) EXPECT_EQ(MoneyViewUI::FormatMoney(money), text) << money;
}

TEST_F(HudViewsTest, MoneyCounterStopsListeningWhenReconstructedOrDestroyed) {
    Models::UserData first, second;
    // The view must have woken for its destruction to unsubscribe, as the next test shows from the
    // other side; the playing HUD has the gameplay panel switched on.
    GameUI& hud = BuildPlayingHud();
    MoneyViewUI& view = *hud.moneyView;
    view.Construct(first);
    // Constructing again has to drop the first subscription, or two records would write to the
    // same text.
    view.Construct(second);
    EXPECT_EQ(first.onMoneyChange.Count(), 0u);
    EXPECT_EQ(second.onMoneyChange.Count(), 1u);
    second.AddMoney(5, true);
    EXPECT_EQ(view._moneyText->text, "5");
    Engine::Destroy(&view.gameObject());
    // Destroy takes effect with the frame, so the count is read only afterwards.
    Frame();
    EXPECT_EQ(second.onMoneyChange.Count(), 0u);
}

TEST_F(HudViewsTest, AViewFreedBeforeTheRecordLeavesAHarmlessSubscription) {
    Models::UserData userData;
    {
        // The object lives only in this block, so the view is freed while the record, declared
        // outside, lives on with its subscription.
        Engine::GameObject asleep("Money");
        asleep.SetActive(false);
        auto& view = asleep.AddComponent<MoneyViewUI>();
        view.Construct(userData);
    }
    // The view never woke, so it never unsubscribed; its handler must not touch it now.
    EXPECT_EQ(userData.onMoneyChange.Count(), 1u);
    // An announced change runs the handler left behind, which has to notice that its view is gone.
    userData.AddMoney(3, true);
    EXPECT_EQ(userData.money, 3);
}

TEST_F(HudViewsTest, PauseButtonShowsPauseWhileRunningAndPlayWhilePaused) {
    GameUI& hud = BuildHud();
    UI::PauseBtnUI& pause = *hud.pauseBtnUI;
    // The button offers the opposite of the current state: true means paused and shows the play
    // text and sprite.
    hud.SetPauseButtonView(true);
    EXPECT_FALSE(pause.pauseTextObject->activeSelf());
    EXPECT_TRUE(pause.playTextObject->activeSelf());
    EXPECT_EQ(pause.iconImage->sprite, pause._playSprite);
    hud.SetPauseButtonView(false);
    EXPECT_TRUE(pause.pauseTextObject->activeSelf());
    EXPECT_FALSE(pause.playTextObject->activeSelf());
    EXPECT_EQ(pause.iconImage->sprite, pause._pauseSprite);
    // Without this the sprite checks above could pass even if the picture never changed.
    EXPECT_NE(pause._pauseSprite, pause._playSprite);
}

TEST_F(HudViewsTest, ThermalButtonShowsItsActiveImageWhileTheHeatViewIsOn) {
    GameUI& hud = BuildHud();
    EXPECT_FALSE(hud.thermalViewBtn->_activeImageObj->activeSelf());
    hud.SetThermalViewButtonActive(true);
    EXPECT_TRUE(hud.thermalViewBtn->_activeImageObj->activeSelf());
    hud.SetThermalViewButtonActive(false);
    EXPECT_FALSE(hud.thermalViewBtn->_activeImageObj->activeSelf());
}

TEST_F(HudViewsTest, ALockedButtonTakesNoClicksAndShowsItsLock) {
    GameUI& hud = BuildPlayingHud();
    UI::LockableButton& pause = *hud.pauseBtn;
    int clicks = 0;
    pause.button->onClick.AddListener([&] { ++clicks; });
    pause.SetLock(true);
    EXPECT_TRUE(pause._lockImage->gameObject().activeSelf());
    // This click is refused and not counted, which leaves one for the click after unlocking.
    EXPECT_FALSE(pause.button->SimulateClick());
    pause.SetLock(false);
    EXPECT_FALSE(pause._lockImage->gameObject().activeSelf());
    EXPECT_TRUE(pause.button->SimulateClick());
    EXPECT_EQ(clicks, 1);
}

TEST_F(HudViewsTest, TheDefaultLayoutDrawsTheHomeScreenThenTheGameplayHud) {
    GameUI& hud = BuildHud();
    auto texts = [] {
        // Layout runs at each call, so the list reflects the panels as they stand now and not as
        // they stood at the last frame.
        Engine::UI::RunLayout();
        std::vector<std::string> out;
        for (auto& c : Engine::UI::BuildDrawList(Engine::Color{0, 0, 0, 1}))
            if (c.kind == Engine::UI::DrawCommand::Kind::Text)
                for (auto& line : c.lines) out.push_back(line);
        return out;
    };
    // Whole lines are compared, so "Play" matches only a line that reads exactly that.
    auto has = [](const std::vector<std::string>& lines, const std::string& word) {
        return std::find(lines.begin(), lines.end(), word) != lines.end();
    };
    std::vector<std::string> home = texts();
    EXPECT_TRUE(has(home, "Sandbox"));
    EXPECT_TRUE(has(home, "Puzzle"));
    EXPECT_TRUE(has(home, "Destruction"));
    EXPECT_FALSE(has(home, "Menu"));
    hud.DisplayHomeUI(false);
    hud.DisplayGameplayUI(true);
    std::vector<std::string> play = texts();
    EXPECT_FALSE(has(play, "Sandbox"));
    EXPECT_TRUE(has(play, "Menu"));
    EXPECT_TRUE(has(play, "Pause"));
    EXPECT_FALSE(has(play, "Play")) << "the paused look stays hidden while the world runs";
    EXPECT_FALSE(has(play, "Yes")) << "the popups stay hidden";
}

TEST_F(HudViewsTest, PanelsShowAndHideOnRequest) {
    GameUI& hud = BuildHud();
    EXPECT_TRUE(Shown(hud._homeUIPanel));
    EXPECT_FALSE(Shown(hud._gameplayUIContext));
    // On comes first, then off, so each panel is checked both ways; the home panel takes the
    // opposite value.
    for (bool on : {true, false}) {
        hud.DisplayHomeUI(!on);
        hud.DisplayGameplayUI(on);
        hud.BlockUI(on);
        hud.DisplayLoadingPanel(on);
        hud.DisplaySavingPanel(on);
        EXPECT_EQ(Shown(hud._homeUIPanel), !on);
        EXPECT_EQ(Shown(hud._gameplayUIContext), on);
        EXPECT_EQ(Shown(hud._blockObject), on);
        EXPECT_EQ(Shown(hud._loadingPanel), on);
        EXPECT_EQ(Shown(hud._savingPanel), on);
    }
}

TEST_F(HudViewsTest, TheBlockerCatchesThePointerSoTheBrushesIgnoreIt) {
    GameUI& hud = BuildPlayingHud();
    Engine::Input::SetPointerPosition({512, 1200});  // the middle of the world
    EXPECT_FALSE(hud.IsPointerOverUIElement());
    hud.BlockUI(true);
    EXPECT_TRUE(hud.IsPointerOverUIElement());
    hud.BlockUI(false);
    // The toolbar is interface too.
    Engine::Input::SetPointerPosition({512, 100});
    // Pointer y counts from the bottom of the screen, so 100 lies over the toolbar.
    EXPECT_TRUE(hud.IsPointerOverUIElement());
    EXPECT_FALSE(Project::Scripts::GameUtil::PointerUtil::GetEventSystemRaycastResults().empty());
}

TEST_F(HudViewsTest, ClearAllShowsItsQuestion) {
    GameUI& hud = BuildHud();
    EXPECT_FALSE(hud.clearAllConfirmPopup->IsDisplayed());
    hud.ShowClearAllConfirmPopup();
    EXPECT_TRUE(hud.clearAllConfirmPopup->IsDisplayed());
}

TEST_F(HudViewsTest, TheWorldDrivesThePauseLookAndAsksTheClearAllQuestion) {
    GameUI& hud = BuildPlayingHud();
    Engine::GameObject& o = scene->CreateGameObject("PixelWorld");
    o.SetActive(false);
    auto& world = o.AddComponent<PixelWorld>();
    // Only the HUD is given; the pause look and the question need no other service.
    world.Construct({nullptr, nullptr, &hud, nullptr, nullptr, nullptr, nullptr});
    world.SetPaused(true);
    EXPECT_TRUE(hud.pauseBtnUI->playTextObject->activeSelf());
    EXPECT_FALSE(hud.pauseBtnUI->pauseTextObject->activeSelf());
    world.SetPaused(false);
    EXPECT_TRUE(hud.pauseBtnUI->pauseTextObject->activeSelf());
    world.OnClearAllButtonClick();
    EXPECT_TRUE(hud.clearAllConfirmPopup->IsDisplayed());
}

TEST_F(HudViewsTest, TheClearAllAnswerReachesTheWorld) {
    GameUI& hud = BuildPlayingHud();
    Engine::GameObject& o = scene->CreateGameObject("PixelWorld");
    o.SetActive(false);
    auto& world = o.AddComponent<PixelWorld>();
    RecordingWorldAnalytics worldAnalytics;
    HiddenWorldPalette palette;
    world.Construct({nullptr, nullptr, &hud, nullptr, &worldAnalytics, &palette, nullptr});
    // A result other than 0 shows that the popup's answer was connected.
    EXPECT_NE(UI::ConnectClearAllToWorld(hud, world), 0);
    world.OnClearAllButtonClick();
    ASSERT_TRUE(hud.clearAllConfirmPopup->_noBtn->SimulateClick());
    // The log entry belongs to the answer, not to asking: the question is opened twice in this
    // test, yet the count stays at one.
    EXPECT_EQ(worldAnalytics.events, std::vector<std::string>{"btn_clearall"});
    EXPECT_EQ(palette.closes, 0) << "no leaves the world as it was";
    // The close button answers nothing, so the world hears nothing.
    world.OnClearAllButtonClick();
    ASSERT_TRUE(hud.clearAllConfirmPopup->_closeBtn->SimulateClick());
    EXPECT_EQ(worldAnalytics.events.size(), 1u);
    EXPECT_FALSE(hud.clearAllConfirmPopup->IsDisplayed());
}

TEST_F(HudViewsTest, SaveAndLoadNoticesPlay) {
    GameUI& hud = BuildHud();
    hud.PlaySaveSuccessfullyText(0.25f, 1);
    EXPECT_TRUE(hud.saveSuccessfullyText->gameObject().activeSelf());
    EXPECT_FALSE(hud.loadSuccessfullyText->gameObject().activeSelf());
    hud.PlayLoadSuccessfullyText(0.25f, 1);
    EXPECT_TRUE(hud.loadSuccessfullyText->gameObject().activeSelf());
    // 120 frames of 1/60 second make 2 seconds, enough for the notice to hide itself.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_FALSE(hud.saveSuccessfullyText->gameObject().activeSelf());
}

TEST_F(HudViewsTest, ConfettiPlaysBothBurstsAndClearsItsFlakes) {
    GameUI& hud = BuildHud();
    hud.PlayConfetti();
    EXPECT_EQ(hud._confetti1->PlayCount(), 1);
    EXPECT_EQ(hud._confetti2->PlayCount(), 1);
    EXPECT_EQ(hud._confetti1->AliveCount(), hud._confetti1->count);
    // Real time: the flakes fall even while the game stands still.
    Engine::Time::SetTimeScale(0);
    // 200 frames are about 3.3 seconds of real time, longer than the flakes live.
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(hud._confetti1->AliveCount(), 0);
    EXPECT_EQ(hud._confetti2->AliveCount(), 0);
    // Counting no flakes alive is not enough: none may stay behind as child objects.
    EXPECT_EQ(hud._confetti1->gameObject().childCount(), 0u);
}

TEST_F(HudViewsTest, ToggleObjectHidesOnTheFirstClickAndShowsOnTheNext) {
    Engine::GameObject& a = canvasObject->CreateChild("A");
    Engine::GameObject& b = canvasObject->CreateChild("B");
    Engine::GameObject& holder = canvasObject->CreateChild("Toggle");
    // The holder stays off until its fields are filled in, because the component hooks up to its
    // button on waking and would find none.
    holder.SetActive(false);
    auto& button = holder.AddComponent<Engine::UI::Button>();
    auto& toggle = holder.AddComponent<Project::Scripts::GameUtil::ToggleObject>();
    toggle._btn = &button;
    // The empty slot in the middle has to be skipped, so that the object after it is still
    // toggled.
    toggle._objects = {&a, nullptr, &b};
    holder.SetActive(true);
    ASSERT_TRUE(button.SimulateClick());
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    ASSERT_TRUE(button.SimulateClick());
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
}

TEST_F(HudViewsTest, CollapDetectButtonHasAClickThatDoesNothing) {
    Engine::GameObject& holder = canvasObject->CreateChild("Collap");
    holder.SetActive(false);
    auto& button = holder.AddComponent<Engine::UI::Button>();
    holder.AddComponent<Project::Scripts::GameUtil::CollapDetectButton>()._button = &button;
    holder.SetActive(true);
    // One listener is there although the click changes nothing.
    EXPECT_EQ(button.onClick.ListenerCount(), 1u);
    EXPECT_TRUE(button.SimulateClick());
}

}  // namespace
