// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Statistics.h"

namespace quirindo {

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
    return " wurden " + std::to_string(GamesPlayed) + " Spiele gemacht. Davon waren | " + std::to_string(EasyWins) +
           " Level Leicht i.O. | " + std::to_string(EasyLosses) + " Level Leicht n.i.O. | " + std::to_string(HardWins) +
           "Level Schwer i.O. | " + std::to_string(HardLosses) + " Level Schwer n.i.O. ";
}

}  // namespace quirindo
