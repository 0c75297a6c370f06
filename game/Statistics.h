// SPDX-License-Identifier: GPL-3.0-or-later
// Statistics: the games finished since the program started, by level and
// result. Never shown; logged once as a summary when the program closes.
#pragma once

#include <cstdint>
#include <string>

namespace quirindo {

struct Statistics {
    std::int32_t GamesPlayed = 0;  // always the sum of the four below
    std::int32_t EasyWins = 0;
    std::int32_t EasyLosses = 0;
    std::int32_t HardWins = 0;
    std::int32_t HardLosses = 0;

    // Counts one finished game; `hard` is the level when the game ended.
    void RecordResult(bool won, bool hard);

    // The summary log message, e.g. " wurden 3 Spiele gemacht. Davon waren |
    // 2 Level Leicht i.O. | 0 Level Leicht n.i.O. | 0Level Schwer i.O. | 1
    // Level Schwer n.i.O. " (one line; it starts and ends with a blank, and
    // the hard wins run into "Level").
    std::string SummaryText() const;
};

}  // namespace quirindo
