/*
 * Takes the shop's free-money block through its daily cycle: one free claim, four claims paid for
 * with a rewarded ad, then a countdown until local midnight brings the free claim back. The claim
 * count and dates live in the default PrefsStore and SaveFileStore rather than in the handler, so
 * a test can seed them before Build() and read them through static members. Time passes through
 * SetNow and Run, and a later start of the game is played by calling CheckStartUp on the same
 * handler.
 */
#include <gtest/gtest.h>

#include "MetaTestSupport.h"
#include "meta/Calendar/LocalCalendar.h"
#include "meta/FreeMoney/ShopClaimFreeMoneyHandler.h"
#include "shared/UI/PopupBaseUI.h"
#include "shared/Models/UserData.h"

using namespace MetaTest;
using Game::Core::Internals::PopupBaseUI;
using Tessark::Handlers::ShopClaimFreeMoneyHandler;

namespace {

struct FreeMoneyFixture : MetaFixture {
    Tessark::Models::UserData user;
    // Stands in for the ad service: it records requests, and a reward arrives only when a test
    // calls SucceedLast.
    ScriptedRewardedAds ads;
    ShopClaimFreeMoneyHandler* handler = nullptr;
    PopupBaseUI* host = nullptr;
    GameObject *claimGroup = nullptr, *countdownGroup = nullptr, *freeGroup = nullptr, *adsGroup = nullptr,
               *badge = nullptr;
    UI::Button *freeBtn = nullptr, *adBtn = nullptr;
    UI::Text* countdownText = nullptr;

    void Build() {
        loop.scenes().Register("S", [this](Scene& s) {
            s.container().Bind<Tessark::Models::UserData>().FromInstance(user);
            s.container().Bind<Tessark::Handlers::IRewardedAds>().FromInstance(ads);
            GameObject& canvas = s.CreateGameObject("Canvas");
            canvas.AddComponent<UI::Canvas>();
            auto& money = AddFlyIn(canvas, "Coins");
            GameObject& shop = canvas.CreateChild("Shop");
            host = &shop.AddComponent<PopupBaseUI>();
            GameObject& group = shop.CreateChild("Group");
            host->_canvasGroup = &group.AddComponent<UI::CanvasGroup>();
            host->_mainPanel = &group.CreateChild("Panel");
            // The first test never opens the host, so the block has to set up its groups and the
            // badge even while it is hidden.
            group.SetActive(false);
            // The block sits inside the host's hidden group, as a shop page holds it.
            GameObject& block = host->_mainPanel->CreateChild("FreeMoney");
            auto& h = block.AddComponent<ShopClaimFreeMoneyHandler>();
            claimGroup = &block.CreateChild("Claim");
            freeGroup = &claimGroup->CreateChild("Free");
            freeBtn = &freeGroup->CreateChild("Btn").AddComponent<UI::Button>();
            adsGroup = &claimGroup->CreateChild("Ads");
            adBtn = &adsGroup->CreateChild("Btn").AddComponent<UI::Button>();
            countdownGroup = &block.CreateChild("Countdown");
            countdownText = &countdownGroup->CreateChild("Text").AddComponent<UI::Text>();
            badge = &canvas.CreateChild("Badge");
            badge->SetActive(false);
            // The component was added before these references exist, so it can use them only after
            // the builder has come this far.
            h._hostPanel = host;
            h._claimGroup = claimGroup;
            h._countDownGroup = countdownGroup;
            h._claimFreeGroup = freeGroup;
            h._claimAdsGroup = adsGroup;
            h._onClaimFreeBtn = freeBtn;
            h._onClaimAdBtn = adBtn;
            h._moneyParticleHandler = &money;
            h._countdownText = countdownText;
            h._notiObject = badge;
            handler = &h;
        });
        loop.scenes().LoadScene("S");
    }
    // The block's buttons can be tapped only while its host shows.
    void Open(bool open) { host->Display(open, false); }
    // Needs an open host and a visible ad button, since the request is made by the tap and only
    // then can it be rewarded.
    void ClaimWithAd() {
        adBtn->SimulateClick();
        ads.SucceedLast();
    }
};

TEST_F(FreeMoneyFixture, FirstStartEverResetsTheCountAndOffersTheFreeClaim) {
    PrefsStore::Default().SetInt(ShopClaimFreeMoneyHandler::ClaimCountKey, 3);  // left from an old install
    Build();
    EXPECT_EQ(ShopClaimFreeMoneyHandler::ClaimCount(), 0);
    // The empty date is the fallback for a missing entry, so a difference of 0 days shows that
    // start-up saved today's date along with the new count.
    auto reset = SaveFileStore::Default().LoadDate(ShopClaimFreeMoneyHandler::LastResetKey, {});
    EXPECT_EQ(Tessark::Handlers::LocalCalendar::DayDiff(reset, Tessark::Handlers::LocalCalendar::Now()), 0);
    EXPECT_TRUE(claimGroup->activeSelf());
    EXPECT_TRUE(freeGroup->activeSelf());
    EXPECT_FALSE(adsGroup->activeSelf());
    EXPECT_FALSE(countdownGroup->activeSelf());
    EXPECT_TRUE(badge->activeSelf());
}

TEST_F(FreeMoneyFixture, FiveClaimsADayThenTheCountdown) {
    // Seeds the lifetime income, so that the check below can tell adding from overwriting: 1000 +
    // 5 * 100 = 1500.
    PrefsStore::Default().SetInt("TotalCashIncome", 1000);
    Build();
    Open(true);
    freeBtn->SimulateClick();
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_FALSE(freeGroup->activeSelf());
    EXPECT_TRUE(adsGroup->activeSelf());
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(claimGroup->activeSelf()) << i;
        ClaimWithAd();
    }
    Run(3);
    // One free claim and four ad claims of 100 each give 500.
    EXPECT_DOUBLE_EQ(user.money, 500);
    EXPECT_EQ(ShopClaimFreeMoneyHandler::ClaimCount(), 5);
    EXPECT_FALSE(claimGroup->activeSelf());
    EXPECT_TRUE(countdownGroup->activeSelf());
    EXPECT_TRUE(handler->IsCountdownRunning());
    ASSERT_EQ(ads.requests.size(), 4u);
    EXPECT_EQ(ads.requests[0].placement, "rw_claimShopMoney");
    EXPECT_EQ(ads.requests[0].reward, "money_100");

