// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogLines.h"

#include <cstddef>

namespace quirindo {

std::string ComposeLogLine(const std::string& date, const std::string& time, const std::string& message)
{
    return "Am " + date + " um " + time + " " + message;
}

bool HasCrLfLines(std::string_view text)
{
    const std::size_t size = text.size();
    if (size == 0) {
        return true;
    }
    if (size < 2 || text[size - 2] != '\r' || text[size - 1] != '\n' || text[0] == '\n') {
        return false;
    }
    // A CR exactly where an LF follows: every CR is followed by LF and every
    // LF is preceded by CR. Branch-free, so the compiler can vectorise it.
    unsigned char mismatch = 0;
    for (std::size_t i = 0; i + 1 < size; ++i) {
        mismatch |= static_cast<unsigned char>((text[i] == '\r') != (text[i + 1] == '\n'));
    }
    return mismatch == 0;
}

std::string WithCrLfLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    std::size_t lineStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        out.append(text.substr(lineStart, i - lineStart));
        out += "\r\n";
        i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        lineStart = i;
    }
    if (lineStart < text.size()) {
        out.append(text.substr(lineStart));
        out += "\r\n";
    }
    return out;
}

}  // namespace quirindo
