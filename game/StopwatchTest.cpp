// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Stopwatch.h"
#include "tests/support/MemoryBoard.h"

#include <gtest/gtest.h>

namespace quirindo {
namespace {

using namespace std::chrono_literals;

TEST(StopwatchReading, IsTheTimeThatHasPassedInWholeHundredths)
{
    const std::pair<std::chrono::nanoseconds, std::string> readings[] = {
        {9999us, "0,00 s"},     {10ms, "0,01 s"},
        {70ms, "0,07 s"},       {99999us, "0,09 s"},
        {100ms, "0,10 s"},      {1s, "1,00 s"},
        {12300ms, "12,30 s"},   {60s, "60,00 s"},
        {125040ms, "125,04 s"}, {100000s + 5ms, "100000,00 s"}};
    for (const auto& [elapsed, reading] : readings) {
        MemoryBoard board;
        std::chrono::nanoseconds now = 42s;
        Stopwatch watch(board, [&] { return now; });
        watch.Start();
        now += elapsed;
        watch.Tick();
        EXPECT_EQ(board.Text(StaticText(2)), reading) << elapsed.count() << " ns";
        EXPECT_EQ(watch.Reading(), reading);
    }
}

// A stopwatch on the in-memory board with a clock the test moves; the clock
// stands at an arbitrary moment, not at 0, when the test begins.
struct RunningStopwatch : testing::Test {
    void Wait(std::chrono::nanoseconds time) { now += time; }
    std::string Display() const { return board.Text(StaticText(2)); }

    MemoryBoard board;
    std::chrono::nanoseconds now = 4711s + 333ms;
    Stopwatch watch{board, [this] { return now; }};
};

TEST_F(RunningStopwatch, ALateTickShowsAllTheTimeThatHasPassed)
{
    watch.Start();
    Wait(10ms);
    watch.Tick();
    EXPECT_EQ(Display(), "0,01 s");
    Wait(3s);  // the window's thread was busy: one tick, 3 s late
    watch.Tick();
    EXPECT_EQ(Display(), "3,01 s");
    EXPECT_EQ(watch.Seconds, 3);
    EXPECT_EQ(watch.Tenths, 0);
    EXPECT_EQ(watch.Hundredths, 1);

    // Ticks that find the reading unchanged leave the display alone.
    board.operations.clear();
    Wait(4ms);
    watch.Tick();
    watch.Tick();
    EXPECT_TRUE(board.operations.empty());
}

TEST_F(RunningStopwatch, StartsStopsAndResetsThroughTimer2)
{
    watch.Start();
    EXPECT_TRUE(board.Enabled(Timer(2)));
    Wait(1s);
    watch.Tick();
    Wait(234ms);
    watch.Start();  // a running stopwatch goes on unchanged
    Wait(5ms);
    watch.Stop();  // the last reading is taken at the stop, between two ticks
    EXPECT_FALSE(board.Enabled(Timer(2)));
    EXPECT_EQ(Display(), "1,23 s");

    Wait(10s);  // a stopped stopwatch keeps its reading
    watch.Tick();
    EXPECT_EQ(Display(), "1,23 s");
    watch.Start();  // and runs on from it
    Wait(1s);
    watch.Tick();
    EXPECT_EQ(Display(), "2,23 s");
    watch.Stop();

    watch.Reset();
    EXPECT_EQ(Display(), "0,00 s");
    EXPECT_EQ(watch.Seconds + watch.Tenths + watch.Hundredths, 0);
    EXPECT_FALSE(board.Enabled(Timer(2)));  // reset leaves the timer alone
    watch.Start();
    Wait(10ms);
    watch.Tick();
    EXPECT_EQ(Display(), "0,01 s");
}

}  // namespace
}  // namespace quirindo
