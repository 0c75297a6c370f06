// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StrToInt.h"

#include "platform/Exception.h"
#include "platform/Texts.h"

#include <charconv>

namespace quirindo {

std::int32_t StrToInt(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    // from_chars takes no sign of its own besides '-', and no blanks: exactly
    // the digits must remain, and all of them must be consumed.
    std::int64_t magnitude = 0;
    bool valid = first != last && *first >= '0' && *first <= '9';
    if (valid) {
        auto [end, error] = std::from_chars(first, last, magnitude);
        valid = error == std::errc() && end == last;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (!valid || value < INT32_MIN || value > INT32_MAX) {
        throw EConvertError(Texts::NotAnInteger(text));
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace quirindo
