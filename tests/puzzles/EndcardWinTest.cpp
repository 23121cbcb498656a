/*
 * Plays the win card from opening to payout and checks the money paid, the request raised and the
 * income logged. A needle sweeps over multiplier zones, and the reward button shows the multiplier
 * times 200. The next level and home buttons pay a flat 200, while a rewarded ad pays the amount
 * under the needle at the moment the reward arrives. A payout pauses the needle and blocks touches
 * while coins fly, then hides the card and raises one request. Tests therefore run about three
 * simulated seconds after a choice before they read the results.
 */
#include "EndcardTestScene.h"

using namespace EndcardTest;

namespace {
struct WinCardTest : EndcardScene {
    bool Interactable() const { return winUi->canvasGroup->interactable; }
    // Expects exactly one income event since the recorder was last cleared. The names are compared
    // as a sequence, so the order of the parameters counts too. The size check returns from this
    // helper early, which keeps the indexing below it within bounds.
    void ExpectCashIncome(const std::string& amount, const std::string& type) {
        auto events = recorder().EventsNamed("cash_income");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(ParameterNames(events[0]), (std::vector<std::string>{"amount", "location", "type"}));
        EXPECT_EQ(events[0].Text("amount"), amount);
        EXPECT_EQ(events[0].Text("location"), "complete_level");
        EXPECT_EQ(events[0].Text("type"), type);
    }
};
}  // namespace

TEST(MoneyBonusZones, MultiplierFollowsTheNeedleAndZoneEdgesBelongToTheLeftZone) {
    struct Case {
        float x;
        float bonus;
    };
    // The values straddle each zone edge, and an edge counts as part of the zone to its left. For
    // example, 121 still gives 5 and 121.1 gives 4, while -119 gives 4 and -118.9 gives 5. Far
    // outside the bar the end zones carry on: 3 to the right and 1 to the left.
    for (Case c : {Case{0, 5}, Case{-119, 4}, Case{-118.9f, 5}, Case{121, 5}, Case{121.1f, 4}, Case{304, 4},
                   Case{304.1f, 3}, Case{1000, 3}, Case{-310, 3}, Case{-309.9f, 4}, Case{-437, 1}, Case{-436.9f, 3},
                   Case{-900, 1}})
        EXPECT_EQ(MoneyBonusIndicator::BonusAt(c.x), c.bonus) << c.x;
}

TEST_F(WinCardTest, OpensWithTheNeedleAtZeroAndTheRewardButtonShowingAThousand) {
    // The needle is moved and paused beforehand, so the checks below prove that opening the card
    // resets both.
    needle->SetPosition(250);
    needle->IsPause = true;
    win->InitEndCard(3);
    EXPECT_TRUE(winUi->IsDisplay());
    EXPECT_EQ(winUi->canvasGroup->alpha, 0.f);
    EXPECT_EQ(needle->Position(), 0.f);
    EXPECT_FALSE(needle->IsPause);
    EXPECT_EQ(win->CurrentLevelIndex(), 3);
    // One frame is enough for the label. The needle moves less than 7 units from zero, stays in
    // zone 5, and 5 times 200 gives 1000.
    Run(1.f / 30, 1.f / 30);
    EXPECT_EQ(winUi->rewardText->text, "1000");
    Run(0.4f);
    EXPECT_FLOAT_EQ(winUi->canvasGroup->alpha, 1.f) << "faded in over 0.3 s";
}

