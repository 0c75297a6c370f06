// SPDX-License-Identifier: GPL-3.0-or-later
// GameLog: how the game writes to the activity log. A caller sets LogText to
// the message and calls WriteLog, which appends the dated line and leaves
// that line in LogText.
#pragma once

#include <string>

namespace quirindo {

class GameLog {
public:
    virtual ~GameLog() = default;

    // Appends one line made from LogText to the log and replaces LogText by
    // that line. Throws EFOpenError, EFCreateError or EWriteError.
    virtual void WriteLog() = 0;

    std::string LogText;  // the message of the next line
};

}  // namespace quirindo
