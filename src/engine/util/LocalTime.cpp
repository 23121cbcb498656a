/*
 * Converts between clock moments and local calendar fields through the C library's localtime_r and
 * mktime, then derives midnights and day numbers from the local date alone.
 */
#include "engine/util/LocalTime.h"

#include <ctime>

namespace Tessark::Engine {
namespace {
using Clock = std::chrono::system_clock;

std::tm ToTm(Clock::time_point when) {
    // Floor rounds toward the past, so half a second before the epoch becomes -1, not 0, and stays
    // within its own second and day.
    std::time_t t = Clock::to_time_t(std::chrono::floor<std::chrono::seconds>(when));
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    using namespace std::chrono;
    return sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
}
}  // namespace

LocalDateTime ToLocal(Clock::time_point when) {
    std::tm tm = ToTm(when);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Clock::time_point FromLocal(const LocalDateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;  // let the zone's rules decide for that date
    return Clock::from_time_t(std::mktime(&tm));
}

Clock::time_point LocalMidnight(Clock::time_point when) {
    LocalDateTime l = ToLocal(when);
    return FromLocal({l.year, l.month, l.day, 0, 0, 0});
}

int64_t LocalDayNumber(Clock::time_point when) {
    LocalDateTime l = ToLocal(when);
    // Numbering dates instead of dividing elapsed hours by 24 keeps 23- and 25-hour clock-change
    // days whole: 23:59 to 00:01 the next day differs by 1.
    return DaysFromCivil(l.year, static_cast<unsigned>(l.month), static_cast<unsigned>(l.day));
}

int64_t LocalDaysBetween(Clock::time_point from, Clock::time_point to) {
    return LocalDayNumber(to) - LocalDayNumber(from);
}

}  // namespace Tessark::Engine
