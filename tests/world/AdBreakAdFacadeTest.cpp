/*
 * Runs the ad break controller inside the booted SDK scene, so its links to the ad manager, the
 * remote record and the analytics recorder are exercised instead of fakes. Each test begins with a
 * controller that is active but not yet counting, and moves time forward with Pump. Starting the
 * sequence is left to the test body.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sdk/SdkFixture.h"
#include "world/AdBreak/AdBreakController.h"

using namespace SdkTest;
using Tessark::AdBreakController;

namespace {

struct ClosedPalette final : Tessark::IAdBreakPalette {
    bool IsDisplay() const override { return false; }
};

struct AdBreakAdFacadeTest : SdkTestBase {
    std::unique_ptr<BootScene> boot;
    std::unique_ptr<PrefsStore> prefs;
    ClosedPalette palette;
    AdBreakController* controller = nullptr;

    void SetUp() override {
        SdkTestBase::SetUp();
        boot = std::make_unique<BootScene>();
        boot->StartAds();
        prefs = std::make_unique<PrefsStore>(dir / "AdBreakPrefs.json");
        // The object stays inactive until Construct has run, so the controller has its services
        // before it first becomes active. Clearing the recorder last means the tests count just
        // the events they cause.
        GameObject& o = boot->root->CreateChild("AdBreak");
        o.SetActive(false);
        controller = &o.AddComponent<AdBreakController>();
        // The real ad facade, remote record and analytics service.
        controller->Construct(nullptr, &palette, nullptr, nullptr, nullptr, prefs.get());
        o.SetActive(true);
        boot->recorder().Clear();
    }
    void TearDown() override {
        boot.reset();
        SdkTestBase::TearDown();
    }
};

TEST_F(AdBreakAdFacadeTest, AnInterstitialOfAnotherPlacementRestartsTheCount) {
    controller->StartSequence();
    Pump(boot->loop, 1.0f);
    EXPECT_GT(controller->Timer(), 0.5f);
    ASSERT_TRUE(boot->ads->ShowInterstitial(nullptr, nullptr, "inter_selectElement"));
    EXPECT_FLOAT_EQ(controller->Timer(), 0);
}

TEST_F(AdBreakAdFacadeTest, TheRemoteCappingStartsTheBreakAndItsInterstitialIsShownAndWaitedFor) {
    // With a capping of 1 s, 0.8 s of play is too little and 0.8 + 0.4 = 1.2 s is enough. The
    // following 2.2 s outlasts the two-second countdown, so the ad is open by then.
    boot->analytics->RemoteConfig()->ad_break_capping = 1;
    controller->StartSequence();
    Pump(boot->loop, 0.8f);
    EXPECT_FALSE(controller->IsInAdBreak());
    Pump(boot->loop, 0.4f);
    EXPECT_TRUE(controller->IsInAdBreak());
    EXPECT_EQ(boot->recorder().Count("ad_break_call_show"), 1);
    Pump(boot->loop, 2.2f);
    EXPECT_EQ(boot->ads->interPlacement(), "inter_adBreak");
    EXPECT_EQ(boot->recorder().Count("ad_break_available"), 1);
    EXPECT_EQ(boot->recorder().Count("ad_break_displayed"), 0);
    EXPECT_TRUE(controller->IsInAdBreak());
    BootScene::Max().Close("inter");
    Pump(boot->loop, 0.3f);
    EXPECT_EQ(boot->recorder().Count("ad_break_displayed"), 1);
    EXPECT_FALSE(controller->IsInAdBreak());
    auto income = boot->recorder().EventsNamed("cash_income");
    ASSERT_EQ(income.size(), 1u);
    EXPECT_EQ(income[0].Text("amount"), "250");
    EXPECT_EQ(income[0].Text("location"), "ad_break");
    EXPECT_EQ(income[0].Text("type"), "free");
    EXPECT_EQ(boot->recorder().UserProperty("total_cash_income"), std::optional<std::string>("250"));
}

TEST_F(AdBreakAdFacadeTest, DestroyingItDropsItsSubscriptionOnTheAdManager) {
    // Compared with the earlier count, not with zero, so other subscribers on the manager do not
    // matter.
    const size_t before = boot->ads->onInterDisplayed.Count();
    Tessark::Engine::Destroy(&controller->gameObject());
    Pump(boot->loop, 0.1f);
    EXPECT_EQ(boot->ads->onInterDisplayed.Count(), before - 1);
}

}  // namespace
