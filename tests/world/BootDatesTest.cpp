/*
 * Checks the game manager's date helpers and first-open flag against a fake clock that starts at
 * 22:15 on 10 April 2026. Dates and flag live in the save file store, and tests reset the default
 * store to force a read back from disk. Differences count calendar days, not spans of 24 hours.
 */
#include <chrono>

#include "BootTestSupport.h"
#include "engine/util/LocalTime.h"

using namespace BootTest;
using namespace std::chrono;

namespace {

struct DatesFixture : BootFixture {
    FakeClock clock;
    FrameLoop loop;
    GameManager* manager = nullptr;
    void SetUp() override {
        // The base runs first because it sets the time zone to UTC, on which the local times below
        // depend.
        BootFixture::SetUp();
        Time::SetClock(&clock);
        clock.SetNow(FromLocal({2026, 4, 10, 22, 15, 0}));
        // Only the date utilities are used here: the object stays inactive, so no boot runs.
        loop.scenes().Register("Boot", [this](Scene& s) {
            GameObject& o = s.CreateGameObject("GameManager");
            o.SetActive(false);
            manager = &o.AddComponent<GameManager>();
        });
        loop.scenes().LoadScene("Boot");
    }
    void TearDown() override {
        loop.Quit();
        // The clock is a member of this fixture, so the global pointer to it is dropped before it
        // is destroyed, and only after the loop has quit.
        Time::SetClock(nullptr);
        BootFixture::TearDown();
    }
};

TEST_F(DatesFixture, FirstOpenDateIsStoredOnFirstReadAndKept) {
    EXPECT_FALSE(SaveFileStore::Default().KeyExists(GameManager::kFirstOpenDateKey));
    auto first = manager->FirstOpenDate();
    EXPECT_EQ(floor<seconds>(first), floor<seconds>(clock.Now()));
    EXPECT_TRUE(SaveFileStore::Default().KeyExists(GameManager::kFirstOpenDateKey));
    // Thirty hours move the clock to another date, so a getter that took the current time again
    // would be caught.
    clock.Advance(3600 * 30);
    EXPECT_EQ(manager->FirstOpenDate(), first);
    SaveFileStore::ResetDefault();  // a new run reads it back from disk
    EXPECT_EQ(manager->FirstOpenDate(), first);
}

TEST_F(DatesFixture, DayDiffCountsCalendarDaysAndNeverGoesNegative) {
    manager->FirstOpenDate();
    EXPECT_EQ(manager->GetDayDiff(), 0);
    clock.Advance(3600);  // 23:15 the same day
    EXPECT_EQ(manager->GetDayDiff(), 0);
    clock.Advance(3600);  // 00:15 the next day: a new calendar day
    EXPECT_EQ(manager->GetDayDiff(), 1);
    clock.Advance(86400.0 * 5);
    // The clock now reads 00:15 on 16 April, six calendar days after the 10th.
    EXPECT_EQ(manager->GetDayDiff(), 6);
    // This is nine days before the first open; the result is held at 0 instead of -9.
    clock.SetNow(FromLocal({2026, 4, 1, 12, 0, 0}));  // clock set back
    EXPECT_EQ(manager->GetDayDiff(), 0);
}

TEST_F(DatesFixture, ActionDatesDefaultToTheDayBeforeTheFirstOpen) {
    manager->FirstOpenDate();
    // With nothing stored, the action counts as done on 9 April: one day before today, and before
    // the first open, which gives 0 rather than -1.
    EXPECT_EQ(manager->GetActionDayDiff("Claim"), 1);
    EXPECT_EQ(manager->GetActionDayDiffToFirstOpenDate("Claim"), 0);
    clock.Advance(86400.0 * 2);
    EXPECT_EQ(manager->GetActionDayDiff("Claim"), 3);
    manager->MarkActionDate("Claim");
    EXPECT_EQ(manager->GetActionDayDiff("Claim"), 0);
    // The action was marked on 12 April, two days after the first open on the 10th.
    EXPECT_EQ(manager->GetActionDayDiffToFirstOpenDate("Claim"), 2);
    clock.Advance(86400.0 * 4);
    EXPECT_EQ(manager->GetActionDayDiff("Claim"), 4);
    clock.SetNow(FromLocal({2026, 4, 1, 12, 0, 0}));
    EXPECT_EQ(manager->GetActionDayDiff("Claim"), 0);
}

TEST_F(DatesFixture, FirstOpenFlagDefaultsToTrueAndIsStored) {
    EXPECT_TRUE(manager->IsFirstOpen());
    manager->SetIsFirstOpen(false);
    SaveFileStore::ResetDefault();
    EXPECT_FALSE(manager->IsFirstOpen());
}

}  // namespace
