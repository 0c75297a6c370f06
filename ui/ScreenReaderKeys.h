// SPDX-License-Identifier: GPL-3.0-or-later
// ScreenReaderKeys: hands each key the player presses to a screen reader
// first (over AT-SPI on Linux), and to the window only when the screen
// reader leaves it.
//
// Qt does this itself, but waits only 100 ms for the screen reader's answer;
// a screen reader busy with the window's other news (Orca, written in
// Python, on a loaded machine) often answers later. Qt then gives the key to
// the window as well, so the screen reader's own commands (Insert+KP_Enter,
// the keypad's review keys) reach the game as Return or arrow keys, and a
// late answer is taken for the next key, which is then lost or given twice.
// Qt prints "QSpiApplication::keyEventError ... NoReply" each time. Here the
// wait is long (KeyAnswerWait), each answer belongs to its own key, and the
// keys reach the window in the order they were pressed.
#pragma once

#include <QObject>

#include <chrono>

namespace quirindo {

// How long a key waits for the screen reader's answer before it goes to the
// window all the same.
inline constexpr std::chrono::milliseconds KeyAnswerWait{3000};

// Once per program, after the application object exists. Does nothing where
// there is no AT-SPI (Windows).
void InstallScreenReaderKeys();

}  // namespace quirindo
