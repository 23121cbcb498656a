/*
 * Checks the conversion between local calendar fields and time points, and the day counting built
 * on it. The fixture sets the process to UTC before and after each test through the TZ variable,
 * so results do not depend on the machine's zone, and a test may switch zones midway.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/util/LocalTime.h"

using namespace Tessark::Engine;
using namespace std::chrono;

namespace {

struct LocalTimeTest : ::testing::Test {
    void SetUp() override { UseZone("UTC0"); }
    void TearDown() override { UseZone("UTC0"); }
    static void UseZone(const char* tz) {
        // The last argument overwrites a TZ that is already set; tzset then makes the C library
        // take up the new value.
        setenv("TZ", tz, 1);
        tzset();
    }
};

TEST_F(LocalTimeTest, RoundTripsLocalFields) {
    LocalDateTime in{2026, 3, 14, 15, 9, 26};
    LocalDateTime out = ToLocal(FromLocal(in));
    EXPECT_EQ(out.year, 2026);
    EXPECT_EQ(out.month, 3);
    EXPECT_EQ(out.day, 14);
    EXPECT_EQ(out.hour, 15);
    EXPECT_EQ(out.minute, 9);
    EXPECT_EQ(out.second, 26);
}

TEST_F(LocalTimeTest, OutOfRangeFieldsRollIntoNeighbouringDays) {
    struct Case {
        LocalDateTime in;
        int month, day, hour;
    };
    // Hour 25 on the 10th becomes 01:00 on the 11th. 2026 is not a leap year, so 29 February
    // becomes 1 March and day 0 of March becomes 28 February.
    const Case cases[] = {
        {{2026, 1, 10, 24, 0, 0}, 1, 11, 0},
        {{2026, 1, 10, 25, 0, 0}, 1, 11, 1},
        {{2026, 1, 10, -1, 0, 0}, 1, 9, 23},
        {{2026, 1, 32, 10, 0, 0}, 2, 1, 10},
        {{2026, 2, 29, 10, 0, 0}, 3, 1, 10},
        {{2026, 3, 0, 10, 0, 0}, 2, 28, 10},
    };
    for (const Case& c : cases) {
        LocalDateTime out = ToLocal(FromLocal(c.in));
        EXPECT_EQ(out.month, c.month) << c.in.day << " " << c.in.hour;
        EXPECT_EQ(out.day, c.day) << c.in.day << " " << c.in.hour;
        EXPECT_EQ(out.hour, c.hour) << c.in.day << " " << c.in.hour;
    }
}

TEST_F(LocalTimeTest, DaysCountCalendarDatesInTheLocalZone) {
    // 23:30 and 00:30 the next day are one calendar day apart although an hour apart.
    auto late = FromLocal({2026, 5, 1, 23, 30, 0});
    auto early = FromLocal({2026, 5, 2, 0, 30, 0});
    EXPECT_EQ(LocalDaysBetween(late, early), 1);
    EXPECT_EQ(LocalDaysBetween(early, late), -1);
    EXPECT_EQ(LocalDaysBetween(late, late + hours(24 * 30)), 30);

    // Nine hours east of UTC the same two instants fall on one local day.
    UseZone("XST-9");
    auto a = sys_days{2026y / May / 1} + hours(15) + minutes(30);  // 00:30 local on the 2nd
    auto b = sys_days{2026y / May / 2} + hours(14);                // 23:00 local on the 2nd
    EXPECT_EQ(LocalDaysBetween(a, b), 0);
    EXPECT_EQ(ToLocal(a).day, 2);
    // Local midnight on 2 May, nine hours ahead of UTC, is 15:00 UTC on 1 May.
    EXPECT_EQ(LocalMidnight(b), sys_days{2026y / May / 1} + hours(15));
}

}  // namespace
