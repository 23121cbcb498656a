/*
 * Checks the popup as ElementSellingPopupUI::Create lays it out, rather than one wired by hand.
 * SetUp creates it under a canvas, attaches a fake ad layer and analytics, and runs one frame. One
 * test walks the references that Create has to fill in; the others open the popup for the same
 * Sand item and differ in the money the user holds or the buttons they click. Clicks go through
 * SimulateClick, so the link from button to handler is tested too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/FrameLoop.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "shared/UI/FadeInAndOutUI.h"
#include "shared/Models/UserData.h"
#include "world/Unlock/ElementPreviewFacade.h"
#include "world/Unlock/ElementSellingPopupUI.h"

using namespace Tessark;
using UI::ElementSellingItem;
using UI::ElementSellingPopupUI;

namespace {

// Grants the reward inside the ShowReward call, so a test can check the unlock right after the
// click without running frames. The counter tells how many ads were asked for.
struct RewardingAds final : UI::IUnlockAds {
    int requests = 0;
    void ShowReward(std::function<void()> onReward, const std::string&, const std::string&) override {
        ++requests;
        onReward();
    }
};

struct QuietAnalytics final : UI::IUnlockAnalytics {
    std::vector<std::string> events;
    void LogEvent(const std::string& name, const CorvaneSDK::Ads::Core::EventParameters&) override {
        events.push_back(name);
    }
    void SetUserProperty(const std::string&, const std::string&) override {}
};

struct UnlockLayoutTest : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<Engine::PrefsStore> prefs;
    Engine::FrameLoop loop;
    Engine::GameObject* canvas = nullptr;
    Models::UserData user;
    RewardingAds ads;
    QuietAnalytics analytics;
    ElementSellingPopupUI* popup = nullptr;
    std::vector<std::string> finished;

    void SetUp() override {
        // The process id keeps test processes that run side by side in separate folders;
        // remove_all then clears what an earlier run with the same id left, so the store starts
        // empty.
        dir = std::filesystem::temp_directory_path() / ("tessark-unlock-layout-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        prefs = std::make_unique<Engine::PrefsStore>(dir / "Prefs.json");
        loop.scenes().Register("Gameplay", [](Engine::Scene&) {});
        Engine::Scene* scene = loop.scenes().LoadScene("Gameplay");
        canvas = &scene->CreateGameObject("Canvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        popup = &ElementSellingPopupUI::Create(*canvas);
        // No preview scripts: the static frame stands in.
        popup->scriptLoader = [](const std::string&) { return std::shared_ptr<const Data::PreviewDataSO>(); };
        popup->Construct(user, &ads, &analytics, prefs.get());
        popup->onFinishBuyingItem += [this](const ElementSellingItem& item) { finished.push_back(item.name); };
        loop.Step(1.f / 60);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static ElementSellingItem Sand() {
        ElementSellingItem item;
        item.name = "Sand";
        // With this price, 150 leaves 50 after a purchase and 40 is too little.
        item.price = 100;
        item.elementCreateId = Simulator::PixelMaterialId::Sand;
        item.icon = std::make_shared<Engine::Sprite>();
        return item;
    }
};

TEST_F(UnlockLayoutTest, EveryReferenceIsSetAndThePopupStartsHidden) {
    EXPECT_FALSE(popup->IsDisplay());
    ASSERT_NE(popup->_holder, nullptr);
    // EXPECT reports a missing reference and goes on to the next one, while ASSERT stops the test
    // where a null would be dereferenced further down, as with _holder.
    for (Engine::GameObject* o : {popup->_buyGroup, popup->_lockGroup, popup->_staticImageGroup, popup->_inactiveGroupObj})
        EXPECT_NE(o, nullptr);
    for (Engine::UI::Button* b : {popup->buyWithAdBtn, popup->buyWithMoneyBtn, popup->closeBtn}) EXPECT_NE(b, nullptr);
    EXPECT_NE(popup->_elementNameText, nullptr);
    EXPECT_NE(popup->_elemPriceText, nullptr);
    EXPECT_NE(popup->_elementIconImage, nullptr);
    ASSERT_NE(popup->_buyWithMoneyActiveFrameImage, nullptr);
    ASSERT_TRUE(popup->_activeFrameSprite && popup->_inactiveFrameSprite);
    // Two different sprites are needed, or the button frame would look the same whether or not the
    // money suffices.
    EXPECT_NE(popup->_activeFrameSprite, popup->_inactiveFrameSprite);
    ASSERT_NE(popup->_notEnoughMoneyScaleIn, nullptr);
    EXPECT_NE(popup->_notEnoughMoneyScaleIn->_canvasGroup, nullptr);
    ASSERT_NE(popup->_simulationPreviewHandler, nullptr);
    EXPECT_NE(popup->_simulationPreviewHandler->_previewImage, nullptr);
    EXPECT_NE(popup->_simulationPreviewHandler->_previewHeatGlowImage, nullptr);
    // The preview belongs to the popup, so it stops with it.
    EXPECT_TRUE(popup->_simulationPreviewHandler->gameObject().IsChildOf(*popup->_holder));
}

TEST_F(UnlockLayoutTest, MoneyButtonWithEnoughMoneyUnlocksAndCloses) {
    user.money = 150;
    popup->InitView(Sand());
    loop.Step(1.f / 60);
    EXPECT_TRUE(popup->IsDisplay());
    EXPECT_EQ(popup->_elemPriceText->text, "100");
    // activeInHierarchy also needs the parents to be active, so this checks real visibility and
    // not just the group's own flag.
    EXPECT_TRUE(popup->_staticImageGroup->activeInHierarchy());
    EXPECT_FALSE(popup->_inactiveGroupObj->activeSelf());
    EXPECT_EQ(popup->_buyWithMoneyActiveFrameImage->sprite, popup->_activeFrameSprite);

    ASSERT_TRUE(popup->buyWithMoneyBtn->SimulateClick());
    EXPECT_TRUE(user.HasOwnedElementItem(std::string_view("Sand")));
    EXPECT_DOUBLE_EQ(user.money, 50);
    EXPECT_FALSE(popup->IsDisplay());
    EXPECT_EQ(finished, std::vector<std::string>{"Sand"});
}

TEST_F(UnlockLayoutTest, ShortMoneyShowsTheNoticeAndTheAdButtonStillUnlocks) {
    user.money = 40;
    popup->InitView(Sand());
    loop.Step(1.f / 60);
    // 40 is short of 100, so the button looks inactive, but the click below must still get through
    // because it is what opens the notice.
    EXPECT_TRUE(popup->_inactiveGroupObj->activeSelf());
    EXPECT_EQ(popup->_buyWithMoneyActiveFrameImage->sprite, popup->_inactiveFrameSprite);

    ASSERT_TRUE(popup->buyWithMoneyBtn->SimulateClick());
    EXPECT_TRUE(popup->_notEnoughMoneyScaleIn->gameObject().activeInHierarchy());
    EXPECT_FALSE(user.HasOwnedElementItem(std::string_view("Sand")));
    EXPECT_TRUE(popup->IsDisplay());

    // The failed money attempt leaves the popup open, and the ad path works from there without a
    // new InitView. The money stays at 40 because an ad unlock costs nothing.
    ASSERT_TRUE(popup->buyWithAdBtn->SimulateClick());
    EXPECT_EQ(ads.requests, 1);
    EXPECT_TRUE(user.HasOwnedElementItem(std::string_view("Sand")));
    EXPECT_DOUBLE_EQ(user.money, 40);
    EXPECT_FALSE(popup->IsDisplay());
}

TEST_F(UnlockLayoutTest, CloseButtonOnlyHides) {
    // 150 would be enough to buy, so the empty finished list shows that closing does not count as
    // a purchase.
    user.money = 150;
    popup->InitView(Sand());
    ASSERT_TRUE(popup->closeBtn->SimulateClick());
    EXPECT_FALSE(popup->IsDisplay());
    EXPECT_TRUE(finished.empty());
}

}  // namespace
