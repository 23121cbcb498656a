/*
 * Builds the meta-game screens from shipped content, clicks their buttons and checks the wallet,
 * the visible groups and the selections that follow. SetUp loads the content, registers a scene
 * that binds the shared services, lets the builders create the popups and pages, and then adds the
 * picker installers. The tests keep pointers into that scene and advance it with Run, which moves
 * frames and the fake clock together. Expected values come from the loaded content where possible,
 * so most content edits need no change here.
 */
#include <gtest/gtest.h>

#include "MetaTestSupport.h"
#include "meta/Calendar/DailyRewardPopupBuilder.h"
#include "meta/FreeMoney/FreeMoneyBlockBuilder.h"
#include "meta/Pickers/BackgroundContextInstaller.h"
#include "meta/Pickers/BackgroundController.h"
#include "meta/Pickers/DrawVfxContextInstaller.h"
#include "meta/Pickers/DrawVfxController.h"
#include "meta/Pickers/PickerContent.h"
#include "meta/Pickers/PickerPageBuilder.h"
#include "meta/Spin/DailySpinPopupBuilder.h"
#include "sdk/RemoteConfigStaticValueHandler.h"
#include "shared/Models/UserData.h"

using namespace MetaTest;
using namespace Tessark::Handlers;
using Game::Core::Internals::PopupBaseUI;

namespace {

// The shipped content in built screens, injected by a scene container as the game does.
struct ScreensFixture : MetaFixture {
    // The scene container is handed these objects by reference, so the fixture owns them. TearDown
    // quits the loop while they still exist.
    Tessark::Models::UserData user;
    ScriptedRewardedAds ads;
    std::unique_ptr<RemoteConfigStaticValueHandler> flags;
    DailyRewardHandler* calendar = nullptr;
    DailySpinFacade* spin = nullptr;
    ShopClaimFreeMoneyHandler* freeMoney = nullptr;
    PopupBaseUI* shop = nullptr;
    Tessark::Brushes::DrawVfxContextView* trailPage = nullptr;
    Tessark::Background::BackgroundContextView* bgPage = nullptr;
    UI::Button *calendarOpen = nullptr, *spinOpen = nullptr;
    std::vector<Tessark::Brushes::DrawVfxItemData> trails;
    std::vector<Tessark::Background::BackgroundItemDataSO> colours;
    Scene* scene = nullptr;

