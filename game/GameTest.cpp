// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games on the in-memory board: the tests press the buttons by calling
// their handlers, tick the stopwatch and end overlays by calling the timer
// handlers, and read the board afterwards.
#include "game/Game.h"
#include "platform/Exception.h"
#include "tests/support/MemoryBoard.h"

#include <gtest/gtest.h>

namespace quirindo {
namespace {

// Records every line; throws the log's create error while `failing`.
struct RecordingLog : GameLog {
    void WriteLog() override
    {
        // Throws before LogText or lines change, so a failed write leaves no trace in the record.
        if (failing) {
            throw EFCreateError("Datei /tmp/Marlwick/Kolvane.log kann nicht erstellt werden");
        }
        // The fixed date lets tests compare whole lines. It ends in one space, so a message that
        // itself begins with a space shows two after the time.
        LogText = "Am 14.03.2008 um 09:07:05 " + LogText;
        lines.push_back(LogText);
    }
    bool failing = false;
    std::vector<std::string> lines;
};

// What the board shows on each control, for comparisons of whole boards.
using BoardSnapshot = std::map<ControlId, std::tuple<bool, bool, std::string, int>>;

// Copies the state out of the board, so a snapshot keeps its values while the game goes on
// changing the controls.
BoardSnapshot SnapshotOf(const MemoryBoard& board)
{
    BoardSnapshot all;
    for (ControlId id : board.AllControls()) {
        const ControlState& s = board.State(id);
        all[id] = {s.visible, s.enabled, s.text, s.picture.number};
    }
    return all;
}

// This second and the next one fit in 32 bits, so the cast in DrawSecret keeps them whole.
constexpr std::int64_t SecondFor3459 = 1000000002;  // draws 3459
constexpr std::int64_t SecondFor0495 = 1234567890;  // draws 0495

class GameFlow : public testing::Test {
protected:
    // Only types the digits, one character per field, and leaves the check to the caller. The text
    // needs four characters; they may be non-digits, but an empty field cannot be expressed this
    // way.
    void Guess(int k, const std::string& digits)
    {
        for (int position = 0; position < 4; ++position) {
            board.Type(Row(k).fields[position], digits.substr(position, 1));
        }
    }
    void Check(int k) { game.CheckRow(k); }
    // Each tick is 10 ms, so Ticks(50) moves the display by half a second.
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_TRUE(board.Enabled(Timer(2))) << "a tick while the stopwatch is stopped";
            // The clock moves before the handler runs, because the handler brings the display up
            // to the clock's reading at that moment.
            elapsed += std::chrono::milliseconds(10);
            game.Timer2Timer();
        }
    }
    void ToHardLevel() { game.Button9Click(); }

    BoardSnapshot Snapshot() const { return SnapshotOf(board); }

    // Passes only if `picture` is the one visible control on the whole board. Timers are left out
    // of that test, and OverlayTimer must be running, since its handler is what brings the board
    // back.
    void ExpectOverlay(ControlId picture)
    {
        for (int n = 25; n <= 27; ++n) {
            EXPECT_EQ(board.Visible(Image(n)), Image(n) == picture) << "Image" << n;
        }
        for (ControlId id : board.AllControls()) {
            if (id.kind != ControlKind::Timer && id != picture) {
                EXPECT_FALSE(board.Visible(id)) << Name(id) << " lies over the overlay";
            }
        }
        EXPECT_TRUE(board.Enabled(Timer(1)));
    }

    MemoryBoard board;
    RecordingLog log;
    std::int64_t now = SecondFor3459;
    std::chrono::nanoseconds elapsed{0};  // the monotonic clock, moved by Ticks()
    // Declared last because it is built on the members above: it keeps references to the board and
    // the log, and its two clocks read `now` and `elapsed` through this. A test therefore changes
    // the time by assigning to them.
    Game game{board, log, [this] { return now; }, [this] { return elapsed; }};
};

using Marks = std::array<TMarkKind, 4>;
constexpr TMarkKind X = mkExact, E = mkElsewhere, A = mkAbsent, U = mkUnchecked;

// ------------------------------------------------------------ whole games

struct WholeGame {
    const char* name;
    bool hard;
    std::vector<std::string> guesses;  // row 1 upwards; the secret is 3459
    ControlId overlay;                 // Image25 won, Image26 lost
    Statistics stats;
    Marks lastRowMarks;
};

