// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Stopwatch.h"

namespace quirindo {

void Stopwatch::Start() { window_.SetEnabled(Timer(2), true); }

void Stopwatch::Stop() { window_.SetEnabled(Timer(2), false); }

void Stopwatch::Reset()
{
    Hundredths = 0;
    Tenths = 0;
    Seconds = 0;
    window_.SetText(StaticText(2), "0,00 s");
}

void Stopwatch::Tick()
{
    if (++Hundredths == 10) {
        ++Tenths;
        Hundredths = 0;
    }
    if (Tenths == 10) {
        ++Seconds;
        Tenths = 0;
    }
    window_.SetText(StaticText(2), Reading());
}

std::string Stopwatch::Reading() const
{
    return std::to_string(Seconds) + "," + std::to_string(Tenths) + std::to_string(Hundredths) + " s";
}

}  // namespace quirindo
