// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: StrToInt against a reference conversion. For any text,
// StrToInt returns the reference's value, or throws EConvertError with the
// text unchanged in its message exactly where the reference rejects it.
#include "platform/Exception.h"
#include "platform/StrToInt.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The contract in its plainest form: an optional sign, then one or more
// decimal digits, the value within 32 bits. The magnitude stops growing once
// it is past the 32-bit range, so a text of any length is read exactly.
std::optional<std::int32_t> Reference(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    constexpr std::int64_t Beyond = std::int64_t{1} << 32;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude >= Beyond ? Beyond : magnitude * 10 + (c - '0');
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "StrToInt: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Reference(text);
    try {
        const std::int32_t value = quirindo::StrToInt(text);
        if (!expected) {
            Fail("accepted a text the reference rejects");
        }
        if (value != *expected) {
            Fail("a value other than the reference's");
        }
    } catch (const quirindo::EConvertError& error) {
        if (expected) {
            Fail("rejected a text the reference accepts");
        }
        if (error.Message() != "'" + text + "' ist kein gültiger Integerwert") {
            Fail("a message other than \"'<text>' ist kein gültiger Integerwert\"");
        }
    }
    return 0;
}
