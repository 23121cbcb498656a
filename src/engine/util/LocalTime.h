#pragma once
// Calendar arithmetic in the device's local time zone: breaking a moment into its local
// date and hour, building a moment from local fields (out-of-range fields roll over, so
// hour 24 is the next day's midnight and hour -1 the previous day's 23:00), and counting
// whole calendar days between two moments. Daily rewards, reminders and first-open dates
// count days this way.
#include <chrono>
#include <cstdint>

namespace Tessark::Engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalDateTime ToLocal(std::chrono::system_clock::time_point when);
// The moment of the given local fields; fields outside their range roll into the next unit.
std::chrono::system_clock::time_point FromLocal(const LocalDateTime& local);
// Midnight at the start of the local calendar day of `when`.
std::chrono::system_clock::time_point LocalMidnight(std::chrono::system_clock::time_point when);
// Local calendar date of `when` as a day count since 1970-01-01 (not the UTC day).
int64_t LocalDayNumber(std::chrono::system_clock::time_point when);
// Whole calendar days from the local date of `from` to that of `to` (negative when earlier).
int64_t LocalDaysBetween(std::chrono::system_clock::time_point from, std::chrono::system_clock::time_point to);

}  // namespace Tessark::Engine
