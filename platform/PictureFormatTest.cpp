// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureFormat.h"

#include <gtest/gtest.h>

namespace quirindo {
namespace {

// Checks picture rendering and the building of pictures from locale values, using fixed times and
// expected texts, without asking the operating system for any setting. Three tables feed
// parameterised tests: pictures rendered directly, long time pictures built from three numbers,
// and locale date pictures that are converted first and then rendered. The closing tests cover
// separator quotes and the whole chain behind the format class. To add a case, add a row with a
// name of its own, since the row's name becomes part of the test's name.
struct PictureCase {
    const char* name;
    const char* picture;
    LocalDateTime time;
    const char* expected;
};

// The single-digit day-time values and the 42 milliseconds show whether padding is applied: 7
// against "07", 42 against "042".
constexpr LocalDateTime kMorning{2008, 3, 14, 9, 7, 5, 42};  // a Friday
constexpr LocalDateTime kAfternoon{2008, 3, 14, 21, 7, 5, 42};
// Midnight and noon are the hours where hour % 12 is 0 and 12 must be shown instead.
constexpr LocalDateTime kMidnight{2008, 3, 15, 0, 0, 0, 0};
constexpr LocalDateTime kNoon{2008, 3, 15, 12, 30, 0, 0};
// The year's last two digits are 09, so a missing leading zero would show.
constexpr LocalDateTime kNewYear{2009, 1, 1, 0, 0, 7, 0};

// Only the date separator differs from the defaults; the month and day names stay English.
PictureLocale German()
{
    PictureLocale locale;
    locale.dateSeparator = ".";
    locale.timeSeparator = ":";
    return locale;
}

class Picture : public testing::TestWithParam<PictureCase> {};

TEST_P(Picture, RendersItsFields)
{
    const PictureCase& c = GetParam();
    PictureLocale locale;  // "/" and ":", "am" and "pm", English names
    EXPECT_EQ(FormatPicture(c.picture, c.time, locale), c.expected);
}

// The suite turns each row into a separate test, and the function at the end supplies its name,
// which must be unique and free of blanks and punctuation. In "h AM/PM h am/pm h A/P" the day-half
// fields put all three hours on the 12-hour clock, so 21 gives 9 each time. "[yyyy-mm-dd]" has no
// hour, so its mm is the month.
INSTANTIATE_TEST_SUITE_P(
    Table, Picture,
    testing::Values(PictureCase{"GermanDate", "dd.mm.yyyy", kMorning, "14.03.2008"},
                    PictureCase{"WindowsCaseOfMonth", "dd.MM.yyyy", kMorning, "14.03.2008"},
                    PictureCase{"DefaultShortDate", "m/d/yy", kMorning, "3/14/08"},
                    PictureCase{"TwoDigitYearOfANewCentury", "d/m/yy", kNewYear, "1/1/09"},
                    PictureCase{"SingleYLetterIsTwoDigits", "y", kNewYear, "09"},
                    PictureCase{"Names", "dddd, d. mmmm yyyy (ddd, mmm)", kMorning,
                                "Friday, 14. March 2008 (Fri, Mar)"},
                    PictureCase{"TwentyFourHours", "hh:mm:ss", kAfternoon, "21:07:05"},
                    PictureCase{"HourWithoutLeadingZero", "h:mm:ss", kMorning, "9:07:05"},
                    PictureCase{"MarkBehindMorning", "h:mm:ss AMPM", kMorning, "9:07:05 am"},
                    PictureCase{"MarkBehindEvening", "h:mm:ss AMPM", kAfternoon, "9:07:05 pm"},
                    PictureCase{"MarkInFront", "AMPM hh:mm:ss", kAfternoon, "pm 09:07:05"},
                    PictureCase{"MidnightIsTwelveAm", "h:mm:ss AMPM", kMidnight, "12:00:00 am"},
                    PictureCase{"NoonIsTwelvePm", "h:mm AMPM", kNoon, "12:30 pm"},
                    PictureCase{"AmPmInThePicturesCase", "h AM/PM h am/pm h A/P", kAfternoon, "9 PM 9 pm 9 P"},
                    PictureCase{"MinutesWithN", "n nn s ss", kMorning, "7 07 5 05"},
                    PictureCase{"Milliseconds", "ss.zzz z", kMorning, "05.042 42"},
                    PictureCase{"MonthNotMinuteOutsideATime", "mm hh:mm mm", kMorning, "03 09:07 03"},
                    PictureCase{"QuotedTextAsItIs", "'am' \"d/m\" hh", kAfternoon, "am d/m 21"},
                    PictureCase{"OtherCharactersStay", "[yyyy-mm-dd] #", kMorning, "[2008-03-14] #"}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// Both separators differ from the defaults here, so a "/" or ":" copied straight from the picture
// would fail. The minutes in "h:mm:ss" must still be recognised although the colon is rendered as
// a dot.
TEST(Picture, UsesTheLocalesSeparatorsAndDayHalfTexts)
{
    PictureLocale locale = German();
    locale.dateSeparator = "-";
    locale.timeSeparator = ".";
    locale.amText = "vorm.";
    locale.pmText = "nachm.";
    EXPECT_EQ(FormatPicture("dd/mm/yyyy", kMorning, locale), "14-03-2008");
    EXPECT_EQ(FormatPicture("h:mm:ss AMPM", kAfternoon, locale), "9.07.05 nachm.");
}

// The first three numbers are passed to LongTimePicture in this order; the expected text is the
// picture itself, not a rendered time.
struct LongTimeCase {
    const char* name;
    int leadingZero;  // LOCALE_ITLZERO
    int clock24;      // LOCALE_ITIME
    int markInFront;  // LOCALE_ITIMEMARKPOSN
    const char* expected;
};

class LongTime : public testing::TestWithParam<LongTimeCase> {};

TEST_P(LongTime, IsBuiltFromTheThreeLocaleValues)
{
    const LongTimeCase& c = GetParam();
    EXPECT_EQ(LongTimePicture(c.leadingZero, c.clock24, c.markInFront), c.expected);
}

// The second row sets markInFront with a 24-hour clock to show that it is ignored there. The last
// row uses 2 and 5 because any value but 0 counts as set.
INSTANTIATE_TEST_SUITE_P(Table, LongTime,
                         testing::Values(LongTimeCase{"German", 1, 1, 0, "hh:mm:ss"},
                                         LongTimeCase{"TwentyFourWithoutZero", 0, 1, 1, "h:mm:ss"},
                                         LongTimeCase{"AmericanMarkBehind", 0, 0, 0, "h:mm:ss AMPM"},
                                         LongTimeCase{"MarkInFront", 1, 0, 1, "AMPM hh:mm:ss"},
                                         LongTimeCase{"AnyNonZeroCounts", 2, 0, 5, "AMPM hh:mm:ss"}),
                         [](const testing::TestParamInfo<LongTimeCase>& info) { return info.param.name; });

// The expected text is always for kMorning, Friday 14 March 2008.
struct LocalePictureCase {
    const char* name;
    const char* localeShortDate;  // LOCALE_SSHORTDATE, in Windows' picture language
    const char* dateSeparator;    // LOCALE_SDATE
    const char* expected;         // as Windows' GetDateFormat renders it
};

class LocaleShortDate : public testing::TestWithParam<LocalePictureCase> {};

// The locale's picture holds its separators written out; rendering them
// again as the locale's separator would double them.
TEST_P(LocaleShortDate, RendersAsWindowsDoes)
{
    const LocalePictureCase& c = GetParam();
    PictureLocale locale;
    locale.dateSeparator = c.dateSeparator;
    // Differs from ":" on purpose: if the colons of "yyyy:MM:dd" were left unquoted, they would
    // come out as dots.
    locale.timeSeparator = ".";
    EXPECT_EQ(FormatPicture(ShortDatePicture(c.localeShortDate), kMorning, locale), c.expected);
}

// In "d-M-yy hnsz" the letters h, n, s and z are quoted one by one, so none of them is rendered as
// a time. "dd/MM/yyyy" keeps its slashes although the separator is "-", whereas the empty picture
// falls back to "m/d/yy", whose slashes do become "-".
INSTANTIATE_TEST_SUITE_P(
    Table, LocaleShortDate,
    testing::Values(
        LocalePictureCase{"German", "dd.MM.yyyy", ".", "14.03.2008"},
        LocalePictureCase{"ArabicWithDirectionMarks", "d\u200F/M\u200F/yyyy", "\u200F/", "14\u200F/3\u200F/2008"},
        LocalePictureCase{"HungarianBlankInSeparator", "yyyy. MM. dd.", ". ", "2008. 03. 14."},
        LocalePictureCase{"BulgarianQuotedYearMark", "d.MM.yyyy\u202F'\u0433'.", ".", "14.03.2008\u202F\u0433."},
        LocalePictureCase{"SlashBesideAnotherSeparator", "dd/MM/yyyy", "-", "14/03/2008"},
        LocalePictureCase{"ColonIsNoTimeSeparator", "yyyy:MM:dd", ".", "2008:03:14"},
        LocalePictureCase{"OtherLettersStandForThemselves", "d-M-yy hnsz \"x\"", "-", "14-3-08 hnsz \"x\""},
        LocalePictureCase{"NoPictureGivesMDYy", "", "-", "3-14-08"}),
    [](const testing::TestParamInfo<LocalePictureCase>& info) { return info.param.name; });

TEST(SeparatorText, DropsTheQuotesOfThePictureLanguage)
{
    // The blanks around the quoted h belong to the separator and must survive.
    EXPECT_EQ(SeparatorText(" 'h' "), " h ");
    EXPECT_EQ(SeparatorText(":"), ":");
}

TEST(PictureDateTimeFormat, GivesTheGermanLogTexts)
{
    // The dots of "dd.MM.yyyy" are no letters, so the date picture passes through unchanged. The
    // numbers 1, 1, 0 give "hh:mm:ss", which renders hour 9 as "09".
    const PictureDateTimeFormat format(ShortDatePicture("dd.MM.yyyy"), LongTimePicture(1, 1, 0), German());
    EXPECT_EQ(format.ShortDate(kMorning), "14.03.2008");
    EXPECT_EQ(format.LongTime(kMorning), "09:07:05");
}

}  // namespace
}  // namespace quirindo
