// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Game.h"

#include "platform/Texts.h"

#include <cassert>

namespace quirindo {

Game::Game(GameWindow& window, GameLog& log, SecondsClock clock, MonotonicClock elapsed)
    : window_(window), log_(log), clock_(std::move(clock)), stopwatch_(window, std::move(elapsed))
{
}

// ---------------------------------------------------------------- secret

void Game::DrawSecret()
{
    const auto seed = static_cast<std::uint32_t>(clock_());  // low 32 bits of the second
    const SecretDraw draw = DrawForSeed(seed);
    secret_.SecretText = draw.SecretText;
    secret_.Digit1 = draw.digits[0];
    secret_.Digit2 = draw.digits[1];
    secret_.Digit3 = draw.digits[2];
    secret_.Digit4 = draw.digits[3];
    window_.SetText(SecretDisplay, draw.caption);
    for (int position = 1; position <= PositionCount; ++position) {
        window_.SetText(SecretDigit(position), std::to_string(draw.digits[position - 1]));
    }
}

// ------------------------------------------------------ start and closing

void Game::FormActivate()
{
    DrawSecret();
    log_.LogText = Texts::LogStart;
    log_.WriteLog();
}

void Game::FormCloseQuery()
{
    if (statistics_.GamesPlayed > 0) {
        log_.LogText = statistics_.SummaryText();
        log_.WriteLog();
    }
    log_.LogText = Texts::LogEnd;
    log_.WriteLog();
}

// -------------------------------------------------------------- the flow

void Game::SetMark(ControlId mark, TMarkKind kind) { window_.CopyPicture(mark, TemplateOf(kind)); }

void Game::CheckRow(int k)
{
    assert(k >= 1 && k <= LastRow());
    const BoardRow row = Row(k);

    // 1. Lock the guesses so far: the fields of rows 1 to k.
    for (int r = 1; r <= k; ++r) {
        for (ControlId field : Row(r).fields) {
            window_.SetEnabled(field, false);
        }
    }
    // 2. The first check starts the game: the clock runs, the level is fixed.
    if (k == 1) {
        stopwatch_.Start();
        window_.SetEnabled(RestartButton, false);
        window_.SetEnabled(LevelButton, false);
    }

    RowEvaluation evaluation(
        secret_.AllDigits(), [&](int position) { return window_.Text(row.fields[position - 1]); },
        [&](int position, TMarkKind kind) { SetMark(row.marks[position - 1], kind); });

    // 3. Every mark of the row starts as a cross.
    evaluation.Reset();
    // 4. Win test, and what a win changes before the marks are drawn. Below the
    // easy level's last row a won game finishes with the overlay alone, so the win
    // itself shows the secret and enables restart; the last row's finish does both.
    const bool belowEasyLastRow = k < EasyLastRow;
    if (evaluation.WinTest()) {
        won_ = true;
        if (belowEasyLastRow) {
            window_.SetVisible(SecretDisplay, true);
        }
        for (ControlId mark : row.marks) {
            SetMark(mark, mkExact);
        }
        window_.SetEnabled(row.checkButton, false);
        if (belowEasyLastRow) {
            window_.SetEnabled(RestartButton, true);
        }
    }
    // 5., 6. The marks of the guess.
    evaluation.ElsewhereMarks();
    evaluation.ExactMarks();

    // 7. Finish.
    const bool lastRow = k == LastRow();
    if (!lastRow) {
        if (won_) {
            ShowOverlay();
        } else {
            for (int r = 1; r <= k; ++r) {
                window_.SetEnabled(Row(r).checkButton, false);
            }
            window_.SetEnabled(Row(k + 1).checkButton, true);
        }
    } else {
        if (!won_) {
            for (int r = 1; r <= k; ++r) {
                window_.SetEnabled(Row(r).checkButton, false);
            }
        }
        window_.SetVisible(SecretDisplay, true);
        ShowOverlay();
        window_.SetEnabled(RestartButton, true);
        stopwatch_.Stop();
    }
}

void Game::ShowOverlay()
{
    if (helpShown_) {
        window_.SetVisible(LegendPicture, true);
    } else if (won_) {
        statistics_.RecordResult(true, hardMode_);
        window_.SetVisible(WinPicture, true);
        stopwatch_.Stop();
    } else {
        statistics_.RecordResult(false, hardMode_);
        window_.SetVisible(LossPicture, true);
    }

    // Everything that could lie over the overlay goes, in this order.
    SetRowsVisible(1, RowCount, false, CommandButtons);
    window_.SetVisible(SecretDisplay, false);
    window_.SetVisible(TimeDisplay, false);
    window_.SetVisible(Heading, false);
    window_.SetVisible(Cover, false);

    window_.SetEnabled(OverlayTimer, true);
}

void Game::Timer1Timer()
{
    SetRowsVisible(1, LastRow(), true, CommandButtons);
    if (!helpShown_) {
        window_.SetVisible(SecretDisplay, true);  // after a game the secret stays on view
    }
    window_.SetVisible(TimeDisplay, true);
    window_.SetVisible(Heading, true);
    window_.SetVisible(WinPicture, false);
    window_.SetVisible(LossPicture, false);
    window_.SetVisible(LegendPicture, false);
    if (hardMode_) {
        window_.SetVisible(Cover, true);
    }
    window_.SetEnabled(OverlayTimer, false);
    helpShown_ = false;
}

void Game::Timer2Timer() { stopwatch_.Tick(); }

void Game::Button7Click()
{
    DrawSecret();
    for (int k = 1; k <= RowCount; ++k)
        for (ControlId field : Row(k).fields) window_.SetEnabled(field, true);
    for (int k = 1; k <= RowCount; ++k)
        for (ControlId field : Row(k).fields) window_.SetText(field, "0");
    for (int k = 1; k <= RowCount; ++k)
        for (ControlId mark : Row(k).marks) SetMark(mark, mkUnchecked);
    window_.SetVisible(Cover, hardMode_);
    won_ = false;
    window_.SetVisible(SecretDisplay, false);
    window_.SetEnabled(Row(1).checkButton, true);
    for (int k = 2; k <= RowCount; ++k) window_.SetEnabled(Row(k).checkButton, false);
    window_.SetEnabled(RestartButton, true);
    window_.SetEnabled(LevelButton, true);
    stopwatch_.Reset();
}

// --------------------------------------------------------- help and level

void Game::Button8Click()
{
    log_.LogText = Texts::LogHelp;
    log_.WriteLog();  // no legend when the line cannot be written
    helpShown_ = true;
    ShowOverlay();
}

void Game::SetRowsVisible(int first, int last, bool visible, std::span<const ControlId> buttons)
{
    for (int k = first; k <= last; ++k)
        for (ControlId field : Row(k).fields) window_.SetVisible(field, visible);
    for (int k = first; k <= last; ++k)
        for (ControlId mark : Row(k).marks) window_.SetVisible(mark, visible);
    for (int k = first; k <= last; ++k) window_.SetVisible(Row(k).checkButton, visible);
    for (ControlId button : buttons) window_.SetVisible(button, visible);
    for (int k = first; k <= last; ++k) {
        window_.SetVisible(Row(k).fieldPanel, visible);
        window_.SetVisible(Row(k).markPanel, visible);
    }
}

void Game::Button9Click()
{
    const bool toHard = !hardMode_;
    log_.LogText = toHard ? Texts::LogToHard : Texts::LogToEasy;
    log_.WriteLog();  // the level stays when the line cannot be written
    window_.SetText(LevelButton, std::string(toHard ? Texts::ToEasyCaption : Texts::ToHardCaption));
    hardMode_ = toHard;
    SetRowsVisible(HardLastRow + 1, RowCount, !toHard, {});  // the rows the hard level leaves out
    window_.SetVisible(Cover, toHard);
}

}  // namespace quirindo