    auto cash = analytics.Named("btn_get_cash");
    ASSERT_EQ(cash.size(), 5u);
    auto income = analytics.Named("cash_income");
    ASSERT_EQ(income.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // The index is the number of claims made before this one, so it runs from 0 to 4, and only
        // index 0 is of the free type.
        EXPECT_EQ(cash[static_cast<size_t>(i)].Text("index"), std::to_string(i));
        EXPECT_EQ(income[static_cast<size_t>(i)].Text("amount"), "100");
        EXPECT_EQ(income[static_cast<size_t>(i)].Text("location"), "shop_claim_free_money");
        EXPECT_EQ(income[static_cast<size_t>(i)].Text("type"), i == 0 ? "free" : "ad_reward");
    }
    EXPECT_EQ(PrefsStore::Default().GetInt("TotalCashIncome"), 1500);
    EXPECT_EQ(PropertyTotalCashIncome(), "1500");

    // A sixth payment (a late ad reward, a stale button) is refused.
    handler->OnClaimMoney(false);
    ads.SucceedLast();
    Run(3);
    // Neither the direct call nor the repeated ad success goes through a button, so the limit of
    // five has to be kept by the handler itself and not just by hiding the claim group.
    EXPECT_DOUBLE_EQ(user.money, 500);
    EXPECT_EQ(ShopClaimFreeMoneyHandler::ClaimCount(), 5);
}

