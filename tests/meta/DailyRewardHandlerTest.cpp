/*
 * Runs a daily reward calendar in a simulated scene with a movable clock and checks what a claim
 * pays, saves, logs and shows. Build stores the flag, registers a scene that wires the handler to
 * its slots and buttons, loads it and runs one frame, so values saved before Build act like an
 * earlier session. Two saved values steer the results: the index of the next slot and the date
 * after which it may be claimed. A clock change is picked up by CheckDailyReward or by the running
 * countdown. Rewards land through fly-ins, so balances are read after the loop has run on.
 */
#include <gtest/gtest.h>

#include "MetaTestSupport.h"
#include "meta/Calendar/DailyRewardHandler.h"
#include "meta/Calendar/LocalCalendar.h"
#include "sdk/RemoteConfigStaticValueHandler.h"
#include "shared/Models/UserData.h"

using namespace MetaTest;
using Tessark::Handlers::DailyRewardElement;
using Tessark::Handlers::DailyRewardHandler;
using Tessark::Handlers::LocalCalendar;
using State = DailyRewardElement::State;
using Reward = DailyRewardElement::Reward;

namespace {

// Stands in for the real palette: it keeps the names it was asked to unlock, in call order, and
// marks them as owned when a user is set. The ownership matters in the seventh-slot test, where an
// owned element makes the spare slot take over.
struct RecordingPalette : Tessark::Handlers::IRewardPalette {
    Tessark::Models::UserData* user = nullptr;
    std::vector<std::string> unlocked;
    void UnlockElement(std::string_view name) override {
        unlocked.emplace_back(name);
        if (user) user->AddOwnedElementItem(name);
    }
};

// The raw pointers are filled in by the scene builder, so they are null until Build has run. Each
// test calls Build itself because some must save values first.
struct CalendarFixture : MetaFixture {
    Tessark::Models::UserData user;
    RecordingPalette palette;
    std::unique_ptr<RemoteConfigStaticValueHandler> flags;
    DailyRewardHandler* handler = nullptr;
    std::vector<DailyRewardElement*> slots;
    DailyRewardElement* spare = nullptr;
    UI::Button* openBtn = nullptr;
    UI::Button* claimBtn = nullptr;
    GameObject* badge = nullptr;
    GameObject* claimGroup = nullptr;
    GameObject* countdownGroup = nullptr;
    UI::Text* countdownText = nullptr;
    UI::Text* spinText = nullptr;

