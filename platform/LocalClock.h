// SPDX-License-Identifier: GPL-3.0-or-later
// LocalClock: one reading of the local wall clock, as calendar fields.
#pragma once

namespace quirindo {

// A local date and time as the clock gave it; no time zone, no daylight flag.
struct LocalDateTime {
    int year = 2000;      // four digits, e.g. 2008
    int month = 1;        // 1..12
    int day = 1;          // 1..31
    int hour = 0;         // 0..23
    int minute = 0;       // 0..59
    int second = 0;       // 0..60 (60 only in a leap second)
    int millisecond = 0;  // 0..999

    // 0 = Sunday .. 6 = Saturday, from the proleptic Gregorian calendar.
    int DayOfWeek() const;
    // 0 = the first of January .. 365.
    int DayOfYear() const;
};

// Reads the system clock once and turns it into the local time of the
// user's time zone.
LocalDateTime ReadLocalClock();

}  // namespace quirindo
