#include "meta/Calendar/LocalCalendar.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"

namespace Tessark::Handlers {

namespace {

std::tm LocalTm(LocalCalendar::TimePoint when) {
    std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::floor<std::chrono::seconds>(when));
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Days since 1970-01-01 of a proleptic Gregorian date (civil-from-days inverse).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int64_t LocalDayNumber(LocalCalendar::TimePoint when) {
    std::tm tm = LocalTm(when);
    return DaysFromCivil(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday));
}

}  // namespace

LocalCalendar::TimePoint LocalCalendar::Now() { return Engine::Time::WallNow(); }

LocalCalendar::TimePoint LocalCalendar::StartOfNextDay(TimePoint when) {
    std::tm tm = LocalTm(when);
    tm.tm_mday += 1;
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    return std::chrono::system_clock::from_time_t(t);
}

int LocalCalendar::DayDiff(TimePoint from, TimePoint to) {
    return static_cast<int>(LocalDayNumber(to) - LocalDayNumber(from));
}

std::string LocalCalendar::FormatCountdown(std::chrono::seconds left) {
    long long s = left.count() < 0 ? 0 : left.count();
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return text;
}

std::chrono::seconds LocalCalendar::UntilNextMidnight(TimePoint when) {
    return std::chrono::floor<std::chrono::seconds>(StartOfNextDay(when) - when);
}

}  // namespace Tessark::Handlers
