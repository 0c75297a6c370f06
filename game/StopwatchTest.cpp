// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Stopwatch.h"
#include "game/MemoryBoard.h"

#include <gtest/gtest.h>

namespace quirindo {
namespace {

TEST(Stopwatch, ShowsItsReadingAfterEachTick)
{
    const std::pair<int, std::string> readings[] = {{7, "0,07 s"},      {9, "0,09 s"},     {10, "0,10 s"},
                                                    {100, "1,00 s"},    {1230, "12,30 s"}, {6000, "60,00 s"},
                                                    {12504, "125,04 s"}};
    for (const auto& [ticks, reading] : readings) {
        MemoryBoard board;
        Stopwatch watch(board);
        for (int i = 0; i < ticks; ++i) {
            watch.Tick();
        }
        EXPECT_EQ(board.Text(StaticText(2)), reading) << ticks << " ticks";
        EXPECT_EQ(watch.Reading(), reading);
    }
}

TEST(Stopwatch, StartsStopsAndResetsThroughTimer2)
{
    MemoryBoard board;
    Stopwatch watch(board);
    watch.Start();
    EXPECT_TRUE(board.Enabled(Timer(2)));
    for (int i = 0; i < 123; ++i) watch.Tick();
    watch.Stop();
    EXPECT_FALSE(board.Enabled(Timer(2)));
    EXPECT_EQ(board.Text(StaticText(2)), "1,23 s");  // a stopped watch keeps its reading

    watch.Reset();
    EXPECT_EQ(board.Text(StaticText(2)), "0,00 s");
    EXPECT_EQ(watch.Seconds + watch.Tenths + watch.Hundredths, 0);
    EXPECT_FALSE(board.Enabled(Timer(2)));  // reset leaves the timer alone
    watch.Tick();
    EXPECT_EQ(board.Text(StaticText(2)), "0,01 s");
}

}  // namespace
}  // namespace quirindo
