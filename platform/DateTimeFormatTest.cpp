// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quirindo {
namespace {

// Checks the Unix date and time texts in two ways: from a locale loaded by name, and from the one
// the environment names at the moment of the call. Both use the same two fixed readings, twelve
// hours apart, so a 12-hour format gives 09:07:05 for each and only AM or PM tells them apart. The
// fixture clears the locale variables before each of its tests and puts them back afterwards.
constexpr LocalDateTime kMorning{2008, 3, 14, 9, 7, 5, 0};
constexpr LocalDateTime kEvening{2008, 3, 14, 21, 7, 5, 0};

struct LocaleCase {
    const char* name;
    const char* locale;
    LocalDateTime time;
    const char* date;
    const char* longTime;
};

class LocaleFormat : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleFormat, UsesTheLocalesDateAndTimeRepresentations)
{
    const LocaleCase& c = GetParam();
    const auto format = LocaleDateTimeFormat::Load(c.locale);
    // An ASSERT, not an EXPECT: it leaves the test before the null pointer would be dereferenced
    // below.
    ASSERT_NE(format, nullptr) << c.locale << " is not installed (./check generates it)";
    EXPECT_EQ(format->ShortDate(c.time), c.date);
    EXPECT_EQ(format->LongTime(c.time), c.longTime);
}

INSTANTIATE_TEST_SUITE_P(Table, LocaleFormat,
                         testing::Values(LocaleCase{"German", "de_DE.UTF-8", kMorning, "14.03.2008", "09:07:05"},
                                         LocaleCase{"GermanEvening", "de_DE.UTF-8", kEvening, "14.03.2008", "21:07:05"},
                                         LocaleCase{"American", "en_US.UTF-8", kMorning, "03/14/2008", "09:07:05 AM"},
                                         LocaleCase{"AmericanEvening", "en_US.UTF-8", kEvening, "03/14/2008",
                                                    "09:07:05 PM"},
                                         LocaleCase{"Posix", "C", kEvening, "03/14/08", "21:07:05"}),
                         [](const testing::TestParamInfo<LocaleCase>& info) { return info.param.name; });

TEST(LocaleFormat, IsNullForALocaleThatIsNotInstalled) { EXPECT_EQ(LocaleDateTimeFormat::Load("xx_XX.NOPE"), nullptr); }

// The user's settings come from the environment; the test sets it and
// restores it afterwards.
class UserFormat : public testing::Test {
protected:
    // All three variables are cleared, since an LC_ALL left from the session would override the
    // LC_TIME a test sets.
    void SetUp() override
    {
        for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
            if (const char* value = std::getenv(name)) {
                saved_.emplace_back(name, std::string(value));
            } else {
                saved_.emplace_back(name, std::nullopt);
            }
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

private:
    // An empty optional marks a variable that was unset; the names point to string literals, so
    // they stay valid until TearDown.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(UserFormat, FollowsAChangeOfTheSettingsAtTheNextCall)
{
    // One object serves both settings, so a locale cached at construction or at the first call
    // would fail the second half.
    const UserDateTimeFormat format;
    setenv("LC_TIME", "de_DE.UTF-8", 1);
    EXPECT_EQ(format.ShortDate(kEvening), "14.03.2008");
    EXPECT_EQ(format.LongTime(kEvening), "21:07:05");

    setenv("LC_TIME", "en_US.UTF-8", 1);
    EXPECT_EQ(format.ShortDate(kEvening), "03/14/2008");
    EXPECT_EQ(format.LongTime(kEvening), "09:07:05 PM");
}

TEST_F(UserFormat, TakesLcAllBeforeLcTimeBeforeLang)
{
    const UserDateTimeFormat format;
    // Earlier variables stay set while a stronger one is added. The last step returns to the
    // American date although LC_TIME is still German, which shows that LC_ALL wins.
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(format.ShortDate(kMorning), "03/14/2008");
    setenv("LC_TIME", "de_DE.UTF-8", 1);
    EXPECT_EQ(format.ShortDate(kMorning), "14.03.2008");
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(format.ShortDate(kMorning), "03/14/2008");
}

}  // namespace
}  // namespace quirindo
