// SPDX-License-Identifier: GPL-3.0-or-later
// StrToInt: the text-to-integer conversion that reads the digit fields.
#pragma once

#include <cstdint>
#include <string>

namespace quirindo {

// Converts an optional sign followed by one or more decimal digits into a
// signed 32-bit integer. Anything else (the empty text, blanks, letters, a
// lone sign, a value outside the 32-bit range) throws EConvertError with the
// message "'<text>' ist kein gültiger Integerwert", the text unchanged.
std::int32_t StrToInt(const std::string& text);

}  // namespace quirindo
