/*
 * Tests the weighted draw on its own first, then a whole spin screen: a strip of slots that
 * scrolls and a facade that decides which kind of spin is allowed. A spin starts at the facade,
 * which has the strip draw a slot and logs the spin and any money prize at once. The prize is paid
 * when the scroll has ended, so tests call Finish before they read a balance. The fixture shares
 * one seeded random source, one clock and one user between all parts, and many tests use a single
 * slot or equal prizes to make the result certain.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MetaTestSupport.h"
#include "meta/Calendar/LocalCalendar.h"
#include "meta/Spin/DailySpinFacade.h"
#include "meta/Spin/DailySpinHandler.h"
#include "sdk/RemoteConfigStaticValueHandler.h"
#include "shared/Models/UserData.h"

using namespace MetaTest;
using Spins::DailySpinElement;
using Spins::DailySpinHandler;
using Tessark::Handlers::DailySpinFacade;
using Reward = DailySpinElement::Reward;

namespace {

// Both sources start from the same seed and are used in step, so a draw that took its randomness
// from elsewhere would soon differ. The fixture below depends on this to give the same spins on
// each run.
TEST(SpinDraw, IsDeterministicForASeededSource) {
    const std::vector<float> weights{3, 1, 0, 6};
    RandomSource a(42), b(42);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(DailySpinHandler::GetRandomIndex(weights, a), DailySpinHandler::GetRandomIndex(weights, b)) << i;
}

// The chance of a slot is its weight divided by the sum. With 1, 1 and 2 the sum is 4, so the last
// slot should come up in half the draws and the first in a quarter. The 0.02 margin is several
// times the usual scatter of 20000 draws.
TEST(SpinDraw, FollowsTheWeights) {
    RandomSource random(7);
    std::vector<int> hits(3, 0);
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) ++hits[static_cast<size_t>(DailySpinHandler::GetRandomIndex({1, 1, 2}, random))];
    EXPECT_NEAR(hits[2] / double(draws), 0.5, 0.02);
    EXPECT_NEAR(hits[0] / double(draws), 0.25, 0.02);
    // A weight of 0 is never drawn while others are positive (a draw of exactly 0 aside).
    std::vector<int> zeroHits(3, 0);
    for (int i = 0; i < 2000; ++i) ++zeroHits[static_cast<size_t>(DailySpinHandler::GetRandomIndex({2, 0, 2}, random))];
    EXPECT_EQ(zeroHits[1], 0);
}

// With no positive weight the first slot is the fallback, and an empty list gives -1 because there
// is no valid index to return.
TEST(SpinDraw, DegenerateWeights) {
    RandomSource random(1);
    for (int i = 0; i < 50; ++i) {
        // A NaN or infinite weight added to the sum would spoil it for all slots, since no later
        // addition can make it finite again. Here the usable sum is 3, all from the last slot. The
        // checks rule out only index 1, which leaves room for the rare draw of exactly 0.
        EXPECT_EQ(DailySpinHandler::GetRandomIndex({0, 0, 0}, random), 0);
        // Negative and non-finite weights count as nothing.
        EXPECT_NE(DailySpinHandler::GetRandomIndex({-5, NAN, 3}, random), 1);
        EXPECT_NE(DailySpinHandler::GetRandomIndex({-5, INFINITY, 3}, random), 1);
    }
    EXPECT_EQ(DailySpinHandler::GetRandomIndex({}, random), -1);
}

// The standard fmod keeps the sign of its first argument and would give -10 for the first case.
// The strip needs a position inside the loop, so -10 becomes 870. The 880 equals one turn of four
// slots at 220 each.
TEST(SpinDraw, NfmodIsTheFloorModulo) {
    EXPECT_FLOAT_EQ(DailySpinHandler::Nfmod(-10, 880), 870);
    EXPECT_FLOAT_EQ(DailySpinHandler::Nfmod(890, 880), 10);
    EXPECT_FLOAT_EQ(DailySpinHandler::Nfmod(0, 880), 0);
}

// As in the calendar tests, the pointers are set by the scene builder and are null until Build has
// run. The fixed seed makes the draws repeatable, but tests should still not assume which slot
// comes up.
struct SpinFixture : MetaFixture {
    Tessark::Models::UserData user;
    ScriptedRewardedAds ads;
    RandomSource random{1234};
    std::unique_ptr<RemoteConfigStaticValueHandler> flags;
    DailySpinFacade* facade = nullptr;
    DailySpinHandler* strip = nullptr;
    std::vector<DailySpinElement*> slots;
    GameObject *freeGroup = nullptr, *spinGroup = nullptr, *blocker = nullptr, *badge = nullptr;
    UI::Button *openBtn = nullptr, *freeBtn = nullptr, *spinBtn = nullptr, *adBtn = nullptr;
    UI::Text *ticketsText = nullptr, *countdownText = nullptr;

    void Build(std::vector<std::pair<Reward, float>> content = {}, bool luckySpinOn = true, bool shuffle = false) {
        // Each entry pairs a reward with its weight, and the four default weights are equal. The
        // amounts 50, 2, 100 and 5 all differ, so a paid amount identifies its slot. As an empty
        // list selects these defaults, a strip without slots has to be made by clearing it later.
        if (content.empty())
            content = {{{"money", "", 50, 0}, 1}, {{"spin", "", 2, 0}, 1}, {{"money", "", 100, 0}, 1}, {{"money", "", 5, 0}, 1}};
        PrefsStore::Default().SetInt("rm_lucky_spin_on", luckySpinOn ? 1 : 0);
        flags = std::make_unique<RemoteConfigStaticValueHandler>();
        loop.scenes().Register("S", [this, content, shuffle](Scene& s) {
            s.container().Bind<Tessark::Models::UserData>().FromInstance(user);
            s.container().Bind<RemoteConfigStaticValueHandler>().FromInstance(*flags);
            s.container().Bind<Tessark::Handlers::IRewardedAds>().FromInstance(ads);
            GameObject& canvas = s.CreateGameObject("Canvas");
            canvas.AddComponent<UI::Canvas>();
            auto& money = AddFlyIn(canvas, "Coins");
            auto& tickets = AddFlyIn(canvas, "Tickets");
            openBtn = &canvas.CreateChild("Open").AddComponent<UI::Button>();
            badge = &canvas.CreateChild("Badge");
            GameObject& popup = canvas.CreateChild("Spin");
            GameObject& stripObject = popup.CreateChild("Strip");
            strip = &stripObject.AddComponent<DailySpinHandler>();
            strip->_contentHolder = &stripObject.CreateChild("Content");
            strip->_random = &random;
            // Off by default, so that a slot's place on the strip equals its place in the slots
            // list.
            strip->_shuffleElement = shuffle;
            slots.clear();
            for (size_t i = 0; i < content.size(); ++i) {
                GameObject& o = strip->_contentHolder->CreateChild("Slot" + std::to_string(i));
                auto& slot = o.AddComponent<DailySpinElement>();
                slot.rewards = {content[i].first};
                slot.rate = content[i].second;
                slot._visualHolder = &o.CreateChild("Visual");
                slots.push_back(&slot);
            }
            // The strip receives its own list. A shuffle reorders that one, while slots keeps the
            // order in which they were built.
            strip->_elements = slots;
            // The facade is added after the strip so that it is injected with it ready.
            auto& f = popup.AddComponent<DailySpinFacade>();
            f._canvasGroup = &popup.CreateChild("Group").AddComponent<UI::CanvasGroup>();
            f._mainPanel = &f._canvasGroup->gameObject().CreateChild("Panel");
            f._openBtn = openBtn;
            f._dailySpinHandler = strip;
            f._moneyParticleHandler = &money;
            f._spinParticleHandler = &tickets;
            f._rewardSpawnTarget = &stripObject;
            ticketsText = &popup.CreateChild("TicketCount").AddComponent<UI::Text>();
            f._spinAmountText = ticketsText;
            freeGroup = &popup.CreateChild("FreeGroup");
            freeBtn = &freeGroup->CreateChild("Free").AddComponent<UI::Button>();
            spinGroup = &popup.CreateChild("SpinGroup");
            spinBtn = &spinGroup->CreateChild("Spin").AddComponent<UI::Button>();
            adBtn = &spinGroup->CreateChild("Ad").AddComponent<UI::Button>();
            countdownText = &spinGroup->CreateChild("Countdown").AddComponent<UI::Text>();
            blocker = &popup.CreateChild("Blocker");
            // Starts hidden, so a test that finds it active knows that a spin has raised it.
            blocker->SetActive(false);
            f._countdownText = countdownText;
            f._freeSpinGroup = freeGroup;
            f._spinGroup = spinGroup;
            f._freeSpinBtn = freeBtn;
            f._spinBtn = spinBtn;
            f._rewardSpinBtn = adBtn;
            f._screenBlocker = blocker;
            f._notifyFreeSpinObj = badge;
            facade = &f;
        });
        loop.scenes().LoadScene("S");
        Run(0.5f);  // the strip's set-up frame, then one drawn frame
    }
    // Scrolls to the end and lets the prize land.
    void Finish() { Run(DailySpinHandler::SpinDuration + 3); }
    // The anchored position is taken as the left edge of the slot, so half a slot width is added
    // to compare it with the middle of the canvas.
    float CentreOf(const DailySpinElement& slot) const {
        return slot.gameObject().rectTransform().anchoredPosition.x + strip->_elementSize.x / 2;
    }
};

TEST_F(SpinFixture, FirstStartEverHasTheFreeSpinAndTheBadge) {
    Build();
    EXPECT_TRUE(facade->IsFreeSpin());
    EXPECT_TRUE(freeGroup->activeSelf());
    EXPECT_FALSE(spinGroup->activeSelf());
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(ticketsText->text, "0");
}

// The canvas is 540 wide, so the chosen slot must have its centre at 270. The slot in the middle
// is enlarged to 1.25, and one two places away keeps its normal size.
TEST_F(SpinFixture, TheStripCentresItsStartSlotAndWrapsAround) {
    Build();
    ASSERT_TRUE(strip->IsSetUp());
    const float half = strip->_halfCanvasWidth;
    EXPECT_FLOAT_EQ(half, 270);
    EXPECT_NEAR(CentreOf(*slots[0]), half, 1e-3);
    EXPECT_NEAR(slots[0]->_visualHolder->rectTransform().localScale.x, 1.25f, 1e-4);
    EXPECT_FLOAT_EQ(slots[2]->_visualHolder->rectTransform().localScale.x, 1);
    for (int k = 0; k < 4; ++k) {
        strip->MoveToItem(k);
        // Called directly so that the positions are up to date without waiting for a frame.
        strip->UpdateView();
        EXPECT_NEAR(CentreOf(*slots[static_cast<size_t>(k)]), half, 1e-3) << k;
        // Every slot stays on one turn of the loop.
        for (auto* s : slots) {
            float x = s->gameObject().rectTransform().anchoredPosition.x;
            // The loop begins one slot width left of the canvas edge, so a slot is fully out of
            // sight when it jumps to the other end. The small margins are for float rounding.
            EXPECT_GE(x, -strip->_elementSize.x - 1e-3);
            EXPECT_LT(x, 4 * 220 - strip->_elementSize.x + 1e-3);
        }
    }
}

// The click itself uses up the free spin: the date of the next one is saved and the buttons change
// while the strip is still moving. With no tickets, the ad button is the one that replaces it.
TEST_F(SpinFixture, TheFreeSpinComesOncePerCalendarDay) {
    Build();
    std::vector<std::vector<Reward>> completed;
    strip->onCompleteSpin.Subscribe([&](const std::vector<Reward>& r) { completed.push_back(r); });
    freeBtn->SimulateClick();
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_TRUE(strip->IsSpinning());
    EXPECT_EQ(SaveFileStore::Default().LoadDate(DailySpinFacade::NextFreeSpinDateKey, {}), Local(2024, 3, 11, 0));
    EXPECT_FALSE(freeGroup->activeSelf());
    EXPECT_TRUE(spinGroup->activeSelf());
    EXPECT_TRUE(adBtn->gameObject().activeSelf());
    EXPECT_FALSE(spinBtn->gameObject().activeSelf());
    EXPECT_FALSE(badge->activeSelf());
    auto spins = analytics.Named("funtion_spin");
    ASSERT_EQ(spins.size(), 1u);
    EXPECT_EQ(spins[0].Keys(), (std::vector<std::string>{"type", "index"}));
    EXPECT_EQ(spins[0].Text("type"), "free");
    EXPECT_EQ(analytics.Named("FTUE_spin_click").size(), 1u);
    // Goes around the hidden button, so the facade must refuse by itself. The single logged spin
    // further down proves that it did.
    facade->OnFreeSpin();  // used already
    Finish();
    EXPECT_FALSE(blocker->activeSelf());
    ASSERT_EQ(completed.size(), 1u);
    // The index is logged when the spin starts, which means that the slot is drawn before the
    // scroll. The scroll must then end on this slot and report its reward.
    const int chosen = std::stoi(spins[0].Text("index"));
    EXPECT_EQ(completed[0][0].amount, slots[static_cast<size_t>(chosen)]->rewards[0].amount);
    EXPECT_NEAR(CentreOf(*slots[static_cast<size_t>(chosen)]), strip->_halfCanvasWidth, 1e-2);
    EXPECT_EQ(analytics.Named("funtion_spin").size(), 1u);
    // The countdown shows the time to local midnight while the spin group shows.
    Run(1);
    auto left = Tessark::Handlers::LocalCalendar::UntilNextMidnight(Tessark::Handlers::LocalCalendar::Now());
    EXPECT_EQ(countdownText->text, Tessark::Handlers::LocalCalendar::FormatCountdown(left));
    SetNow(Local(2024, 3, 11, 0, 0, 1));
    // Nothing is called on the facade here. It has to notice the new day through its own running
    // countdown.
    Run(1.25f);
    EXPECT_TRUE(facade->IsFreeSpin());
    EXPECT_TRUE(freeGroup->activeSelf());
    EXPECT_TRUE(badge->activeSelf());
}

// Both slots hold the same prize, so the draw does not matter. The income total rises from 5 to
// 105 at the start, while the balance stays at 0 until the scroll is over.
TEST_F(SpinFixture, AMoneyPrizeIsPaidAtTheEndAndLoggedAtTheStart) {
    Build({{{"money", "", 100, 0}, 1}, {{"money", "", 100, 0}, 1}});
    PrefsStore::Default().SetInt("TotalCashIncome", 5);
    facade->OnFreeSpin();
    auto income = analytics.Named("cash_income");
    ASSERT_EQ(income.size(), 1u);
    EXPECT_EQ(income[0].Text("amount"), "100");
    EXPECT_EQ(income[0].Text("location"), "spin_daily");
    EXPECT_EQ(income[0].Text("type"), "free");
    EXPECT_EQ(PropertyTotalCashIncome(), "105");
    EXPECT_DOUBLE_EQ(user.money, 0);
    Finish();
    EXPECT_DOUBLE_EQ(user.money, 100);
}

TEST_F(SpinFixture, ATicketSpinSpendsOneTicket) {
    Build({{{"money", "", 10, 0}, 1}});
    facade->OnFreeSpin();
    Finish();
    user.AddSpin(2, true);
    EXPECT_EQ(ticketsText->text, "2");
    // Makes the facade choose its buttons again from the new balance. With a ticket in hand the
    // ticket button takes the place of the ad button.
    facade->UpdateView();
    EXPECT_TRUE(spinBtn->gameObject().activeSelf());
    EXPECT_FALSE(adBtn->gameObject().activeSelf());
    spinBtn->SimulateClick();
    EXPECT_DOUBLE_EQ(user.spin, 1);
    // The ticket must not be taken when no new spin can start, so a click during the scroll leaves
    // the balance at 1.
    spinBtn->SimulateClick();  // the strip is still moving
    EXPECT_DOUBLE_EQ(user.spin, 1);
    Finish();
    auto spins = analytics.Named("funtion_spin");
    ASSERT_EQ(spins.size(), 2u);
    EXPECT_EQ(spins[1].Text("type"), "spend");
    // A ticket spin is logged as "spend", but the money won with it still counts as "free" income.
    // The final 20 is 10 from each of the two spins.
    EXPECT_EQ(analytics.Named("cash_income").back().Text("type"), "free");
    EXPECT_EQ(analytics.Named("FTUE_spin_click").size(), 1u);
    EXPECT_DOUBLE_EQ(user.money, 20);
}

TEST_F(SpinFixture, HalfATicketBuysNoSpin) {
    Build();
    facade->OnFreeSpin();
    Finish();
    // Set after the free spin has landed, so it also replaces any tickets that spin may have won.
    // The money of that spin is unknown for the same reason, and is therefore compared with a
    // saved balance.
    user.spin = 0.5;
    facade->UpdateView();
    const double moneyBefore = user.money;
    // Called directly, so the result does not depend on which button shows. The Finish that
    // follows gives a wrongly started spin time to pay.
    facade->OnSpin();
    Finish();
    EXPECT_DOUBLE_EQ(user.spin, 0.5);
    EXPECT_EQ(analytics.Named("funtion_spin").size(), 1u);
    EXPECT_DOUBLE_EQ(user.money, moneyBefore);
}

// The click only asks for an ad; the spin starts from the success callback. Money won this way is
// logged as "ad_reward" and not as "free". The final 60 is 30 from the free spin and 30 from the
// one spin that the ad paid for.
TEST_F(SpinFixture, ARewardedAdGivesExactlyOneSpinAndOnlyOnSuccess) {
    Build({{{"money", "", 30, 0}, 1}});
    facade->OnFreeSpin();
    Finish();
    ASSERT_TRUE(adBtn->gameObject().activeSelf());
    adBtn->SimulateClick();
    ASSERT_EQ(ads.requests.size(), 1u);
    EXPECT_EQ(ads.requests[0].placement, "rw_spin");
    EXPECT_EQ(ads.requests[0].reward, "spin");
    EXPECT_FALSE(strip->IsSpinning());  // nothing before the ad pays
    adBtn->SimulateClick();             // a failed or closed ad: no callback ever comes
    ads.SucceedLast();
    ads.SucceedLast();  // a reward reported twice still spins once
    EXPECT_TRUE(strip->IsSpinning());
    Finish();
    auto spins = analytics.Named("funtion_spin");
    ASSERT_EQ(spins.size(), 2u);
    EXPECT_EQ(spins[1].Text("type"), "ads");
    EXPECT_EQ(analytics.Named("cash_income").back().Text("type"), "ad_reward");
    EXPECT_DOUBLE_EQ(user.spin, 0);  // no ticket is spent
    EXPECT_DOUBLE_EQ(user.money, 60);
}

// The balance is still 0 when the spin starts, so the ad button shows first. The two tickets
// arrive at the end, and the buttons must change then without a call from the test. Tickets are
// not money, so no income is logged.
TEST_F(SpinFixture, ATicketPrizeBringsTheTicketButtonBack) {
    Build({{{"spin", "", 2, 0}, 1}});
    facade->OnFreeSpin();
    EXPECT_TRUE(adBtn->gameObject().activeSelf());
    Finish();
    EXPECT_DOUBLE_EQ(user.spin, 2);
    EXPECT_TRUE(spinBtn->gameObject().activeSelf());
    EXPECT_FALSE(adBtn->gameObject().activeSelf());
    EXPECT_TRUE(analytics.Named("cash_income").empty());
}

TEST_F(SpinFixture, TheLoggedIndexIsTheEditorPositionAfterAShuffle) {
    std::vector<std::pair<Reward, float>> content;
    // Ties each amount to the position before the shuffle: index 3 holds 40. A mix-up between the
    // two orders then shows as a wrong amount.
    for (int i = 0; i < 6; ++i) content.push_back({{"money", "", 10 * (i + 1), 0}, 1});
    Build(content, true, true);
    // Find a seed whose shuffle moved something, so the test means what it says.
    bool moved = false;
    for (size_t i = 0; i < strip->_elements.size(); ++i) moved |= strip->_elements[i]->index != static_cast<int>(i);
    ASSERT_TRUE(moved);
    for (int round = 0; round < 5; ++round) {
        DailySpinElement* chosen = nullptr;
        // Returns the place in the shuffled list, while the index of the chosen slot keeps the
        // place before the shuffle. Spinning the strip directly leaves the free spin unused and
        // logs nothing, which is why exactly one spin event is expected after the facade's own
        // spin.
        int position = strip->DoSpin(chosen, {});
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(strip->_elements[static_cast<size_t>(position)], chosen);
        EXPECT_EQ(chosen->rewards[0].amount, 10 * (chosen->index + 1));
        // The strip must come to rest before the next round can draw again.
        Finish();
    }
    facade->OnFreeSpin();
    auto spins = analytics.Named("funtion_spin");
    ASSERT_EQ(spins.size(), 1u);
    const int index = std::stoi(spins[0].Text("index"));
    EXPECT_EQ(analytics.Named("cash_income")[0].Text("amount"), std::to_string(10 * (index + 1)));
}

TEST_F(SpinFixture, WithTheFlagOffTheOpenButtonIsHidden) {
    Build({}, false);
    EXPECT_FALSE(openBtn->gameObject().activeSelf());
}

// A spin that cannot start must leave no trace: no logged event, no spin in progress, and above
// all no blocker, because no scroll would follow whose end could lower it again.
TEST_F(SpinFixture, AStripWithoutSlotsSpinsNothing) {
    Build({{{"money", "", 1, 0}, 1}});
    strip->_elements.clear();
    facade->OnFreeSpin();
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_FALSE(facade->IsSpinInProgress());
    EXPECT_TRUE(analytics.Named("funtion_spin").empty());
}

}  // namespace