TEST_F(WinCardTest, NeedleSweepsBetweenItsLimitsAndTheButtonFollowsIt) {
    needle->_min = -300;
    needle->_max = 300;
    win->InitEndCard(0);
    // A step of 0.05 s moves the needle 10 units, so 200 steps cover the ten seconds.
    const float dt = 0.05f;
    float lowest = 0, highest = 0;
    std::set<std::string> shown;
    int turns = 0, lastDirection = needle->Direction();
    for (int i = 0; i < 200; ++i) {  // 10 s at 200 units per second: several sweeps
        Run(dt, dt);
        lowest = std::min(lowest, needle->Position());
        highest = std::max(highest, needle->Position());
        if (needle->Direction() != lastDirection) ++turns;
        lastDirection = needle->Direction();
        EXPECT_EQ(winUi->rewardText->text, std::to_string(int(needle->GetBonus() * 200)));
        shown.insert(winUi->rewardText->text);
    }
    // The first turn comes after 300 units from the centre and later ones after 600 units each, so
    // a fourth would fall at 10.5 s, just past the end.
    EXPECT_EQ(turns, 3) << "turns at 1.5 s, 4.5 s and 7.5 s";
    // The needle turns only after reaching a limit, so it may pass it by up to one step, here 10
    // units, plus a little rounding.
    EXPECT_LE(highest, 300 + 200 * dt + 1e-3f);
    EXPECT_GE(highest, 300);
    EXPECT_GE(lowest, -300 - 200 * dt - 1e-3f);
    EXPECT_LE(lowest, -300);
    // Both limits lie inside the zones of 4, which end at 304 on the right and just short of -310
    // on the left. The 600 of the outer zones must therefore not show up.
    EXPECT_EQ(shown, (std::set<std::string>{"1000", "800"}));
}

TEST_F(WinCardTest, AMinimumBeyondTheBarLetsTheNeedleCrossTheZoneOfOne) {
    // The zone of 1 begins at -437, so a limit of -480 lets the sweep enter it.
    needle->_min = -480;
    win->InitEndCard(0);
    needle->SetPosition(-300);
    // Heading left from -300 needs two steps of the sweep to find the far end.
    bool sawOne = false;
    // The loop stops at the first sighting, with 400 steps or 20 simulated seconds as the upper
    // bound.
    for (int i = 0; i < 400 && !sawOne; ++i) {
        Run(0.05f, 0.05f);
        sawOne = needle->GetBonus() == 1.f;
    }
    EXPECT_TRUE(sawOne);
    // On entering the zone the label may still show the neighbouring zone's 600 rather than 200,
    // so either text is accepted.
    EXPECT_TRUE(std::set<std::string>({"200", "600"}).contains(winUi->rewardText->text));
}

TEST_F(WinCardTest, NextLevelPaysTwoHundredThroughTheFlyInThenRequestsTheNextLevel) {
    win->InitEndCard(2);
    Run(0.5f);
    ASSERT_TRUE(winUi->nextLevelBtn->SimulateClick());
    EXPECT_TRUE(needle->IsPause);
    EXPECT_FALSE(Interactable());
    EXPECT_EQ(user.money, 0) << "credited only as the coins arrive";
    EXPECT_FALSE(winUi->rewardBtn->SimulateClick()) << "touches are ignored while coins fly";
    EXPECT_FALSE(winUi->returnHomeBtn->SimulateClick());
    // Remembered right after the click, to show later that neither the payout nor the hiding of
    // the card moved the needle on.
    const float parked = needle->Position();
    Run(3);
    EXPECT_DOUBLE_EQ(user.money, 200);
    EXPECT_EQ(nextRequests, 1);
    EXPECT_EQ(homeRequests, 0);
    EXPECT_FALSE(winUi->IsDisplay());
    EXPECT_TRUE(Interactable());
    EXPECT_EQ(needle->Position(), parked) << "the needle stays paused until the next card";
    ExpectCashIncome("200", "free");
    // Level indexes count from zero while the event name counts from one, so index 2 logs the
    // event ending in 3.
    EXPECT_EQ(recorder().Count("FTUE_level_miss_3"), 1);
    EXPECT_EQ(StoredIncome(), 200);
    EXPECT_EQ(Local::LocalFirebase::Instance().recorder().UserProperty("total_cash_income"), "200");
}

