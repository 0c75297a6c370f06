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

    // The summary log message of these counts (Texts::LogSummary).
    std::string SummaryText() const;
};

}  // namespace quirindo
