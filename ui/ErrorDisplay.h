// SPDX-License-Identifier: GPL-3.0-or-later
// ErrorDisplay: the one boundary between Qt's event loop and the program's
// handlers, and the error box that shows what a handler raised.
#pragma once

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace quirindo {

// The box text for an error message: a "." is added when the message's last
// character has a greater code than "." (letters and digits do; ".", "!",
// ")", "'" and a blank do not).
QString ErrorBoxText(const QString& message);

// A modal message box owned by `owner` (may be null): caption "Tessaro", the
// stop icon, one OK button, ErrorBoxText(message). Returns when it is closed;
// timers and other events keep running meanwhile. The box stays within the
// screen: a message too wide or too long for it (a very long path) is shown
// in a text view that wraps anywhere and scrolls, all of it selectable.
void ShowErrorBox(QWidget* owner, const std::string& message);

// Runs a handler. Whatever it throws (our Exception, any std::exception,
// anything else) ends the handler and is shown in the error box; nothing
// leaves this function, so nothing is ever thrown through the event loop.
void RunHandler(QWidget* owner, const std::function<void()>& handler) noexcept;

// Runs a handler where nobody may be there to press OK (the program ends
// because of a signal or the session's end): whatever it throws is written
// to standard error as one line "Tessaro: <box text>", and no box is shown.
void RunUnattended(const std::function<void()>& handler) noexcept;

}  // namespace quirindo