TEST_F(FreeMoneyFixture, TheCountdownTextMovesOnlyWhileTheHostShowsButMidnightIsSeenAnyway) {
    Build();
    Open(true);
    freeBtn->SimulateClick();
    for (int i = 0; i < 4; ++i) ClaimWithAd();
    Open(false);
    // Ten seconds before midnight. Two seconds pass hidden and one shown, which leaves 7 on the
    // text. Ten more hidden seconds end three seconds into the next day, where the count must be 0
    // again.
    SetNow(Local(2024, 3, 10, 23, 59, 50));
    Run(2);
    EXPECT_EQ(countdownText->text, "");  // the host is hidden
    host->Display(true, false);
    Run(1);
    EXPECT_EQ(countdownText->text, "00:00:07");
    host->Display(false, false);
    Run(10);
    EXPECT_EQ(ShopClaimFreeMoneyHandler::ClaimCount(), 0);
    EXPECT_TRUE(claimGroup->activeSelf());
    EXPECT_TRUE(freeGroup->activeSelf());
    EXPECT_FALSE(countdownGroup->activeSelf());
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_FALSE(handler->IsCountdownRunning());
}

TEST_F(FreeMoneyFixture, ACountKeptOverMidnightResetsAtTheNextStart) {
    Build();
    Open(true);
    freeBtn->SimulateClick();
    ClaimWithAd();
    // Two claims leave the block in its claim state, where no countdown runs. The new day is
    // therefore noticed only by the next start-up check.
    SetNow(Local(2024, 3, 11, 8));
    Run(2);
    EXPECT_EQ(ShopClaimFreeMoneyHandler::ClaimCount(), 2);  // the claim state does not watch the day
    handler->CheckStartUp();
    EXPECT_EQ(ShopClaimFreeMoneyHandler::ClaimCount(), 0);
    EXPECT_TRUE(freeGroup->activeSelf());
}

TEST_F(FreeMoneyFixture, AClockSetBackADayResetsNothing) {
    Build();
    Open(true);
    freeBtn->SimulateClick();
    SetNow(Local(2024, 3, 9, 10));
    // A clock behind the last reset gives 0 rather than a negative number of days, so start-up
    // sees the same day and keeps the count.
    EXPECT_EQ(handler->GetDayDiff(), 0);
    handler->CheckStartUp();
    EXPECT_EQ(ShopClaimFreeMoneyHandler::ClaimCount(), 1);
    EXPECT_TRUE(adsGroup->activeSelf());
}

TEST_F(FreeMoneyFixture, AnAdThatGivesNothingChangesNothing) {
    Build();
    Open(true);
    freeBtn->SimulateClick();
    adBtn->SimulateClick();  // never succeeds
    Run(3);
    // The 100 comes from the free claim; the unanswered ad adds no money, no count and no event.
    EXPECT_DOUBLE_EQ(user.money, 100);
    EXPECT_EQ(ShopClaimFreeMoneyHandler::ClaimCount(), 1);
    EXPECT_EQ(analytics.Named("btn_get_cash").size(), 1u);
    // The free claim cannot be taken twice either.
    handler->OnClaimMoney(true);
    // The count of 1 is well below five, yet the call is refused: a free claim is valid only as
    // the first of the day.
    EXPECT_EQ(ShopClaimFreeMoneyHandler::ClaimCount(), 1);
}

TEST_F(FreeMoneyFixture, DayDifferencesCountLocalCalendarDays) {
    Build();
    using Tessark::Handlers::LocalCalendar;
    SetNow(Local(2024, 3, 11, 0, 30));
    // 21:30 UTC on the 10th is already the 11th here.
    EXPECT_EQ(ShopClaimFreeMoneyHandler::GetDayDiff(Local(2024, 3, 10, 23, 59)), 1);
    EXPECT_EQ(ShopClaimFreeMoneyHandler::GetDayDiff(Local(2024, 3, 11, 0, 0)), 0);
    // Only dates matter, not hours: 31 minutes across midnight make 1 day above. February 2024 has
    // 29 days, so the same day of the month before is 29 days back.
    EXPECT_EQ(ShopClaimFreeMoneyHandler::GetDayDiff(Local(2024, 2, 11, 12)), 29);
    // A date in the future counts as 0.
    EXPECT_EQ(ShopClaimFreeMoneyHandler::GetDayDiff(Local(2024, 3, 12, 12)), 0);
    SaveFileStore::Default().SaveDate(ShopClaimFreeMoneyHandler::FirstOpenDateKey, Local(2024, 3, 1, 9));
    EXPECT_EQ(ShopClaimFreeMoneyHandler::GetDayDiffFromFirstOpen(), 10);
}

}  // namespace
