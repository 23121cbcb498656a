/*
 * Runs the unlock popup against the ad facade and analytics service that BootScene starts, with no
 * test doubles passed in for either. SetUp builds a bare popup, opens it for a Water item costing
 * 200 and then clears the recorder, so the tests count just the events they cause. The tests call
 * the buy handlers directly, close the ad through BootScene::Max() and read the result from the
 * user data, the popup and the recorder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/SdkFixture.h"
#include "shared/Models/UserData.h"
#include "world/Unlock/ElementSellingPopupUI.h"

using namespace SdkTest;
using Tessark::Models::UserData;
using Tessark::UI::ElementSellingItem;
using Tessark::UI::ElementSellingPopupUI;

namespace {

struct UnlockAdFacadeTest : SdkTestBase {
    std::unique_ptr<BootScene> boot;
    std::unique_ptr<PrefsStore> prefs;
    UserData user;
    ElementSellingPopupUI* popup = nullptr;
    std::vector<std::string> finished;

    void SetUp() override {
        SdkTestBase::SetUp();
        boot = std::make_unique<BootScene>();
        boot->StartAds();
        prefs = std::make_unique<PrefsStore>(dir / "UnlockPrefs.json");
        GameObject& root = boot->root->CreateChild("ElementSellingPopup");
        GameObject& holder = root.CreateChild("Holder");
        holder.SetActive(false);
        popup = &root.AddComponent<ElementSellingPopupUI>();
        popup->_holder = &holder;
        popup->scriptLoader = [](const std::string&) { return nullptr; };
        // The real ad facade and analytics service behind the popup.
        popup->Construct(user, nullptr, nullptr, prefs.get());
        popup->onFinishBuyingItem += [this](const ElementSellingItem& item) { finished.push_back(item.name); };
        ElementSellingItem item;
        item.name = "Water";
        item.price = 200;
        popup->InitView(item);
        boot->recorder().Clear();
    }
    void TearDown() override {
        boot.reset();
        SdkTestBase::TearDown();
    }
};

TEST_F(UnlockAdFacadeTest, OnlyARewardWatchedToTheEndUnlocks) {
    popup->OnBuyWithAdClick();
    BootScene::Max().Close("reward", false);
    // The pump comes before the checks so that a reward delivered some frames after the close
    // would also be caught.
    Pump(boot->loop, 1.5f);
    EXPECT_FALSE(user.HasOwnedElementItem(std::string_view("Water")));
    EXPECT_TRUE(popup->IsDisplay());
    EXPECT_TRUE(finished.empty());

    // The popup is still open on the same item, so a second try needs no new InitView.
    popup->OnBuyWithAdClick();
    BootScene::Max().Close("reward", true);
    Pump(boot->loop, 0.2f);
    EXPECT_TRUE(user.HasOwnedElementItem(std::string_view("Water")));
    EXPECT_FALSE(popup->IsDisplay());
    EXPECT_EQ(finished, std::vector<std::string>{"Water"});
    EXPECT_DOUBLE_EQ(user.money, 0);
    auto shown = boot->recorder().EventsNamed("videoads_show");
    // Both showings count, the one closed early too, so the second entry belongs to the rewarded
    // try.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].Text("reward"), "buy_item_Water");
    EXPECT_EQ(boot->recorder().Count("cash_outcome"), 0);
}

TEST_F(UnlockAdFacadeTest, BuyingWithMoneyReachesTheAnalyticsServiceAndTheUserProperty) {
    user.money = 250;
    popup->OnBuyWithMoneyClick();
    // 250 - 200 leaves 50. The event reports the 200 as text, and the user property holds 200 as
    // the running total after this first purchase.
    EXPECT_DOUBLE_EQ(user.money, 50);
    auto events = boot->recorder().EventsNamed("cash_outcome");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Text("amount"), "200");
    EXPECT_EQ(events[0].Text("location"), "buy_element");
    EXPECT_EQ(events[0].Text("reward"), "buy_item_Water");
    EXPECT_EQ(boot->recorder().UserProperty("total_cash_outcome"), std::optional<std::string>("200"));
}

}  // namespace
