// SPDX-License-Identifier: GPL-3.0-or-later
// LogErrors: the three file errors of the log, with their messages.
#pragma once

#include "platform/Exception.h"
#include "platform/Texts.h"

#include <string>

namespace quirindo {

[[noreturn]] inline void ThrowOpenError(const std::string& path) { throw EFOpenError(Texts::CannotOpenFile(path)); }

[[noreturn]] inline void ThrowCreateError(const std::string& path)
{
    throw EFCreateError(Texts::CannotCreateFile(path));
}

[[noreturn]] inline void ThrowWriteError() { throw EWriteError(std::string(Texts::StreamWriteFailed)); }

}  // namespace quirindo