    void SetUp() override {
        // Must come first: it sets the content root that the Load calls below read, and the fresh
        // data folder and clock.
        MetaFixture::SetUp();
        flags = std::make_unique<RemoteConfigStaticValueHandler>();
        auto calendarContent = DailyRewardTable::Load();
        auto spinContent = Spins::SpinPrizeTable::Load();
        auto trailContent = Tessark::Pickers::PickerContent::LoadTrailEffects();
        auto bgContent = Tessark::Pickers::PickerContent::LoadBackgrounds();
        // The tables are dereferenced in the scene callback; a fatal failure in SetUp also keeps
        // the test body from running.
        ASSERT_TRUE(calendarContent && spinContent && trailContent && bgContent);
        colours = *bgContent;
        // Captures the loaded tables, locals of SetUp, by reference, so the scene has to be loaded
        // before SetUp returns.
        loop.scenes().Register("S", [&](Scene& s) {
            s.container().Bind<Tessark::Models::UserData>().FromInstance(user);
            s.container().Bind<RemoteConfigStaticValueHandler>().FromInstance(*flags);
            s.container().Bind<IRewardedAds>().FromInstance(ads);
            GameObject& cam = s.CreateGameObject("Camera");
            cam.AddComponent<Camera>();
            GameObject& trailRoot = s.CreateGameObject("Trails");
            // Filled here and not with the other content because the effects are built as objects
            // under a root in this scene. The installer added below needs the filled list.
            trails = Tessark::Pickers::PickerContent::BuildTrailEffects(*trailContent, trailRoot);
            auto& visual = s.CreateGameObject("DrawVisual").AddComponent<Tessark::Brushes::DrawVisual>();
            auto& bg = s.CreateGameObject("Background").AddComponent<SpriteRenderer>();
            GameObject& canvas = s.CreateGameObject("Canvas");
            canvas.AddComponent<UI::Canvas>();
            // The same size as the screen set in MetaFixture; the spin test's 270 is half of this
            // width.
            canvas.rectTransform().sizeDelta = {540, 960};
            auto& money = AddFlyIn(canvas, "Coins");
            auto& tickets = AddFlyIn(canvas, "Tickets");
            calendarOpen = &canvas.CreateChild("CalendarOpen").AddComponent<UI::Button>();
            spinOpen = &canvas.CreateChild("SpinOpen").AddComponent<UI::Button>();
            calendar = &DailyRewardPopupBuilder::Build(canvas, *calendarContent, {calendarOpen, nullptr, &money, &tickets});
            spin = &DailySpinPopupBuilder::Build(canvas, *spinContent, {spinOpen, nullptr, &money, &tickets});
            GameObject& shopRoot = canvas.CreateChild("Shop");
            shop = &shopRoot.AddComponent<PopupBaseUI>();
            GameObject& shopGroup = shopRoot.CreateChild("Group");
            shop->_canvasGroup = &shopGroup.AddComponent<UI::CanvasGroup>();
            shop->_mainPanel = &shopGroup.CreateChild("Panel");
            // The group is hidden while the shop root stays active, so the shop starts closed
            // until Display is called.
            shopGroup.SetActive(false);
            // Dereferences _mainPanel, so the panel has to be assigned before this call.
            freeMoney = &FreeMoneyBlockBuilder::Build(*shop->_mainPanel, shop, &money);
            GameObject& settings = canvas.CreateChild("Settings");
            settings.rectTransform().Stretch();
            trailPage = &Tessark::Pickers::PickerPageBuilder::BuildTrailPage(settings, &visual);
            bgPage = &Tessark::Pickers::PickerPageBuilder::BuildBackgroundPage(settings, &bg);
            // Added last, since the installers take the finished pages and the item lists.
            s.AddInstaller(std::make_unique<Tessark::Brushes::DrawVfxContextInstaller>(trailPage, trails));
            s.AddInstaller(std::make_unique<Tessark::Background::BackgroundContextInstaller>(bgPage, colours));
        });
        scene = loop.scenes().LoadScene("S");
        // Two frames of 0.25 s, so the components have run before a test touches them.
        Run(0.5f);
    }
};

TEST_F(ScreensFixture, TheBuiltCalendarOpensAndPaysItsFirstDay) {
    ASSERT_EQ(calendar->_rewardElements.size(), 7u);
    ASSERT_NE(calendar->_secondWeekSevenReward, nullptr);
    EXPECT_FALSE(calendar->_secondWeekSevenReward->gameObject().activeSelf());
    EXPECT_TRUE(calendar->IsClaimable());
    calendarOpen->SimulateClick();
    EXPECT_TRUE(calendar->IsDisplay());
    Run(0.5f);
    ASSERT_TRUE(calendar->_claimBtn->gameObject().activeInHierarchy());
    calendar->_claimBtn->SimulateClick();
    Run(3);
    // The first day is expected to pay money, and the amount is read from the built element, not
    // written here.
    EXPECT_DOUBLE_EQ(user.money, calendar->_rewardElements[0]->rewards[0].amount);
    EXPECT_TRUE(calendar->_countdownGroup->activeSelf());
    EXPECT_FALSE(calendar->_claimGroup->activeSelf());
}

TEST_F(ScreensFixture, TheBuiltSpinCentresAndPaysItsPrize) {
    spinOpen->SimulateClick();
    Run(0.5f);
    auto* strip = spin->_dailySpinHandler;
    ASSERT_TRUE(strip->IsSetUp());
    EXPECT_FLOAT_EQ(strip->_halfCanvasWidth, 270);
    spin->_freeSpinBtn->SimulateClick();
    EXPECT_TRUE(spin->_screenBlocker->activeSelf());
    // Covers the whole spin and leaves 3 s more for the payout to arrive and the blocker to go.
    Run(Spins::DailySpinHandler::SpinDuration + 3);
    EXPECT_FALSE(spin->_screenBlocker->activeSelf());
    // A prize is either money or spins, so the sum is positive whichever slot was chosen.
    EXPECT_GT(user.money + user.spin, 0);
    // The outcome is read from the logged event, so the test holds for any prize. A missing event
    // makes at(0) throw and fails the test.
    const int index = std::stoi(analytics.Named("funtion_spin").at(0).Text("index"));
    const Spins::DailySpinElement* chosen = nullptr;
    // Matched by the element's own index, not by its place in _elements.
    for (auto* e : strip->_elements)
        if (e->index == index) chosen = e;
    ASSERT_NE(chosen, nullptr);
    // The chosen slot stands under the marker, at the middle of the screen.
    Rect r = UI::CanvasRect(chosen->gameObject());
    EXPECT_NEAR(r.center().x, 270, 0.5);
}

TEST_F(ScreensFixture, TheBuiltFreeMoneyBlockPaysWhileItsShopShows) {
    shop->Display(true, false);
    Run(0.25f);
    freeMoney->_onClaimFreeBtn->SimulateClick();
    Run(3);
    // A fixed amount, unlike the calendar's: the block is built without a content table.
    EXPECT_DOUBLE_EQ(user.money, 100);
    EXPECT_TRUE(freeMoney->_claimAdsGroup->activeSelf());
}

TEST_F(ScreensFixture, TheBuiltPickerPagesListTheShippedItems) {
    // Resolving the controllers also shows that both installers have bound them in the scene
    // container.
    auto& trailsController = scene->container().Resolve<Tessark::Brushes::DrawVfxController>();
    auto& bgController = scene->container().Resolve<Tessark::Background::BackgroundController>();
    EXPECT_EQ(trailsController.ItemViews().size(), trails.size());
    EXPECT_EQ(bgController.ItemViews().size(), colours.size());
    // With no trail picked yet, the clear item is the one shown as selected.
    EXPECT_TRUE(trailPage->itemViewClear->m_selectGroup->activeSelf());
    bgController.ItemViews()[1]->button->SimulateClick();
    // Backgrounds are stored by name, trails by key. Views are expected in content order, so view
    // 1 must give item 1.
    EXPECT_EQ(user.selectBackground, colours[1].name);
    EXPECT_EQ(bgPage->bgRenderer->color, colours[1].bgColor);
    trailsController.ItemViews()[0]->button->SimulateClick();
    EXPECT_EQ(user.selectDrawVfx, trails[0].key);
    EXPECT_EQ(trailPage->drawVisual->DrawVfx, trails[0].go);
}

}  // namespace
