// SPDX-License-Identifier: GPL-3.0-or-later
// Stopwatch: the game's time in hundredths of a second, shown in
// StaticText2. The reading is the time that has passed on a monotonic clock
// while the stopwatch ran; the timer Timer2 only decides when the display
// is brought up to date, so a late or dropped tick never loses time.
#pragma once

#include "game/GameWindow.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quirindo {

// Reads a monotonic clock: the time since a fixed moment, never set back and
// never jumping with the calendar time.
using MonotonicClock = std::function<std::chrono::nanoseconds()>;

class Stopwatch {
public:
    Stopwatch(GameWindow& window, MonotonicClock clock) : window_(window), clock_(std::move(clock)) {}

    // Enables Timer2; the reading runs on from where it stands. A running
    // stopwatch goes on unchanged.
    void Start();
    // Disables Timer2 after one last reading; the counters and the display
    // then keep their values.
    void Stop();
    // Counters to 0 and "0,00 s"; leaves Timer2 as it is (a running
    // stopwatch goes on from 0).
    void Reset();
    // Brings the reading up to the clock and shows it when it has changed.
    void Tick();

    // "<Seconds>,<Tenths><Hundredths> s", e.g. "0,07 s", "125,04 s".
    std::string Reading() const;

    // The reading: whole hundredths of a second that have passed.
    std::int32_t Hundredths = 0;  // 0..9
    std::int32_t Tenths = 0;      // 0..9
    std::int32_t Seconds = 0;     // 0 upwards, no minutes

private:
    std::chrono::nanoseconds Elapsed() const;
    void Show(std::chrono::nanoseconds elapsed);

    GameWindow& window_;
    MonotonicClock clock_;
    std::chrono::nanoseconds ranBefore_{0};                 // run time up to the last stop
    std::optional<std::chrono::nanoseconds> runningSince_;  // the clock at the start; none while stopped
};

}  // namespace quirindo