void PrintTo(const WholeGame& game, std::ostream* os) { *os << game.name; }

class WholeGames : public GameFlow, public testing::WithParamInterface<WholeGame> {};

// Plays the guesses from row 1 upwards and checks the board after each one. The last guess has to
// end the game, either by matching the secret or by filling the level's last row; otherwise no
// overlay appears and the checks after the loop fail.
TEST_P(WholeGames, EndWithTheResultOverlayAndThenTheBoardOver)
{
    const WholeGame& g = GetParam();
    game.FormActivate();
    // Comes before the first check, which fixes the level by disabling its button.
    if (g.hard)
        ToHardLevel();
    const int rows = static_cast<int>(g.guesses.size());
    for (int k = 1; k <= rows; ++k) {
        Guess(k, g.guesses[k - 1]);
        Check(k);
        if (k < rows) {
            // Playing: only the next row's check button, the stopwatch running.
            for (int b = 1; b <= 5; ++b) EXPECT_EQ(board.Enabled(Button(b)), b == k + 1) << "Button" << b;
            EXPECT_FALSE(board.Enabled(Button(7)));
            EXPECT_FALSE(board.Enabled(Button(9)));
            EXPECT_FALSE(board.Visible(StaticText(1)));
            // Runs after every row but the last, so a game of five rows collects 12 ticks.
            Ticks(3);
        }
    }

    // The result covers the whole board, the game is counted, the watch stopped.
    ExpectOverlay(g.overlay);
    // Two paths lead here: a win stops the watch in ShowOverlay, while a loss stops it at the end
    // of CheckRow, after the overlay is up.
    EXPECT_FALSE(board.Enabled(Timer(2)));
    const Statistics& s = game.Stats();
    EXPECT_EQ(
        std::tie(s.GamesPlayed, s.EasyWins, s.EasyLosses, s.HardWins, s.HardLosses),
        std::tie(g.stats.GamesPlayed, g.stats.EasyWins, g.stats.EasyLosses, g.stats.HardWins, g.stats.HardLosses));

    // Stands in for the overlay timer's event, so the test needs no real waiting.
    game.Timer1Timer();

    // Over: the secret on view, only restart, end and help usable.
    EXPECT_FALSE(board.Enabled(Timer(1)));
    for (int n = 25; n <= 27; ++n) EXPECT_FALSE(board.Visible(Image(n)));
    EXPECT_TRUE(board.Visible(StaticText(1)));
    EXPECT_EQ(board.Text(StaticText(1)), "3459");
    // Three ticks per row before the last, in hundredths of a second: five rows give 12 and "0,12
    // s", one row gives "0,00 s". The leading 0 is fixed, so this holds only below one second.
    EXPECT_EQ(board.Text(StaticText(2)),
              "0," + std::to_string(3 * (rows - 1) / 10) + std::to_string(3 * (rows - 1) % 10) + " s");
    for (int b = 1; b <= 5; ++b) EXPECT_FALSE(board.Enabled(Button(b))) << "Button" << b;
    EXPECT_TRUE(board.Enabled(Button(6)));
    EXPECT_TRUE(board.Enabled(Button(7)));
    EXPECT_TRUE(board.Enabled(Button(8)));
    // The level stays fixed after the game is over; the restart handler is what enables this
    // button again.
    EXPECT_FALSE(board.Enabled(Button(9)));
    EXPECT_EQ(board.RowMarks(rows), g.lastRowMarks);
    for (int n = 1; n <= 20; ++n) {
        // Checking row k locks the fields of rows 1 to k. After three rows ComboBox1 to ComboBox12
        // are locked and the rest stay enabled, even on the hard level, where they are hidden.
        EXPECT_EQ(board.Enabled(ComboBox(n)), n > 4 * rows) << "ComboBox" << n;
    }
    // Rows 4 and 5 come back only on the easy level; the cover only on the hard one.
    for (int k = 1; k <= 5; ++k) {
        // The hard level ends at row 3, so its upper two rows must stay hidden when the overlay
        // goes.
        const bool shown = k <= 3 || !g.hard;
        EXPECT_EQ(board.Visible(Row(k).checkButton), shown);
        EXPECT_EQ(board.Visible(Row(k).fields[0]), shown);
        EXPECT_EQ(board.Visible(Row(k).marks[3]), shown);
        EXPECT_EQ(board.Visible(Row(k).markPanel), shown);
    }
    EXPECT_EQ(board.Visible(Image(28)), g.hard);
    EXPECT_TRUE(board.Visible(StaticText(2)));
    EXPECT_TRUE(board.Visible(Label(6)));
}

