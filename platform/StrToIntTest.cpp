// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StrToInt.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace quirindo {
namespace {

// Checks the conversion of text to a 32-bit integer at its limits and on malformed input, and the
// error that reports a failure. Rejected texts must come back unaltered inside the message.
TEST(StrToInt, AcceptsAnOptionalSignAndDecimalDigits)
{
    // The lowest value is written as a difference because the literal 2147483648 does not fit a
    // 32-bit int.
    const std::pair<std::string, std::int32_t> cases[] = {
        {"0", 0},
        {"7", 7},
        {"+5", 5},
        {"-3", -3},
        {"0042", 42},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(StrToInt(text), value) << text;
    }
}

TEST(StrToInt, RejectsEverythingElseWithTheTextUnchanged)
{
    // 2147483648 and -2147483649 lie one step outside the range; the twenty nines overflow even
    // the 64-bit intermediate value.
    const std::string cases[] = {"",   " ",   "x",   "+", "-",          " 1",          "1 ",
                                 "1x", "0x1", "1.0", "ä", "2147483648", "-2147483649", "99999999999999999999"};
    for (const std::string& text : cases) {
        try {
            StrToInt(text);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.what(), "'" + text + "' ist kein gültiger Integerwert");
        }
    }
}

// Every error is one of ours and a standard exception, so the handler boundary
// catches it either way.
static_assert(std::is_base_of_v<std::exception, Exception>);
static_assert(std::is_base_of_v<Exception, EConvertError> && std::is_base_of_v<Exception, EFOpenError> &&
              std::is_base_of_v<Exception, EFCreateError> && std::is_base_of_v<Exception, EWriteError>);

TEST(Exception, CarriesItsMessage)
{
    const EConvertError error("'x' ist kein gültiger Integerwert");
    // what() returns a pointer, so STREQ is needed to compare the characters instead of the
    // addresses.
    EXPECT_STREQ(error.what(), "'x' ist kein gültiger Integerwert");
    EXPECT_EQ(error.Message(), "'x' ist kein gültiger Integerwert");
}

}  // namespace
}  // namespace quirindo
