// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WideText.h"

#include <windows.h>

#include <climits>

namespace quirindo {

namespace {

// The system's calls count in int; the program's texts stay far below.
int Length(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

}  // namespace

// The system call runs twice: with no buffer it returns the length needed, then it fills a string
// of that size.
std::wstring WideFromUtf8(std::string_view text)
{
    if (text.empty()) {
        return {};
    }
    // The text's length is passed explicitly, so it needs no terminating NUL and none is counted
    // in the result.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), Length(text.size()), nullptr, 0);
    // A failed measuring call returns 0, which gives an empty string and skips the second call.
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), Length(text.size()), wide.data(), length);
    }
    return wide;
}

std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty()) {
        return {};
    }
    // For CP_UTF8 the last two arguments, default character and its used flag, must be null or the
    // call fails.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), utf8.data(), length, nullptr, nullptr);
    }
    return utf8;
}

}  // namespace quirindo