Statistics Counted(int easyWins, int easyLosses, int hardWins, int hardLosses)
{
    // The number of games is the sum of the four results, so an expectation cannot contradict
    // itself. The values are assigned by place and must follow the member order of Statistics.
    return {easyWins + easyLosses + hardWins + hardLosses, easyWins, easyLosses, hardWins, hardLosses};
}

// The easy wins at rows 1, 3 and 4 finish through the overlay alone, while row 5 takes the last
// row's finish. The hard win at row 3 meets both conditions in CheckRow: it is below EasyLastRow,
// so the win itself shows the secret, and it is the level's last row. Against 3459, the guess 3495
// has its first two digits exact and the other two swapped, hence X, X, E, E.
INSTANTIATE_TEST_SUITE_P(
    Games, WholeGames,
    testing::Values(
        WholeGame{"WonAtRow1Easy", false, {"3459"}, Image(25), Counted(1, 0, 0, 0), {X, X, X, X}},
        WholeGame{"WonAtRow3Easy", false, {"1111", "9543", "3459"}, Image(25), Counted(1, 0, 0, 0), {X, X, X, X}},
        WholeGame{
            "WonAtRow4Easy", false, {"0000", "1111", "9543", "3459"}, Image(25), Counted(1, 0, 0, 0), {X, X, X, X}},
        WholeGame{"WonAtRow5Easy",
                  false,
                  {"0000", "1111", "9543", "3333", "3459"},
                  Image(25),
                  Counted(1, 0, 0, 0),
                  {X, X, X, X}},
        WholeGame{"LostAfterFiveRowsEasy",
                  false,
                  {"0000", "1111", "9543", "3333", "3495"},
                  Image(26),
                  Counted(0, 1, 0, 0),
                  {X, X, E, E}},
        WholeGame{"WonAtRow3Hard", true, {"0000", "1111", "3459"}, Image(25), Counted(0, 0, 1, 0), {X, X, X, X}},
        WholeGame{"LostAtRow3Hard", true, {"0000", "1111", "9543"}, Image(26), Counted(0, 0, 0, 1), {E, E, E, E}}),
    [](const testing::TestParamInfo<WholeGame>& info) { return std::string(info.param.name); });

TEST_F(GameFlow, WinAtRow1KeepsTheUpperRowsOpenAndTheWonRowShowsFourExactMarks)
{
    game.FormActivate();
    Guess(1, "3459");
    Check(1);
    game.Timer1Timer();
    EXPECT_TRUE(game.Won());
    EXPECT_EQ(board.RowMarks(1), (Marks{X, X, X, X}));
    EXPECT_EQ(board.RowMarks(2), (Marks{U, U, U, U}));
    // A win locks no fields beyond the checked row; what prevents another check is that no check
    // button is enabled.
    for (int n = 5; n <= 20; ++n) EXPECT_TRUE(board.Enabled(ComboBox(n)));
}

TEST_F(GameFlow, TheOverlayHidesTheBoardInItsOrder)
{
    // Called on a fresh game with neither a win nor help, so it takes the loss branch. The hiding
    // that follows is common to all branches.
    game.ShowOverlay();
    std::vector<std::string> hidden;
    for (const std::string& op : board.operations) {
        // Cuts the 11 characters of "SetVisible " from the front and the 2 of " 0" from the end:
        // "SetVisible Panel3 0" has 19 characters and leaves the 6 of "Panel3".
        if (op.starts_with("SetVisible") && op.ends_with(" 0"))
            hidden.push_back(op.substr(11, op.size() - 13));
    }
    std::vector<std::string> expected;
    for (int n = 1; n <= 20; ++n) expected.push_back("ComboBox" + std::to_string(n));
    for (int n = 1; n <= 20; ++n) expected.push_back("Image" + std::to_string(n));
    // One run of numbers covers two groups: the check buttons are 1 to 5, and CommandButtons
    // continues with 6 to 9.
    for (int n = 1; n <= 9; ++n) expected.push_back("Button" + std::to_string(n));
    for (int n = 1; n <= 10; ++n) expected.push_back("Panel" + std::to_string(n));
    for (const char* last : {"StaticText1", "StaticText2", "Label6", "Image28"}) expected.push_back(last);
    EXPECT_EQ(hidden, expected);
}