TEST_F(WinCardTest, NextLevelAfterLaterLevelsLogsNoOnceOnlyEventButStillTheIncome) {
    // A starting total of 1000 shows that payouts are added to the stored value: three times 200
    // brings it to 1600.
    Tessark::Engine::PrefsStore::Default().SetInt("TotalCashIncome", 1000);
    // Index 4 is the last one that logs the per-level event; 5 and 12 lie beyond it.
    for (int level : {4, 5, 12}) {
        // Cleared for each level, because the income check expects exactly one event.
        recorder().Clear();
        win->InitEndCard(level);
        // Calls the click routine directly and lets go of its task; the frames pumped below carry
        // it to the end.
        win->OnNextLevelClick().Forget();
        Run(3);
        EXPECT_EQ(recorder().Count("FTUE_level_miss_" + std::to_string(level + 1)), level <= 4 ? 1 : 0) << level;
        ExpectCashIncome("200", "free");
    }
    EXPECT_EQ(StoredIncome(), 1600);
    EXPECT_EQ(recorder().UserProperty("total_cash_income"), "1600");
    EXPECT_DOUBLE_EQ(user.money, 600);
    EXPECT_EQ(nextRequests, 3);
}

TEST_F(WinCardTest, HomePaysTwoHundredButLeavesTheIncomeRecordAlone) {
    win->InitEndCard(1);
    ASSERT_TRUE(winUi->returnHomeBtn->SimulateClick());
    EXPECT_FALSE(Interactable());
    Run(3);
    EXPECT_DOUBLE_EQ(user.money, 200);
    EXPECT_EQ(homeRequests, 1);
    EXPECT_EQ(nextRequests, 0);
    EXPECT_FALSE(winUi->IsDisplay());
    EXPECT_TRUE(Interactable());
    EXPECT_EQ(recorder().Count("cash_income"), 0);
    // The -1 shows that the key was never written, which a comparison with 0 could not tell.
    EXPECT_EQ(StoredIncome(), -1);
    EXPECT_FALSE(recorder().UserProperty("total_cash_income").has_value());
}

TEST_F(WinCardTest, RewardedAdPaysTheMultiplierUnderTheNeedleWhenTheRewardArrives) {
    boot->StartAds();
    win->InitEndCard(1);
    needle->SetPosition(100);  // zone 5, heading right into zone 4
    recorder().Clear();
    ASSERT_TRUE(winUi->rewardBtn->SimulateClick());
    EXPECT_EQ(recorder().Count("btn_claim_ads"), 1);
    EXPECT_EQ(recorder().Count("FTUE_level_reward_2"), 1);
    ASSERT_TRUE(BootScene::Max().IsOpen("reward"));
    EXPECT_FALSE(needle->IsPause) << "the needle sweeps on until the reward arrives";
    // Ten steps of 10 units take the needle from 100 to about 200, across the edge at 121. The
    // payout must use 4, not the 5 that was showing at the click.
    Run(0.5f, 0.05f);  // 100 units further: x about 200, multiplier 4
    EXPECT_EQ(needle->GetBonus(), 4.f);
    BootScene::Max().Close("reward", true);
    // Long enough for the reward to reach the card, but short enough that the coins are still
    // flying. Even 40 more units would leave the needle in the same zone, which ends at 304.
    Run(0.2f, 0.05f);
    EXPECT_TRUE(win->IsPaying());
    EXPECT_TRUE(needle->IsPause);
    EXPECT_EQ(needle->GetBonus(), 4.f);
    Run(3);
    // Four times 200, credited once the coins have landed.
    EXPECT_DOUBLE_EQ(user.money, 800);
    EXPECT_EQ(nextRequests, 1);
    EXPECT_EQ(homeRequests, 0);
    EXPECT_FALSE(winUi->IsDisplay());
    ExpectCashIncome("800", "ad_reward");
    EXPECT_EQ(StoredIncome(), 800);
    EXPECT_EQ(recorder().UserProperty("total_cash_income"), "800");
    auto shown = recorder().EventsNamed("videoads_show");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text("location"), "reward_bonusMoneyWin");
    EXPECT_EQ(shown[0].Text("reward"), "level_bonus_money");
}

