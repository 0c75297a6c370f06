// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Game.h"
#include "tests/support/MemoryBoard.h"

#include <gtest/gtest.h>

namespace quirindo {
namespace {

// Checks the draw at two levels. DrawForSeed is run alone against worked rows that fix each
// intermediate value, so a wrong step shows at the first field that differs. Game::DrawSecret is
// then run with a clock the test supplies and an in-memory board, to check which clock bits become
// the seed and which displays are written.
struct WorkedDraw {
    std::uint32_t t;
    std::uint32_t low;
    std::uint32_t high;
    std::uint32_t r;
    std::int32_t secret;
    Digits digits;
    std::string caption;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WorkedDraw; a failed row is then reported by its seed.
void PrintTo(const WorkedDraw& draw, std::ostream* os) { *os << "t=" << draw.t; }

class DrawForSeedTest : public testing::TestWithParam<WorkedDraw> {};

TEST_P(DrawForSeedTest, GivesTheWorkedDraw)
{
    const WorkedDraw& expected = GetParam();
    const SecretDraw draw = DrawForSeed(expected.t);
    EXPECT_EQ(draw.low, expected.low);
    EXPECT_EQ(draw.high, expected.high);
    EXPECT_EQ(draw.r, expected.r);
    EXPECT_EQ(draw.secret, expected.secret);
    EXPECT_EQ(draw.SecretText, std::to_string(expected.secret));
    EXPECT_EQ(draw.digits, expected.digits);
    EXPECT_EQ(draw.caption, expected.caption);
}

// The row for 1000000002 has the top bit of high set: clearing it gives 1565353459 and the secret
// 3459, where the uncleared value 3712837107 would give 7107. The last three rows check the
// padding of three-, two- and one-digit secrets.
INSTANTIATE_TEST_SUITE_P(
    WorkedDraws, DrawForSeedTest,
    testing::Values(WorkedDraw{0, 0x00000001, 0x0000015A, 346, 346, {0, 3, 4, 6}, "0346"},
                    WorkedDraw{1000000000, 0x8497D201, 0x3531FDDB, 892468699, 8699, {8, 6, 9, 9}, "8699"},
                    WorkedDraw{1000000002, 0x874C6E6B, 0xDD4D65F3, 1565353459, 3459, {3, 4, 5, 9}, "3459"},
                    WorkedDraw{1234567890, 0xC0BE917B, 0x8190DB1F, 26270495, 495, {0, 4, 9, 5}, "0495"},
                    WorkedDraw{1700000119, 0xE8C93FA4, 0xA0004AC5, 536890053, 53, {0, 0, 5, 3}, "0053"},
                    WorkedDraw{1700001113, 0x296CE96E, 0xFD338B53, 2100530003, 3, {0, 0, 0, 3}, "0003"}));

struct NoLog : GameLog {
    void WriteLog() override {}
};

std::chrono::nanoseconds StoppedClock() { return std::chrono::nanoseconds{0}; }

TEST(DrawSecret, SeedsFromTheLowBitsOfTheClockAndWritesTheDisplays)
{
    MemoryBoard board;
    NoLog log;
    // 2^32 + 1234567890: only the low 32 bits seed the generator.
    Game game(
        board, log, [] { return std::int64_t{0x100000000} + 1234567890; }, StoppedClock);
    game.DrawSecret();

    EXPECT_EQ(game.CurrentSecret().SecretText, "495");
    EXPECT_EQ(game.CurrentSecret().AllDigits(), (Digits{0, 4, 9, 5}));
    EXPECT_EQ(board.Text(StaticText(1)), "0495");
    EXPECT_EQ(board.Text(Label(2)), "0");
    EXPECT_EQ(board.Text(Label(3)), "4");
    EXPECT_EQ(board.Text(Label(4)), "9");
    EXPECT_EQ(board.Text(Label(5)), "5");
    // Only those texts change: nothing is shown or hidden, no mark or field touched.
    MemoryBoard expected;
    expected.SetText(StaticText(1), "0495");
    // The label texts are copied from the board because they were checked above; the loop below is
    // then left to find changes anywhere else.
    for (int n = 2; n <= 5; ++n) expected.SetText(Label(n), board.Text(Label(n)));
    for (ControlId id : board.AllControls()) {
        EXPECT_TRUE(board.State(id) == expected.State(id)) << Name(id);
    }
}

TEST(DrawSecret, DependsOnTheClockSecondAlone)
{
    MemoryBoard board;
    NoLog log;
    std::int64_t now = 1700001113;
    Game game(
        board, log, [&] { return now; }, StoppedClock);
    game.DrawSecret();
    // A second draw at the same second must repeat the first; a generator that carried its state
    // over would move on from 3.
    game.DrawSecret();
    EXPECT_EQ(game.CurrentSecret().SecretText, "3");
    EXPECT_EQ(board.Text(StaticText(1)), "0003");

    now = 0;
    game.DrawSecret();
    EXPECT_EQ(game.CurrentSecret().SecretText, "346");
}

}  // namespace
}  // namespace quirindo