TEST_F(GameFlow, DoubleDigitsAreMarkedPositionByPosition)
{
    // Has to be set before FormActivate, which reads the clock when it draws the secret.
    now = SecondFor0495;  // 0495
    game.FormActivate();
    Guess(1, "5500");
    Check(1);
    // Both fives match the secret's only 5 at position 4, and both zeros match its only 0 at
    // position 1; each position is judged without using up the digit.
    EXPECT_EQ(board.RowMarks(1), (Marks{E, E, E, E}));
    Guess(2, "0990");
    Check(2);
    // The 0 at position 1 and the 9 at position 3 are exact; the other 9 and 0 repeat those digits
    // and count as elsewhere.
    EXPECT_EQ(board.RowMarks(2), (Marks{X, E, X, E}));
}

// ------------------------------------------------------------ bad fields

TEST_F(GameFlow, ACheckThatFailsOnABadFieldKeepsWhatItHadDone)
{
    game.FormActivate();
    // The 4 already differs from the secret's 3, so the win test ends at position 1 and never
    // reads the x. ElsewhereMarks is the stage that fails on it.
    Guess(1, "4x59");
    // The second attempt must end like the first: each check builds a new evaluation, resets the
    // row's marks and reads the fields again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            Check(1);
            FAIL() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_STREQ(error.what(), "'x' ist kein gültiger Integerwert");
        }
        for (int n = 1; n <= 4; ++n) EXPECT_FALSE(board.Enabled(ComboBox(n)));
        for (int n = 5; n <= 20; ++n) EXPECT_TRUE(board.Enabled(ComboBox(n)));
        // The stopwatch starts and the two buttons are disabled before any field is read, so the
        // failure does not undo them.
        EXPECT_TRUE(board.Enabled(Timer(2)));
        EXPECT_FALSE(board.Enabled(Button(7)));
        EXPECT_FALSE(board.Enabled(Button(9)));
        // 4 is the secret's second digit: position 1 got its bulb before position 2 failed.
        EXPECT_EQ(board.RowMarks(1), (Marks{E, A, A, A}));
        // The check buttons change only in the finishing step or on a win, and the exception
        // leaves CheckRow before either.
        EXPECT_TRUE(board.Enabled(Button(1)));
        EXPECT_FALSE(board.Enabled(Button(2)));
        EXPECT_FALSE(board.Visible(Image(25)));
        EXPECT_FALSE(board.Visible(Image(26)));
        EXPECT_FALSE(board.Enabled(Timer(1)));
    }
    // Games are counted in ShowOverlay, which this check never reaches.
    EXPECT_EQ(game.Stats().GamesPlayed, 0);
    EXPECT_FALSE(game.Won());
}

TEST_F(GameFlow, AnEmptyFieldInAWinningPrefixFailsInTheWinTest)
{
    game.FormActivate();
    board.Type(ComboBox(1), "3");
    board.Type(ComboBox(2), "4");
    board.Type(ComboBox(3), "5");
    // The three digits before it match the secret 3459, so the win test has to go on to position 4
    // and convert the empty text. No stage after Reset has drawn a mark by then.
    board.Type(ComboBox(4), "");
    EXPECT_THROW(Check(1), EConvertError);
    EXPECT_EQ(board.RowMarks(1), (Marks{A, A, A, A}));
    // The secret is shown only after WinTest has returned true, and here it throws.
    EXPECT_FALSE(board.Visible(StaticText(1)));
}

// ------------------------------------------------------------ help and level

