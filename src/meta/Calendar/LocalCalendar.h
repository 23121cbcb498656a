#pragma once
// Calendar days as the player's phone counts them: the meta game's daily rewards turn at
// local midnight. Moments come from the engine's wall clock (a fake one in tests) and go
// through the engine's local-time arithmetic, so daylight-saving days of 23 or 25 hours
// still end at midnight. Also the "hh:mm:ss" countdown text.
#include <chrono>
#include <string>

namespace Tessark::Handlers {

class LocalCalendar {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The engine's wall clock.
    static TimePoint Now();
    // 00:00:00 local time of the calendar day after the one holding `when`.
    static TimePoint StartOfNextDay(TimePoint when);
    // Whole calendar days from the local date of `from` to that of `to`; negative when
    // `to` lies on an earlier day.
    static int DayDiff(TimePoint from, TimePoint to);
    // Two-digit hours, minutes and seconds of a non-negative span ("07:05:09"); a
    // negative span shows as "00:00:00", hours past 99 keep all their digits.
    static std::string FormatCountdown(std::chrono::seconds left);
    // The time left from `when` to the next local midnight, whole seconds rounded down.
    static std::chrono::seconds UntilNextMidnight(TimePoint when);
};

}  // namespace Tessark::Handlers