TEST_F(WinCardTest, TheBonusIsTakenWhereTheNeedleStandsWhenTheRewardArrives) {
    struct Case {
        float x;
        double paid;
    };
    // The positions fall in the zones of 5, 4 and 3, which at 200 each pay 1000, 800 and 600.
    // Together they make the 2400 checked at the end.
    for (Case c : {Case{0, 1000}, Case{-200, 800}, Case{350, 600}}) {
        double before = user.money;
        win->InitEndCard(7);
        needle->SetPosition(c.x);
        // A speed of zero keeps the needle exactly where it was put, so no sweeping can change the
        // zone before the bonus is read.
        needle->_speed = 0;
        // Enters at the point where an ad's reward arrives, so no ad has to be started or shown.
        win->OnRewardSuccess().Forget();
        Run(3);
        EXPECT_DOUBLE_EQ(user.money - before, c.paid) << c.x;
    }
    EXPECT_EQ(nextRequests, 3);
    EXPECT_EQ(StoredIncome(), 2400);
}

TEST_F(WinCardTest, NoRewardReadyLeavesTheCardOpenWithTheNeedleSweeping) {
    win->InitEndCard(0);  // the ads were never started: nothing is ready
    ASSERT_TRUE(winUi->rewardBtn->SimulateClick());
    const float x = needle->Position();
    Run(0.5f);
    EXPECT_NE(needle->Position(), x);
    EXPECT_FALSE(needle->IsPause);
    EXPECT_TRUE(Interactable());
    EXPECT_TRUE(winUi->IsDisplay());
    EXPECT_EQ(user.money, 0);
    EXPECT_EQ(nextRequests + homeRequests, 0);
    EXPECT_EQ(recorder().Count("cash_income"), 0);
    // The player may choose again.
    ASSERT_TRUE(winUi->nextLevelBtn->SimulateClick());
    Run(3);
    EXPECT_DOUBLE_EQ(user.money, 200);
    EXPECT_EQ(nextRequests, 1);
}

TEST_F(WinCardTest, AnAdClosedEarlyOrRefusedInTheGapGivesNothing) {
    boot->StartAds();
    win->InitEndCard(0);
    ASSERT_TRUE(winUi->rewardBtn->SimulateClick());
    ASSERT_TRUE(BootScene::Max().IsOpen("reward"));
    // Closing with false ends the ad without granting its reward.
    BootScene::Max().Close("reward", false);
    Run(1.5f);
    EXPECT_FALSE(win->IsPaying());
    EXPECT_FALSE(needle->IsPause);
    EXPECT_TRUE(Interactable());
    EXPECT_TRUE(winUi->IsDisplay());
    // Marks a full-screen ad as just shown, so the next request falls inside the required gap and
    // no ad opens.
    boot->ads->MarkLastTimeShowFullScreenAds();
    ASSERT_TRUE(winUi->rewardBtn->SimulateClick());
    EXPECT_FALSE(BootScene::Max().IsOpen("reward"));
    Run(1);
    EXPECT_EQ(user.money, 0);
    EXPECT_EQ(nextRequests + homeRequests, 0);
    EXPECT_EQ(recorder().Count("cash_income"), 0);
    // The button event counts clicks, including the one that was refused an ad.
    EXPECT_EQ(recorder().Count("btn_claim_ads"), 2);
}

TEST_F(WinCardTest, ALateSecondRewardDuringAPayoutPaysNothingMore) {
    win->InitEndCard(0);
    needle->_speed = 0;
    win->OnRewardSuccess().Forget();
    // The second reward arrives while the first is still paying. With the needle held at zero one
    // payout is 1000, so a second one would show up as 2000.
    win->OnRewardSuccess().Forget();
    Run(3);
    EXPECT_DOUBLE_EQ(user.money, 1000);
    EXPECT_EQ(nextRequests, 1);
    EXPECT_EQ(recorder().Count("cash_income"), 1);
}

TEST_F(WinCardTest, ACardWithoutAFlyInStillAnswersInsteadOfHanging) {
    // The money is credited by the coin handler. Without one the card pays nothing, yet it must
    // still raise its request and accept touches again.
    winUi->moneyParticleHandler = nullptr;
    win->InitEndCard(0);
    win->OnNextLevelClick().Forget();
    Run(0.1f);
    EXPECT_EQ(nextRequests, 1);
    EXPECT_TRUE(Interactable());
    EXPECT_EQ(user.money, 0);
}