TEST_F(GameFlow, HelpDuringAGameLetsTheWatchRunAndReturnsTheBoardUnchanged)
{
    game.FormActivate();
    Guess(1, "1234");
    Check(1);
    Ticks(50);
    // Taken after 50 ticks, when the display stands at half a second.
    const auto before = Snapshot();

    game.Button8Click();
    EXPECT_EQ(log.lines.back(), "Am 14.03.2008 um 09:07:05  wurde die Hilfe aufgerufen !");
    EXPECT_TRUE(game.HelpShown());
    ExpectOverlay(Image(27));
    Ticks(30);  // the stopwatch goes on behind the legend
    EXPECT_EQ(game.Stats().GamesPlayed, 0);

    game.Timer1Timer();
    EXPECT_FALSE(game.HelpShown());
    auto after = Snapshot();
    EXPECT_EQ(std::get<2>(after[StaticText(2)]), "0,80 s");
    // The 30 ticks behind the legend add 0.30 s to the 0.50 s before it. This reading is the one
    // expected difference, so it is set back before the boards are compared.
    after[StaticText(2)] = before.at(StaticText(2));
    EXPECT_EQ(after, before);
    // While helpShown_ is set, the overlay's end does not show the secret, which would give it
    // away in the middle of a game.
    EXPECT_FALSE(board.Visible(StaticText(1)));
}

TEST_F(GameFlow, HelpAfterAGameBringsTheBoardBackWithTheSecretHidden)
{
    game.FormActivate();
    Guess(1, "3459");
    Check(1);
    game.Timer1Timer();
    ASSERT_TRUE(board.Visible(StaticText(1)));

    // The game is still marked as won here, but ShowOverlay tests helpShown_ first and so shows
    // the legend instead of the win picture.
    game.Button8Click();
    ExpectOverlay(Image(27));
    game.Timer1Timer();
    // ShowOverlay hid the secret, and the end of a legend does not bring it back, even when the
    // game is over.
    EXPECT_FALSE(board.Visible(StaticText(1)));
    EXPECT_TRUE(board.Visible(Button(7)));
    EXPECT_EQ(game.Stats().GamesPlayed, 1);  // the legend counts no game
}

TEST_F(GameFlow, TwoLevelSwitchesReturnToTheEasyLevel)
{
    // FormActivate is left out on purpose of the comparison below: it would write the secret into
    // the labels, and the board would no longer equal a new one.
    game.Button9Click();
    EXPECT_TRUE(game.HardMode());
    EXPECT_EQ(board.Text(Button(9)), "Leicht");
    EXPECT_TRUE(board.Visible(Image(28)));
    // Row 4 starts at number 4 * 3 + 1 = 13, so 13 to 20 are the fields and marks of rows 4 and 5;
    // their panels are 7 to 10.
    for (int n = 13; n <= 20; ++n) {
        EXPECT_FALSE(board.Visible(ComboBox(n)));
        EXPECT_FALSE(board.Visible(Image(n)));
    }
    for (int n = 7; n <= 10; ++n) EXPECT_FALSE(board.Visible(Panel(n)));
    EXPECT_FALSE(board.Visible(Button(4)));
    EXPECT_FALSE(board.Visible(Button(5)));

    game.Button9Click();
    EXPECT_FALSE(game.HardMode());
    EXPECT_EQ(board.Text(Button(9)), "Schwer");
    EXPECT_EQ(Snapshot(), SnapshotOf(MemoryBoard()));  // back to the start state
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Am 14.03.2008 um 09:07:05  wurde auf Schwer umgeschaltet !",
                                                   "Am 14.03.2008 um 09:07:05  wurde auf Leicht umgeschaltet !"}));
}

TEST_F(GameFlow, HelpOnTheHardLevelCoversRowsFourAndFiveAgainAfterwards)
{
    ToHardLevel();
    game.Button8Click();
    EXPECT_FALSE(board.Visible(Image(28)));  // the cover would lie over the legend
    game.Timer1Timer();
    EXPECT_TRUE(board.Visible(Image(28)));
    // The overlay hides all five rows, but its end shows only those up to LastRow(), which is 3
    // here.
    for (int n = 13; n <= 20; ++n) EXPECT_FALSE(board.Visible(ComboBox(n)));
    EXPECT_FALSE(board.Visible(Button(4)));
    EXPECT_FALSE(board.Visible(Panel(10)));
    EXPECT_TRUE(board.Visible(Button(3)));
}

TEST_F(GameFlow, AFailingLogWriteStopsHelpAndLevelBeforeTheyAct)
{
    log.failing = true;
    const auto before = Snapshot();
    // Both handlers write their log line before they change a flag or a control, so the exception
    // leaves the state as it was.
    EXPECT_THROW(game.Button8Click(), EFCreateError);
    EXPECT_FALSE(game.HelpShown());
    EXPECT_THROW(game.Button9Click(), EFCreateError);
    EXPECT_FALSE(game.HardMode());
    EXPECT_EQ(Snapshot(), before);
}

