/*
 * Works out local-day boundaries and countdown text on top of the engine's clock and local-time
 * conversion.
 */
#include "meta/Calendar/LocalCalendar.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/util/LocalTime.h"

namespace Tessark::Handlers {

LocalCalendar::TimePoint LocalCalendar::Now() { return Engine::Time::WallNow(); }

LocalCalendar::TimePoint LocalCalendar::StartOfNextDay(TimePoint when) {
    Engine::LocalDateTime l = Engine::ToLocal(when);
    // The day may run past the month's end: 31 January asks for day 32, which FromLocal has to
    // carry over to 1 February.
    return Engine::FromLocal({l.year, l.month, l.day + 1, 0, 0, 0});
}

int LocalCalendar::DayDiff(TimePoint from, TimePoint to) {
    return static_cast<int>(Engine::LocalDaysBetween(from, to));
}

std::string LocalCalendar::FormatCountdown(std::chrono::seconds left) {
    // 25509 seconds give 7 hours, 5 minutes and 9 seconds: "07:05:09".
    long long s = left.count() < 0 ? 0 : left.count();
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return text;
}

std::chrono::seconds LocalCalendar::UntilNextMidnight(TimePoint when) {
    return std::chrono::floor<std::chrono::seconds>(StartOfNextDay(when) - when);
}

}  // namespace Tessark::Handlers
