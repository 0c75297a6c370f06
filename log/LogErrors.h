// SPDX-License-Identifier: GPL-3.0-or-later
// LogErrors: the three file errors of the log, with their messages.
#pragma once

#include "platform/Exception.h"

#include <string>

namespace quirindo {

[[noreturn]] inline void ThrowOpenError(const std::string& path)
{
    throw EFOpenError("Datei " + path + " kann nicht geöffnet werden");
}

[[noreturn]] inline void ThrowCreateError(const std::string& path)
{
    throw EFCreateError("Datei " + path + " kann nicht erstellt werden");
}

[[noreturn]] inline void ThrowWriteError() { throw EWriteError("Stream-Write-Fehler"); }

}  // namespace quirindo
