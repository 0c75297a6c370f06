// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LocalClock.h"

#include <chrono>
#include <ctime>

namespace quirindo {

namespace {

// Turns one reading of the system clock into local calendar fields, and derives the weekday and
// the day of the year from such fields. Both derivations go through the same conversion to a day
// count, so they depend on year, month and day alone and need these to name a real date.
std::chrono::sys_days DaysOf(const LocalDateTime& t)
{
    return std::chrono::year{t.year} / std::chrono::month{static_cast<unsigned>(t.month)} /
           std::chrono::day{static_cast<unsigned>(t.day)};
}

}  // namespace

int LocalDateTime::DayOfWeek() const { return static_cast<int>(std::chrono::weekday{DaysOf(*this)}.c_encoding()); }

int LocalDateTime::DayOfYear() const
{
    const std::chrono::sys_days first = std::chrono::year{year} / std::chrono::January / 1;
    // The first of January gives 0; 14 March 2008 gives 31 + 29 + 13 = 73.
    return static_cast<int>((DaysOf(*this) - first).count());
}

LocalDateTime ReadLocalClock()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    // to_time_t may round; the milliseconds are taken from the same reading.
    auto sinceSecond = duration_cast<milliseconds>(now - system_clock::from_time_t(seconds)).count();
    // A second that was rounded up makes the difference negative, e.g. -300; 0 then keeps the
    // field within 0..999.
    if (sinceSecond < 0 || sinceSecond > 999) {
        sinceSecond = 0;
    }
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.millisecond = static_cast<int>(sinceSecond);
    return t;
}

}  // namespace quirindo
