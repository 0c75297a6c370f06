// SPDX-License-Identifier: GPL-3.0-or-later
// WindowDriving: what a player does to the real window, for the Qt tests of the
// window and the program. Each step reports a failure through Qt Test, so the
// calling test fails; check QTest::currentTestFailed() before going on where a
// later step would make no sense.
#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace quirindo {
class TfmZahl;
}

namespace quirindo::testing {

// How long a test waits for the window to answer a step (a repaint, a
// click that arrives later, the window becoming active), in ms. Only a
// failure waits this long, so it is generous: a machine busy with other
// work can be ten times slower than a quiet one.
inline constexpr int WaitBound = 60000;

// Shows `window` and makes it the active window, waiting for it at most
// WaitBound. A bare X server (no window manager) activates no new window by
// itself.
void ShowAndActivate(QWidget& window);

// A player's input into a digit field: a click into it, End and Backspace to
// empty it, then `text` typed.
void TypeInto(QComboBox* field, const QString& text);

// A player's guess in row k (1..5): each of the four digits of `guess` typed
// into its field; fails when a field does not show its digit afterwards.
void TypeGuess(TfmZahl& window, int k, const QString& guess);

}  // namespace quirindo::testing
