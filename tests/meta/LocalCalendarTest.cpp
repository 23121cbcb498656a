/*
 * Checks date arithmetic in local time: the next midnight, the time left until it, the difference
 * between two dates and the countdown text. Tests that build dates first put a Zone on the stack,
 * because Local goes through mktime and reads the same process-wide TZ. CountdownText formats
 * plain durations and needs no zone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "MetaTestSupport.h"
#include "meta/Calendar/LocalCalendar.h"

using Tessark::Handlers::LocalCalendar;
using namespace std::chrono;
using MetaTest::Local;

namespace {

// The C library takes up a changed TZ at tzset, so it follows each setenv. The destructor sets
// UTC0, not the zone found before, so guards must not be nested.
struct Zone {
    explicit Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zone() {
        setenv("TZ", "UTC0", 1);
        tzset();
    }
};

TEST(LocalCalendarTest, TheNextDayStartsAtLocalMidnight) {
    Zone zone("TST-3");
    EXPECT_EQ(LocalCalendar::StartOfNextDay(Local(2024, 3, 10, 10)), Local(2024, 3, 11, 0));
    EXPECT_EQ(LocalCalendar::StartOfNextDay(Local(2024, 3, 10, 0)), Local(2024, 3, 11, 0));
    EXPECT_EQ(LocalCalendar::StartOfNextDay(Local(2024, 3, 10, 23, 59, 59)), Local(2024, 3, 11, 0));
    EXPECT_EQ(LocalCalendar::StartOfNextDay(Local(2024, 12, 31, 18)), Local(2025, 1, 1, 0));
    EXPECT_EQ(LocalCalendar::StartOfNextDay(Local(2024, 2, 28, 18)), Local(2024, 2, 29, 0));
    // 22:00 UTC is already 01:00 of the next day three hours east.
    auto utc22 = sys_days{2024y / 3 / 10} + 22h;
    EXPECT_EQ(LocalCalendar::StartOfNextDay(utc22), Local(2024, 3, 12, 0));
}

TEST(LocalCalendarTest, DaylightSavingDaysStillEndAtMidnight) {
    Zone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 31 March 2024 has 23 hours there, 27 October 25.
    EXPECT_EQ(LocalCalendar::StartOfNextDay(Local(2024, 3, 31, 12)), Local(2024, 4, 1, 0));
    // From 00:30 the clock shows 23:30 to midnight; the skipped March hour leaves 22:30, the
    // repeated October hour makes 24:30.
    EXPECT_EQ(LocalCalendar::UntilNextMidnight(Local(2024, 3, 31, 0, 30)), hours(22) + minutes(30));
    EXPECT_EQ(LocalCalendar::UntilNextMidnight(Local(2024, 10, 27, 0, 30)), hours(24) + minutes(30));
    // Just 25 hours pass here, so dividing by 24 would give 1.
    EXPECT_EQ(LocalCalendar::DayDiff(Local(2024, 3, 30, 23), Local(2024, 4, 1, 1)), 2);
}

TEST(LocalCalendarTest, DayDifferencesCountDates) {
    Zone zone("TST-3");
    struct Case {
        system_clock::time_point from, to;
        int days;
    };
    // Two minutes across midnight count as 1; the last row is 31 + 29 + 1 = 61, through a leap
    // February.
    for (const Case& c : {Case{Local(2024, 3, 10, 23, 59), Local(2024, 3, 11, 0, 1), 1},
                          Case{Local(2024, 3, 10, 0, 0), Local(2024, 3, 10, 23, 59), 0},
                          Case{Local(2024, 3, 11, 8), Local(2024, 3, 10, 20), -1},
                          Case{Local(2023, 12, 31, 12), Local(2024, 3, 1, 12), 61}})
        EXPECT_EQ(LocalCalendar::DayDiff(c.from, c.to), c.days);
}

TEST(LocalCalendarTest, CountdownText) {
    EXPECT_EQ(LocalCalendar::FormatCountdown(seconds(59)), "00:00:59");
    EXPECT_EQ(LocalCalendar::FormatCountdown(hours(7) + minutes(5) + seconds(9)), "07:05:09");
    EXPECT_EQ(LocalCalendar::FormatCountdown(hours(23) + minutes(59) + seconds(59)), "23:59:59");
    EXPECT_EQ(LocalCalendar::FormatCountdown(hours(100)), "100:00:00");
    EXPECT_EQ(LocalCalendar::FormatCountdown(seconds(-5)), "00:00:00");
}

}  // namespace
