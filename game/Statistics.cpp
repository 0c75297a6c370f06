// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Statistics.h"

#include "platform/Texts.h"

namespace quirindo {

// Each finished game raises GamesPlayed and exactly one of the four level-and-result counters,
// which keeps the total equal to their sum.
void Statistics::RecordResult(bool won, bool hard)
{
    ++GamesPlayed;
    if (won) {
        ++(hard ? HardWins : EasyWins);
    } else {
        ++(hard ? HardLosses : EasyLosses);
    }
}

std::string Statistics::SummaryText() const
{
    return Texts::LogSummary(GamesPlayed, EasyWins, EasyLosses, HardWins, HardLosses);
}

}  // namespace quirindo