    // Seven slots unless said otherwise: money 100, tickets 2, ..., slot 6 unlocks "Nuke".
    void Build(std::vector<std::vector<Reward>> content = {}, bool dailyRewardOn = true, bool bindPalette = true) {
        // An empty list selects the default week, so Build cannot make a calendar without slots. A
        // test that needs one clears the handler's list afterwards.
        if (content.empty())
            content = {{{"money", "", 100}}, {{"spin", "", 2}}, {{"money", "", 200}}, {{"money", "", 300}},
                       {{"spin", "", 3}},    {{"money", "", 400}}, {{"element", "Nuke", 0}, {"money", "", 50}}};
        // Written before the config object is made, so the value is in place whenever that object
        // reads it.
        PrefsStore::Default().SetInt("rm_daily_reward_on", dailyRewardOn ? 1 : 0);
        flags = std::make_unique<RemoteConfigStaticValueHandler>();
        palette.user = &user;
        // The builder runs later, inside LoadScene, so it holds copies of the parameters and
        // reaches the fixture through this.
        loop.scenes().Register("S", [this, content, bindPalette](Scene& s) {
            s.container().Bind<Tessark::Models::UserData>().FromInstance(user);
            s.container().Bind<RemoteConfigStaticValueHandler>().FromInstance(*flags);
            if (bindPalette) s.container().Bind<Tessark::Handlers::IRewardPalette>().FromInstance(palette);
            GameObject& canvas = s.CreateGameObject("Canvas");
            canvas.AddComponent<UI::Canvas>();
            auto& money = AddFlyIn(canvas, "Coins");
            auto& tickets = AddFlyIn(canvas, "Tickets");
            openBtn = &canvas.CreateChild("Open").AddComponent<UI::Button>();
            badge = &canvas.CreateChild("Badge");
            spinText = &canvas.CreateChild("Tickets").AddComponent<UI::Text>();
            GameObject& popup = canvas.CreateChild("Calendar");
            auto& h = popup.AddComponent<DailyRewardHandler>();
            h._canvasGroup = &popup.CreateChild("Group").AddComponent<UI::CanvasGroup>();
            h._mainPanel = &h._canvasGroup->gameObject().CreateChild("Panel");
            claimGroup = &popup.CreateChild("ClaimGroup");
            claimBtn = &claimGroup->CreateChild("Claim").AddComponent<UI::Button>();
            countdownGroup = &popup.CreateChild("CountdownGroup");
            countdownText = &countdownGroup->CreateChild("Text").AddComponent<UI::Text>();
            auto makeSlot = [&](const std::string& name, std::vector<Reward> rewards) {
                GameObject& o = popup.CreateChild(name);
                auto& slot = o.AddComponent<DailyRewardElement>();
                slot.rewards = std::move(rewards);
                slot._claimBtn = &o.CreateChild("Claim").AddComponent<UI::Button>();
                // The groups are indexed by the numeric state of the slot. The first test relies
                // on this when it expects group 1 to show for an unclaimed slot.
                for (int k = 0; k < 3; ++k) slot._stateGroups[static_cast<size_t>(k)] = &o.CreateChild("Look" + std::to_string(k));
                slot.CountdownText = &o.CreateChild("Countdown").AddComponent<UI::Text>();
                return &slot;
            };
            slots.clear();
            for (size_t i = 0; i < content.size(); ++i) slots.push_back(makeSlot("Day" + std::to_string(i), content[i]));
            // The 500 differs from every default amount, so the balance tells which slot paid. The
            // spare starts hidden and stays outside the slots list.
            spare = makeSlot("Spare", {{"money", "", 500}});
            spare->gameObject().SetActive(false);
            h._openBtn = openBtn;
            h._claimBtn = claimBtn;
            h._claimGroup = claimGroup;
            h._countdownGroup = countdownGroup;
            h._countdownText = countdownText;
            // The handler gets its own list of the same slots. When it later swaps the spare in,
            // slots[6] here still points to the original seventh slot, and both can be checked.
            h._rewardElements = slots;
            h._moneyParticleHandler = &money;
            h._spinParticleHandler = &tickets;
            h._notifyRewardObj = badge;
            h._spinText = spinText;
            h._secondWeekSevenReward = spare;
            handler = &h;
        });
        loop.scenes().LoadScene("S");
        Run(0.25f);  // the handler's first frame
    }
    // Reads the handler's list and not the fixture's, so a slot that was swapped in is seen too.
    std::vector<State> States() const {
        std::vector<State> out;
        for (auto* s : handler->_rewardElements) out.push_back(s->Status());
        return out;
    }
    // Claims through the popup's main button and lets the fly-ins land.
    void ClaimAndLand() {
        // The three seconds also move the clock, which matters to tests that claim close to
        // midnight.
        claimBtn->SimulateClick();
        Run(3);
    }
};

// With nothing saved, the first frame stores a date one second in the past. A claim needs the
// current time to be later than that date, so the first slot is open without any wait.
TEST_F(CalendarFixture, FirstStartEverIsClaimableAtOnceAndShowsTheBadge) {
    EXPECT_FALSE(SaveFileStore::Default().KeyExists(DailyRewardHandler::NextClaimDateKey));
    Build();
    // Stored on the handler's first frame, which is now.
    auto stored = SaveFileStore::Default().LoadDate(DailyRewardHandler::NextClaimDateKey, {});
    // If nothing had been stored, the default date would make the difference far larger than one
    // second. Rounding to milliseconds absorbs tiny errors in the clock arithmetic.
    EXPECT_EQ(std::chrono::round<std::chrono::milliseconds>(LocalCalendar::Now() - stored), std::chrono::seconds(1));
    EXPECT_TRUE(handler->IsClaimable());
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_TRUE(claimGroup->activeSelf());
    EXPECT_FALSE(countdownGroup->activeSelf());
    EXPECT_TRUE(claimBtn->interactable);
    EXPECT_EQ(States()[0], State::Unclaimed);
    for (size_t k = 1; k < slots.size(); ++k) EXPECT_EQ(States()[k], State::Locked) << k;
    // Exactly the look of the state shows, and the slot's own countdown is hidden.
    EXPECT_TRUE(slots[0]->_stateGroups[1]->activeSelf());
    EXPECT_FALSE(slots[0]->_stateGroups[0]->activeSelf());
    EXPECT_FALSE(slots[0]->_stateGroups[2]->activeSelf());
    EXPECT_FALSE(slots[0]->CountdownText->gameObject().activeSelf());
}

// The index moves on with the claim itself, but the slot it now points to stays locked until the
// day changes. Index 1 together with a locked slot 1 is therefore the normal state between claim
// and midnight.
TEST_F(CalendarFixture, OneClaimPerCalendarDayInOrder) {
    Build();
    ClaimAndLand();
    EXPECT_DOUBLE_EQ(user.money, 100);
    EXPECT_EQ(DailyRewardHandler::ClaimIndex(), 1);
    EXPECT_EQ(States()[0], State::Claimed);
    EXPECT_EQ(States()[1], State::Locked);
    EXPECT_FALSE(handler->IsClaimable());
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_TRUE(countdownGroup->activeSelf());
    EXPECT_FALSE(claimGroup->activeSelf());
    EXPECT_FALSE(claimBtn->interactable);
    // A second claim the same day, through either button, pays nothing.
    claimBtn->SimulateClick();
    slots[1]->_claimBtn->SimulateClick();
    // The direct call goes around both buttons, so the refusal has to come from the handler and
    // not from a disabled button. The run that follows gives a wrong payment time to land and show
    // up.
    handler->OnClaimReward(slots[1]->rewards);
    Run(3);
    EXPECT_DOUBLE_EQ(user.money, 100);
    EXPECT_DOUBLE_EQ(user.spin, 0);
    EXPECT_EQ(DailyRewardHandler::ClaimIndex(), 1);

    // The next slot opens after local midnight, found by the running countdown.
    SetNow(Local(2024, 3, 10, 23, 59, 58));
    Run(1);
    EXPECT_FALSE(handler->IsClaimable());
    Run(3);
    EXPECT_TRUE(handler->IsClaimable());
    EXPECT_EQ(States()[1], State::Unclaimed);
    EXPECT_TRUE(badge->activeSelf());
    slots[1]->_claimBtn->SimulateClick();  // the slot's own button claims as well
    Run(3);
    EXPECT_DOUBLE_EQ(user.spin, 2);
    EXPECT_EQ(spinText->text, "2");
    EXPECT_EQ(DailyRewardHandler::ClaimIndex(), 2);
}

// The stored date is the next local midnight, not 24 hours after the claim. From 23:59:00 the text
// reads 59 seconds after one second and 1 second after 59. At 60 the clock equals the stored date
// and the slot stays closed; at 61 it opens and the countdown stops.
TEST_F(CalendarFixture, AClaimAtOneMinuteToMidnightCountsDownToMidnight) {
    Build();
    SetNow(Local(2024, 3, 10, 23, 59, 0));
    claimBtn->SimulateClick();
    EXPECT_EQ(SaveFileStore::Default().LoadDate(DailyRewardHandler::NextClaimDateKey, {}), Local(2024, 3, 11, 0, 0, 0));
    EXPECT_EQ(countdownText->text, "");  // the first text comes after the first second
    Run(1);
    EXPECT_EQ(countdownText->text, "00:00:59");
    Run(58);
    EXPECT_EQ(countdownText->text, "00:00:01");
    EXPECT_FALSE(handler->IsClaimable());
    Run(1);  // exactly midnight: not yet later than it
    EXPECT_FALSE(handler->IsClaimable());
    Run(1);
    EXPECT_TRUE(handler->IsClaimable());
    EXPECT_FALSE(handler->IsCountdownRunning());
}

// The position in the calendar counts claims, not days. One claim on the 10th leaves the index at
// 1, so on the 14th slot 1 opens and the later slots stay locked.
TEST_F(CalendarFixture, SkippedDaysDoNotSkipSlots) {
    Build();
    ClaimAndLand();
    SetNow(Local(2024, 3, 14, 9, 0, 0));  // three days without opening the game
    handler->CheckDailyReward();
    EXPECT_EQ(States()[1], State::Unclaimed);
    for (size_t k = 2; k < slots.size(); ++k) EXPECT_EQ(States()[k], State::Locked);
}

// After the last of three claims the index stays at 3, one past the final slot, so that all slots
// show as claimed for the rest of that day. The check on the next day turns it into 0 and starts a
// new round.
TEST_F(CalendarFixture, WrapsToTheFirstSlotTheDayAfterTheLast) {
    Build({{{"money", "", 10}}, {{"money", "", 20}}, {{"spin", "", 1}}});
    for (int day = 0; day < 3; ++day) {
        SetNow(Local(2024, 3, 10 + day, 12));
        handler->CheckDailyReward();
        ASSERT_TRUE(handler->IsClaimable()) << day;
        EXPECT_EQ(States()[static_cast<size_t>(day)], State::Unclaimed);
        ClaimAndLand();
    }
    EXPECT_EQ(DailyRewardHandler::ClaimIndex(), 3);
    EXPECT_EQ(States(), (std::vector<State>{State::Claimed, State::Claimed, State::Claimed}));
    EXPECT_DOUBLE_EQ(user.money, 30);
    EXPECT_DOUBLE_EQ(user.spin, 1);
    SetNow(Local(2024, 3, 13, 8));
    handler->CheckDailyReward();
    EXPECT_EQ(DailyRewardHandler::ClaimIndex(), 0);
    EXPECT_EQ(States(), (std::vector<State>{State::Unclaimed, State::Locked, State::Locked}));
}

// A payment of 100 lands as ten coins of 10, so the balance changes ten times, yet the income is
// logged once with the full amount. The running total goes from 40 to 140 in the preferences and
// in the user property alike.
TEST_F(CalendarFixture, AMoneySlotPaysTenCoinsAndLogsOneIncome) {
    PrefsStore::Default().SetInt("TotalCashIncome", 40);
    Build();
    std::vector<double> totals;
    user.onMoneyChange += [&](double t) { totals.push_back(t); };
    ClaimAndLand();
    ASSERT_EQ(totals.size(), 10u);
    EXPECT_DOUBLE_EQ(totals.front(), 10);
    auto income = analytics.Named("cash_income");
    ASSERT_EQ(income.size(), 1u);
    EXPECT_EQ(income[0].Keys(), (std::vector<std::string>{"amount", "location", "type"}));
    EXPECT_EQ(income[0].Text("amount"), "100");
    EXPECT_EQ(income[0].Text("location"), "daily_reward");
    EXPECT_EQ(income[0].Text("type"), "free");
    EXPECT_EQ(PrefsStore::Default().GetInt("TotalCashIncome"), 140);
    EXPECT_EQ(PropertyTotalCashIncome(), "140");
    auto checkins = analytics.Named("funtion_daily_checkin");
    ASSERT_EQ(checkins.size(), 1u);
    // The logged index is that of the slot just claimed, taken before the calendar moves on: 0
    // here, although ClaimIndex is 1 afterwards.
    EXPECT_EQ(checkins[0].Text("index"), "0");
    EXPECT_EQ(PrefsStore::Default().GetInt("DailyRewardCount"), 1);
    EXPECT_EQ(analytics.Named("FTUE_daily_click").size(), 1u);

    SetNow(Local(2024, 3, 11, 9));
    handler->CheckDailyReward();
    ClaimAndLand();  // tickets: no income event
    EXPECT_EQ(analytics.Named("cash_income").size(), 1u);
    EXPECT_EQ(analytics.Named("funtion_daily_checkin").back().Text("index"), "1");
    EXPECT_EQ(analytics.Named("FTUE_daily_click").size(), 1u);  // once only
}

TEST_F(CalendarFixture, TheSeventhSlotUnlocksItsElementAndThenGivesWayToTheSpare) {
    // Saving index 6 opens the seventh slot without six earlier claims. No claim date is saved, so
    // the first-start rule makes it claimable at once.
    SaveFileStore::Default().Save(DailyRewardHandler::ClaimIndexKey, 6);
    Build();
    ASSERT_EQ(States()[6], State::Unclaimed);
    ClaimAndLand();
    EXPECT_EQ(palette.unlocked, (std::vector<std::string>{"Nuke"}));
    EXPECT_TRUE(user.HasOwnedElementItem("Nuke"));
    // The default seventh slot holds two rewards, and one claim pays both: the element and 50
    // money.
    EXPECT_DOUBLE_EQ(user.money, 50);
    // Next week the element is owned: the spare slot takes the seventh place.
    SaveFileStore::Default().Save(DailyRewardHandler::ClaimIndexKey, 6);
    SetNow(Local(2024, 3, 11, 9));
    handler->CheckDailyReward();
    EXPECT_EQ(handler->_rewardElements[6], spare);
    EXPECT_TRUE(spare->gameObject().activeSelf());
    EXPECT_FALSE(slots[6]->gameObject().activeSelf());
    EXPECT_EQ(spare->Status(), State::Unclaimed);
    ClaimAndLand();
    // The earlier 50 plus the spare's 500. The original slot would have added another 50 and given
    // 100.
    EXPECT_DOUBLE_EQ(user.money, 550);
    EXPECT_EQ(palette.unlocked.size(), 1u);
}

// The palette is not bound here, so its UnlockElement cannot be what adds the item. The handler
// has to record the ownership in the user data itself.
TEST_F(CalendarFixture, WithoutAPaletteTheElementStillBecomesOwned) {
    SaveFileStore::Default().Save(DailyRewardHandler::ClaimIndexKey, 6);
    Build({}, true, false);
    ClaimAndLand();
    EXPECT_TRUE(palette.unlocked.empty());
    EXPECT_TRUE(user.HasOwnedElementItem("Nuke"));
}

TEST_F(CalendarFixture, WithTheFlagOffTheOpenButtonIsHiddenFromTheStart) {
    Build({}, false);
    EXPECT_FALSE(openBtn->gameObject().activeSelf());
    EXPECT_TRUE(handler->IsClaimable());  // the rest works as usual
}

// A negative index would point before the first slot. It is treated as 0, so the first slot opens
// and the next claim gives 1 and not -3.
TEST_F(CalendarFixture, ADamagedStoredIndexStartsTheCalendarOver) {
    SaveFileStore::Default().Save(DailyRewardHandler::ClaimIndexKey, -4);
    Build();
    EXPECT_EQ(DailyRewardHandler::ClaimIndex(), 0);
    EXPECT_EQ(States()[0], State::Unclaimed);
    ClaimAndLand();
    EXPECT_EQ(DailyRewardHandler::ClaimIndex(), 1);
}

TEST_F(CalendarFixture, ACalendarWithoutSlotsOffersNothing) {
    Log::Capture log;
    Build({{{"money", "", 1}}});
    // Build left a claimable slot with badge and claim group showing. Emptying the list and
    // checking again must take all of that back, and must not start a countdown for a slot that
    // does not exist.
    handler->_rewardElements.clear();
    handler->CheckDailyReward();
    EXPECT_FALSE(handler->IsClaimable());
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_FALSE(claimGroup->activeSelf());
    EXPECT_FALSE(handler->IsCountdownRunning());
    EXPECT_TRUE(log.Contains("has no slots"));
    handler->OnClaimClick();
    Run(2);
    EXPECT_DOUBLE_EQ(user.money, 0);
}

// The index advances even when nothing is paid, so a reward type the handler does not know, or an
// empty slot, cannot hold the player on the same day for good.
TEST_F(CalendarFixture, AnUnknownRewardAdvancesTheCalendarAndPaysNothing) {
    Build({{{"gems", "", 5}}, {}, {{"money", "", 1}}});
    ClaimAndLand();
    EXPECT_DOUBLE_EQ(user.money, 0);
    EXPECT_EQ(DailyRewardHandler::ClaimIndex(), 1);
    SetNow(Local(2024, 3, 11, 9));
    handler->CheckDailyReward();
    ClaimAndLand();  // a slot without rewards
    EXPECT_EQ(DailyRewardHandler::ClaimIndex(), 2);
    EXPECT_TRUE(analytics.Named("cash_income").empty());
}

}  // namespace
