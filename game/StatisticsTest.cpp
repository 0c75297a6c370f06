// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Statistics.h"

#include <gtest/gtest.h>

namespace quirindo {
namespace {

// Runs one Statistics object through five games and checks the counters and the exact German
// summary after the third and the fifth.
TEST(Statistics, CountsByLevelAndResult)
{
    Statistics stats;
    stats.RecordResult(true, false);
    stats.RecordResult(true, false);
    stats.RecordResult(false, true);
    EXPECT_EQ(stats.GamesPlayed, 3);
    EXPECT_EQ(stats.EasyWins, 2);
    EXPECT_EQ(stats.EasyLosses, 0);
    EXPECT_EQ(stats.HardWins, 0);
    EXPECT_EQ(stats.HardLosses, 1);
    EXPECT_EQ(stats.SummaryText(),
              " wurden 3 Spiele gemacht. Davon waren | 2 Level Leicht i.O. | 0 Level Leicht n.i.O. | "
              "0Level Schwer i.O. | 1 Level Schwer n.i.O. ");

    // These two games raise the counters still at 0, EasyLosses and HardWins, so the total becomes
    // 2 + 1 + 1 + 1 = 5.
    stats.RecordResult(false, false);
    stats.RecordResult(true, true);
    EXPECT_EQ(stats.SummaryText(),
              " wurden 5 Spiele gemacht. Davon waren | 2 Level Leicht i.O. | 1 Level Leicht n.i.O. | "
              "1Level Schwer i.O. | 1 Level Schwer n.i.O. ");
}

}  // namespace
}  // namespace quirindo
