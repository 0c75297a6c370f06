// SPDX-License-Identifier: GPL-3.0-or-later
// Stopwatch: the game's time in hundredths of a second, driven by the 10 ms
// timer Timer2 and shown in StaticText2. Every tick adds exactly one
// hundredth, however far apart the ticks really come.
#pragma once

#include "game/GameWindow.h"

#include <cstdint>
#include <string>

namespace quirindo {

class Stopwatch {
public:
    explicit Stopwatch(GameWindow& window) : window_(window) {}

    void Start();  // enables Timer2; a running stopwatch goes on unchanged
    void Stop();   // disables Timer2; counters and display keep their values
    void Reset();  // counters to 0 and "0,00 s"; leaves Timer2 as it is
    void Tick();   // one hundredth more, and the new reading shown

    // "<Seconds>,<Tenths><Hundredths> s", e.g. "0,07 s", "125,04 s".
    std::string Reading() const;

    std::int32_t Hundredths = 0;  // 0..9 between ticks
    std::int32_t Tenths = 0;      // 0..9 between ticks
    std::int32_t Seconds = 0;     // 0 upwards, no minutes

private:
    GameWindow& window_;
};

}  // namespace quirindo
