// SPDX-License-Identifier: GPL-3.0-or-later
// The date and time texts on Windows against Windows' own formatting
// (GetDateFormatEx, GetTimeFormatEx), for a table of locales and for the
// user's current settings.
#include "platform/DateTimeFormat.h"

#include "platform/WideText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace quirindo {
namespace {

// A Friday evening, a morning, the two turns of the 12-hour clock.
constexpr LocalDateTime kTimes[] = {
    {2008, 3, 14, 21, 7, 5, 0},
    {2008, 3, 14, 9, 7, 5, 0},
    {2008, 3, 15, 0, 0, 0, 0},
    {2008, 3, 15, 12, 30, 0, 0},
};

SYSTEMTIME SystemTime(const LocalDateTime& t)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.year);
    st.wMonth = static_cast<WORD>(t.month);
    st.wDay = static_cast<WORD>(t.day);
    st.wDayOfWeek = static_cast<WORD>(t.DayOfWeek());
    st.wHour = static_cast<WORD>(t.hour);
    st.wMinute = static_cast<WORD>(t.minute);
    st.wSecond = static_cast<WORD>(t.second);
    return st;
}

std::wstring LocaleText(const wchar_t* locale, LCTYPE type)
{
    wchar_t buffer[256] = {};
    const int length = GetLocaleInfoEx(locale, type, buffer, 256);
    return length > 1 ? std::wstring(buffer, static_cast<std::size_t>(length - 1)) : std::wstring();
}

bool LocaleFlag(const wchar_t* locale, LCTYPE type) { return _wtoi(LocaleText(locale, type).c_str()) != 0; }

// Windows' short date: the locale's own picture, rendered by Windows.
std::string WindowsShortDate(const wchar_t* locale, const LocalDateTime& t)
{
    const SYSTEMTIME st = SystemTime(t);
    wchar_t buffer[256] = {};
    const int length = GetDateFormatEx(locale, DATE_SHORTDATE, &st, nullptr, buffer, 256, nullptr);
    return length > 1 ? Utf8FromWide({buffer, static_cast<std::size_t>(length - 1)}) : std::string();
}

// The long time picture the program builds (leading zero, 12 or 24 hours,
// the day half in front or behind), in Windows' own picture language with
// the locale's time separator, rendered by Windows.
std::string WindowsLongTime(const wchar_t* locale, const LocalDateTime& t)
{
    const bool clock24 = LocaleFlag(locale, LOCALE_ITIME);
    const bool zero = LocaleFlag(locale, LOCALE_ITLZERO);
    const std::wstring separator = LocaleText(locale, LOCALE_STIME);
    std::wstring picture = clock24 ? (zero ? L"HH" : L"H") : (zero ? L"hh" : L"h");
    picture += separator + L"mm" + separator + L"ss";
    if (!clock24) {
        picture = LocaleFlag(locale, LOCALE_ITIMEMARKPOSN) ? L"tt " + picture : picture + L" tt";
    }
    const SYSTEMTIME st = SystemTime(t);
    wchar_t buffer[256] = {};
    const int length = GetTimeFormatEx(locale, 0, &st, picture.c_str(), buffer, 256);
    return length > 1 ? Utf8FromWide({buffer, static_cast<std::size_t>(length - 1)}) : std::string();
}

void ExpectWindowsTexts(const DateTimeFormat& format, const wchar_t* locale)
{
    for (const LocalDateTime& t : kTimes) {
        const std::string windowsDate = WindowsShortDate(locale, t);
        // A locale that counts years in another calendar (Hijri, Thai
        // Buddhist) shows another year than 2008 on Windows; the log counts
        // Gregorian years.
        if (windowsDate.find("08") != std::string::npos) {
            EXPECT_EQ(format.ShortDate(t), windowsDate) << t.hour << ":" << t.minute;
        }
        EXPECT_EQ(format.LongTime(t), WindowsLongTime(locale, t)) << t.hour << ":" << t.minute;
    }
}

class WindowsLocale : public testing::TestWithParam<const char*> {};

TEST_P(WindowsLocale, FormatsAsWindowsDoes)
{
    const std::string name = GetParam();
    const auto format = LocaleDateTimeFormat::Load(name);
    ASSERT_NE(format, nullptr) << name;
    const std::wstring locale = WideFromUtf8(name);
    ExpectWindowsTexts(*format, locale.c_str());
}

// Separators of one and of several characters, with blanks and marks of
// writing direction, quoted text in the picture, day-half texts in front and
// behind, outside the code page, with dots and narrow blanks.
INSTANTIATE_TEST_SUITE_P(Table, WindowsLocale,
                         testing::Values("de-DE", "en-US", "en-GB", "fr-FR", "ar-SA", "ar-EG", "fa-IR", "he-IL",
                                         "ja-JP", "zh-CN", "ko-KR", "hu-HU", "fi-FI", "nl-NL", "sv-SE", "bg-BG",
                                         "sq-AL", "es-MX", "fr-CA", "cs-CZ", "hr-HR", "lt-LT", "mk-MK", "th-TH"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(name.find('-'), 1);
                             return name;
                         });

TEST(UserDateTimeFormat, FormatsAsWindowsDoesForTheUsersSettings)
{
    ExpectWindowsTexts(UserDateTimeFormat(), LOCALE_NAME_USER_DEFAULT);
}

TEST(LocaleDateTimeFormat, IsNullForAnUnknownLocale) { EXPECT_EQ(LocaleDateTimeFormat::Load("xx-NOWHERE"), nullptr); }

}  // namespace
}  // namespace quirindo