// ------------------------------------------------------------ restart

TEST_F(GameFlow, RestartAfterAGameStartsAFreshOneWithANewSecret)
{
    game.FormActivate();
    Guess(1, "1234");
    Check(1);
    // Puts 0.07 s on the display, so the later "0,00 s" can only come from the restart.
    Ticks(7);
    Guess(2, "3459");
    Check(2);
    game.Timer1Timer();

    // The restart seeds from the clock again; without a new second it would draw 3459 once more.
    now = SecondFor0495;
    game.Button7Click();
    // SecretText lacks the leading zero of 0495, while the caption on the board keeps all four
    // digits.
    EXPECT_EQ(game.CurrentSecret().SecretText, "495");
    EXPECT_EQ(board.Text(StaticText(1)), "0495");
    EXPECT_FALSE(board.Visible(StaticText(1)));
    EXPECT_FALSE(game.Won());
    for (int n = 1; n <= 20; ++n) {
        EXPECT_TRUE(board.Enabled(ComboBox(n)));
        EXPECT_EQ(board.Text(ComboBox(n)), "0");
        EXPECT_EQ(board.Mark(Image(n)), mkUnchecked);
    }
    EXPECT_EQ(board.Text(StaticText(2)), "0,00 s");
    EXPECT_TRUE(board.Enabled(Button(1)));
    for (int b = 2; b <= 5; ++b) EXPECT_FALSE(board.Enabled(Button(b)));
    EXPECT_TRUE(board.Enabled(Button(7)));
    EXPECT_TRUE(board.Enabled(Button(9)));
    EXPECT_FALSE(board.Visible(Image(28)));
    EXPECT_EQ(game.Stats().GamesPlayed, 1);  // a restart counts nothing
    // The one line is the start line from FormActivate.
    EXPECT_EQ(log.lines.size(), 1u);         // and logs nothing

    // Within the same second the next restart draws the same secret.
    game.Button7Click();
    EXPECT_EQ(game.CurrentSecret().SecretText, "495");
}

TEST_F(GameFlow, RestartOnTheHardLevelKeepsTheCover)
{
    ToHardLevel();
    game.Button7Click();
    // The restart sets the cover from hardMode_, which it leaves unchanged.
    EXPECT_TRUE(board.Visible(Image(28)));
}

// ------------------------------------------------------------ start and closing

TEST_F(GameFlow, ActivationDrawsTheSecretAndLogsTheStart)
{
    game.FormActivate();
    EXPECT_EQ(board.Text(StaticText(1)), "3459");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Am 14.03.2008 um 09:07:05 wurde das Programm gestartet. "}));
}

TEST_F(GameFlow, AFailedStartLineKeepsTheDrawnSecret)
{
    log.failing = true;
    EXPECT_THROW(game.FormActivate(), EFCreateError);
    // The secret is drawn and written to the board before the log line is tried.
    EXPECT_EQ(board.Text(StaticText(1)), "3459");
}

TEST_F(GameFlow, ClosingLogsTheSummaryOnlyAfterAFinishedGame)
{
    // No game has been finished yet, so only the end line is written.
    game.FormCloseQuery();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Am 14.03.2008 um 09:07:05  wurde das Programm beendet !"}));

    game.FormActivate();
    Guess(1, "3459");
    // The win is counted as soon as the overlay appears, so closing works without waiting for
    // Timer1Timer.
    Check(1);
    log.lines.clear();
    game.FormCloseQuery();
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Am 14.03.2008 um 09:07:05  wurden 1 Spiele gemacht. Davon waren | 1 Level Leicht i.O. | "
                             "0 Level Leicht n.i.O. | 0Level Schwer i.O. | 0 Level Schwer n.i.O. ",
                             "Am 14.03.2008 um 09:07:05  wurde das Programm beendet !"}));
}

TEST_F(GameFlow, AFailedSummaryLineLeavesTheEndLineUnwritten)
{
    game.FormActivate();
    log.lines.clear();
    Guess(1, "3459");
    Check(1);
    // Set only now, because FormActivate writes a line too and would throw first.
    log.failing = true;
    EXPECT_THROW(game.FormCloseQuery(), EFCreateError);
    // The end line comes after the summary in the same handler, so the exception from the summary
    // skips it.
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace quirindo
