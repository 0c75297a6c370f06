// SPDX-License-Identifier: GPL-3.0-or-later
// WideText: the program's texts are UTF-8; Windows' own calls take and give
// UTF-16. These convert at that boundary (Windows only), so that a path or a
// name with letters outside the ANSI code page reaches the system intact.
#pragma once

#include <string>
#include <string_view>

namespace quirindo {

// UTF-8 to UTF-16; a byte that is no UTF-8 becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace quirindo
