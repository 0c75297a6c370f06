// SPDX-License-Identifier: GPL-3.0-or-later
// LogLines: the text of the activity log: one dated line, and the line ends
// the log is saved with. The log is bytes: nothing here decodes, transcodes
// or drops a byte; only line ends change.
#pragma once

#include <string>
#include <string_view>

namespace quirindo {

// "Am " + date + " um " + time + " " + message.
std::string ComposeLogLine(const std::string& date, const std::string& time, const std::string& message);

// Whether the text is already in the saved form: empty, or every line ended
// by CR LF with no CR or LF anywhere else.
bool HasCrLfLines(std::string_view text);

// The saved form of a text: it is cut into lines at CR LF, at a lone CR and
// at a lone LF (the empty text between two ends is an empty line, a last line
// without an end is a line too), and every line is followed by CR LF.
std::string WithCrLfLines(std::string_view text);

}  // namespace quirindo
