// SPDX-License-Identifier: GPL-3.0-or-later
// Game: the state and the event handlers of the game, free of any window
// toolkit. The window calls a handler when its control's event fires; the
// game answers only through the GameWindow's control operations and the
// GameLog. Errors leave a handler at the point of failure: nothing here
// catches, so every handler's steps stand in their exact order, and what
// was done before a throw stays done.
#pragma once

#include "game/Evaluation.h"
#include "game/GameLog.h"
#include "game/GameWindow.h"
#include "game/Secret.h"
#include "game/Statistics.h"
#include "game/Stopwatch.h"

#include <cstdint>
#include <functional>
#include <span>

namespace quirindo {

// Reads the calendar time in whole seconds since 1970-01-01 00:00:00 UTC.
using SecondsClock = std::function<std::int64_t()>;

class Game {
public:
    // `clock` seeds the secrets; `elapsed` times the stopwatch.
    Game(GameWindow& window, GameLog& log, SecondsClock clock, MonotonicClock elapsed);

    // Start and end of the program.
    void FormActivate();    // first activation: draws the first secret, logs the start
    void FormCloseQuery();  // logs the summary (after a finished game) and the end

    // The game flow.
    void Button1Click() { CheckRow(1); }
    void Button2Click() { CheckRow(2); }
    void Button3Click() { CheckRow(3); }
    void Button4Click() { CheckRow(4); }
    void Button5Click() { CheckRow(5); }
    void CheckRow(int k);  // check of row k, 1..5
    void Button7Click();   // "Neustart"
    void Timer1Timer();    // end of an overlay, 3000 ms after ShowOverlay
    void Timer2Timer();    // stopwatch tick: the display brought up to the clock
    void ShowOverlay();    // result or legend over the hidden board

    // Help and level.
    void Button8Click();  // "Hilfe"
    void Button9Click();  // "Schwer" / "Leicht"

    // New secret from the clock second, written to StaticText1 and Label2-Label5.
    void DrawSecret();

    const Secret& CurrentSecret() const { return secret_; }
    const Statistics& Stats() const { return statistics_; }
    bool Won() const { return won_; }
    bool HelpShown() const { return helpShown_; }
    bool HardMode() const { return hardMode_; }

    // The last row of a game: 3 on the hard level, 5 (the top row) on the easy one.
    static constexpr int HardLastRow = 3;
    static constexpr int EasyLastRow = RowCount;
    int LastRow() const { return hardMode_ ? HardLastRow : EasyLastRow; }

private:
    void SetMark(ControlId mark, TMarkKind kind);
    // Shows or hides rows first..last in the board's order: their fields, their
    // marks, their check buttons, then `buttons`, then their panels.
    void SetRowsVisible(int first, int last, bool visible, std::span<const ControlId> buttons);

    GameWindow& window_;
    GameLog& log_;
    SecondsClock clock_;

    Secret secret_;
    Stopwatch stopwatch_;
    Statistics statistics_;
    bool won_ = false;        // the current game has been won
    bool helpShown_ = false;  // the overlay on view is the legend
    bool hardMode_ = false;   // three rows instead of five
};

}  // namespace quirindo
