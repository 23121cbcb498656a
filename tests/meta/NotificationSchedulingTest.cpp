/*
 * Checks the thirty daily reminders that a game start schedules: their days, hours, texts and the
 * removal of older ones. Each test sets the fake clock, calls RunGameStart to wake a helper and a
 * manager in a new loop, and reads the result from the platform. The platform belongs to the
 * fixture and survives repeated starts, as pending notifications do on a device. Reminder n aims
 * at the start day plus n, and its hour is the start hour shifted by +1, -1, +2 or -2 in turn.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/util/LocalTime.h"
#include "engine/util/Resources.h"
#include "meta/Notifications/NotificationConfig.h"
#include "meta/Notifications/NotificationHelper.h"
#include "meta/Notifications/NotificationManager.h"
#include "meta/Notifications/NotificationPlatform.h"

using namespace Tessark::Engine;
using namespace Tessark::Notifications;

namespace {

// Each text is the lower-case form of its title, so a test can tell that title and text come from
// the same entry whichever one was picked.
std::shared_ptr<const NotificationConfig> ThreeTexts() {
    return std::make_shared<NotificationConfig>(std::vector<NotiContent>{{"A", "a"}, {"B", "b"}, {"C", "c"}});
}

struct NotificationFixture : ::testing::Test {
    FakeClock clock;
    LocalNotificationPlatform platform;
    std::unique_ptr<FrameLoop> loop;

    // UTC has no clock changes, so local days are 24 hours long and the expected hours hold across
    // March and October.
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
        Time::SetClock(&clock);
        Resources::SetRoot(TESSARK_CONTENT_DIR);
    }
    // The loop goes first, while the clock and platform it uses are still there; clearing Instance
    // keeps a helper of this test from reaching the next.
    void TearDown() override {
        loop.reset();
        Time::SetClock(nullptr);
        NotificationHelper::Instance = nullptr;
    }
    void StartAt(LocalDateTime when) { clock.SetNow(FromLocal(when)); }
    // One start of the gameplay scene: a helper and a manager wake and run their first frame.
    void RunGameStart(std::shared_ptr<const NotificationConfig> texts = ThreeTexts()) {
        // The old loop is destroyed before the new one is made, so two starts never have their
        // helpers alive together.
        loop.reset();
        loop = std::make_unique<FrameLoop>();
        loop->scenes().Register("Gameplay", [this, texts](Scene& s) {
            s.CreateGameObject("NotificationHelper").AddComponent<NotificationHelper>(&platform);
            // The texts are assigned while the scene is being built, ahead of the first frame
            // stepped below. A null pointer is allowed and stands for no texts.
            s.CreateGameObject("NotificationManager").AddComponent<NotificationManager>()._data = texts;
        });
        loop->scenes().LoadScene("Gameplay");
        loop->Step(1.f / 60);
    }
    std::vector<LocalDateTime> FireTimes() const {
        std::vector<LocalDateTime> out;
        for (const auto& n : platform.scheduled()) out.push_back(ToLocal(n.fireTime));
        return out;
    }
};

TEST_F(NotificationFixture, ThirtyRemindersNearTheStartHourReplaceWhatWasPending) {
    // Uses the id the helper registers, with another name and importance, so the checks at the end
    // show that the entry was replaced and not doubled.
    platform.RegisterNotificationChannel({"channel_id", "old", "", Importance::Low});
    platform.SendNotification({"stale", "stale", FromLocal({2026, 3, 12, 9, 0, 0}), {}, {}, {}, {}, "channel_id"});
    StartAt({2026, 3, 10, 14, 37, 12});
    RunGameStart();

    ASSERT_EQ(platform.scheduled().size(), 30u);
    EXPECT_EQ(platform.cancelAllCount(), 1);
    // The start at 14:37:12 counts as hour 14; minutes and seconds are dropped.
    const int hours[4] = {15, 13, 16, 12};  // +1, -1, +2, -2 in turn
    auto fires = FireTimes();
    for (int i = 1; i <= 30; ++i) {
        const auto& n = platform.scheduled()[i - 1];
        // Days beyond the month's end are left to FromLocal to normalise: for i = 22, March 32
        // becomes April 1.
        LocalDateTime expectedDay = ToLocal(FromLocal({2026, 3, 10 + i, 0, 0, 0}));
        SCOPED_TRACE("reminder " + std::to_string(i));
        EXPECT_EQ(fires[i - 1].month, expectedDay.month);
        EXPECT_EQ(fires[i - 1].day, expectedDay.day);
        EXPECT_EQ(fires[i - 1].hour, hours[(i - 1) % 4]);
        EXPECT_EQ(fires[i - 1].minute, 0);
        EXPECT_EQ(fires[i - 1].second, 0);
        EXPECT_EQ(n.channelId, "channel_id");
        EXPECT_NE(n.title, "stale");
        EXPECT_TRUE(n.title == "A" || n.title == "B" || n.title == "C");
        // For title B this gives 'B' - 'A' + 'a', which is b.
        EXPECT_EQ(n.text, std::string(1, static_cast<char>(n.title[0] - 'A' + 'a')));
        EXPECT_EQ(n.intentData, std::optional<std::string>(""));
        EXPECT_FALSE(n.smallIcon);
        EXPECT_FALSE(n.largeIcon);
        EXPECT_FALSE(n.repeatInterval);
    }
    // Last reminder: 30 days after the 10th of March is the 9th of April.
    EXPECT_EQ(fires.back().month, 4);
    EXPECT_EQ(fires.back().day, 9);
    ASSERT_EQ(platform.channels().size(), 1u);
    EXPECT_EQ(platform.channels()[0].name, "Default Channel");
    EXPECT_EQ(platform.channels()[0].description, "Generic notifications");
    EXPECT_EQ(platform.channels()[0].importance, Importance::High);
}

TEST_F(NotificationFixture, HoursPastEitherEndOfTheDayRollIntoTheNeighbouringDay) {
    struct Case {
        LocalDateTime start;
        int reminder;  // 1-based
        int month, day, hour;
    };
    // Reminder 3 from 10 June aims at 13 June; 23 + 2 = 25 hours after that midnight is 14 June,
    // 01:00. Reminder 2 from hour 0 aims at 12 June and lands an hour before it.
    const Case cases[] = {
        {{2026, 6, 10, 23, 20, 0}, 3, 6, 14, 1},   // +2 from 23:00: 01:00 the day after its target day
        {{2026, 6, 10, 23, 20, 0}, 4, 6, 14, 21},  // -2: 21:00 on its target day
        {{2026, 6, 10, 23, 20, 0}, 1, 6, 12, 0},   // +1 from 23:00: midnight starting the next day
        {{2026, 6, 10, 0, 30, 0}, 2, 6, 11, 23},   // -1 from 00:00: 23:00 the day before its target day
        {{2026, 6, 10, 0, 30, 0}, 4, 6, 13, 22},   // -2 from 00:00
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start hour " << c.start.hour << " reminder " << c.reminder);
        // Clears the entries of the previous row, so the count of 30 belongs to this start alone.
        platform.Reset();
        StartAt(c.start);
        RunGameStart();
        ASSERT_EQ(platform.scheduled().size(), 30u);
        LocalDateTime fire = FireTimes()[c.reminder - 1];
        EXPECT_EQ(fire.month, c.month);
        EXPECT_EQ(fire.day, c.day);
        EXPECT_EQ(fire.hour, c.hour);
    }
}

TEST_F(NotificationFixture, MonthEndsKeepOneReminderPerDay) {
    StartAt({2026, 1, 31, 10, 15, 0});
    RunGameStart();
    auto fires = FireTimes();
    ASSERT_EQ(fires.size(), 30u);
    // Index 28 is reminder 29. February 2026 has 28 days, so 31 January plus 29 days is 1 March.
    EXPECT_EQ(fires[28].month, 3);
    EXPECT_EQ(fires[28].day, 1);
    EXPECT_EQ(fires[29].month, 3);
    EXPECT_EQ(fires[29].day, 2);
    // Starting at hour 10, the shifts stay between 8 and 12 and no reminder leaves its target day.
    // Day numbers must therefore rise by exactly one, with no gap or repeat at the month ends.
    std::set<int64_t> days;
    for (size_t i = 0; i < fires.size(); ++i) {
        int64_t day = LocalDayNumber(FromLocal(fires[i]));
        days.insert(day);
        if (i > 0) {
            EXPECT_EQ(day, LocalDayNumber(FromLocal(fires[i - 1])) + 1) << i;
        }
    }
    EXPECT_EQ(days.size(), 30u);
}

TEST_F(NotificationFixture, SecondStartOnTheSameDayLeavesOnlyItsOwnReminders) {
    StartAt({2026, 3, 10, 9, 5, 0});
    RunGameStart();
    ASSERT_EQ(platform.scheduled().size(), 30u);
    clock.SetNow(FromLocal({2026, 3, 10, 17, 45, 0}));
    RunGameStart();
    ASSERT_EQ(platform.scheduled().size(), 30u);
    EXPECT_EQ(platform.cancelAllCount(), 2);
    // Counted from hour 17. Leftovers of the 09:05 start would show as 10, 8, 11 and 7.
    const int hours[4] = {18, 16, 19, 15};
    auto fires = FireTimes();
    for (int i = 0; i < 30; ++i) EXPECT_EQ(fires[i].hour, hours[i % 4]) << i;
}

TEST_F(NotificationFixture, WithoutTextsNothingIsScheduledButPendingOnesAreCancelled) {
    platform.RegisterNotificationChannel({"channel_id", "Default Channel", "", Importance::High});
    platform.SendNotification({"old", "old", FromLocal({2026, 3, 12, 9, 0, 0}), {}, {}, {}, {}, "channel_id"});
    StartAt({2026, 3, 10, 9, 0, 0});
    // A config without entries still cancels what was pending, so old reminders do not outlive
    // their texts.
    RunGameStart(std::make_shared<NotificationConfig>());
    EXPECT_TRUE(platform.scheduled().empty());
    EXPECT_EQ(platform.cancelAllCount(), 1);
    // A null config must be survived as well, again with nothing scheduled.
    RunGameStart(nullptr);
    EXPECT_TRUE(platform.scheduled().empty());
}

TEST_F(NotificationFixture, GetFireTimeIsTheCalendarDayPlusHours) {
    auto date = FromLocal({2026, 8, 20, 17, 33, 5});
    struct Case {
        int hour, day, hourOut;
    };
    // The time of day in the date, 17:33:05, is discarded, and the hours count from that day's
    // midnight. So 25 gives the 21st at 01:00, and -1 the 19th at 23:00.
    for (Case c : {Case{0, 20, 0}, Case{13, 20, 13}, Case{24, 21, 0}, Case{25, 21, 1}, Case{-1, 19, 23}}) {
        LocalDateTime t = ToLocal(NotificationManager::GetFireTime(date, c.hour));
        EXPECT_EQ(t.day, c.day) << c.hour;
        EXPECT_EQ(t.hour, c.hourOut) << c.hour;
        EXPECT_EQ(t.minute, 0);
        EXPECT_EQ(t.second, 0);
    }
}

}  // namespace
