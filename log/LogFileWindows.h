// SPDX-License-Identifier: GPL-3.0-or-later
// LogFileWindows: the name by which the copies of the program on Windows
// agree whose turn it is to write a log.
#pragma once

#ifdef _WIN32

#include <string>

namespace quirindo {

// The name of the session's mutex that every copy of the program writing the
// log at `path` (UTF-8) takes in turn: "Local\Quirindo.Kolvane.log." and 16
// lower-case hexadecimal digits, the 64-bit FNV-1a hash of the UTF-8 bytes of
// the path normalised: made full (GetFullPathNameW: the current folder and
// drive, "." and "..", "/" for "\"), the short (8.3) names of what exists
// written out long, every letter in capitals (the invariant locale's). So
// two spellings of one path name one mutex, in builds of any compiler.
std::wstring LogMutexName(const std::string& path);

}  // namespace quirindo

#endif
