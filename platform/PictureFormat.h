// SPDX-License-Identifier: GPL-3.0-or-later
// PictureFormat: the date and time pictures of Windows' regional settings
// ("dd.mm.yyyy", "m/d/yy", "hh:mm:ss", "h:mm:ss AMPM") and how they become
// text. Pure C++, so it is built and tested on every system.
#pragma once

#include "platform/DateTimeFormat.h"
#include "platform/LocalClock.h"

#include <array>
#include <string>

namespace quirindo {

// What a picture takes from the locale besides the picture itself.
struct PictureLocale {
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string amText = "am";  // the morning's day-half text
    std::string pmText = "pm";  // the afternoon's day-half text
    std::array<std::string, 12> shortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> longMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                               "July",    "August",   "September", "October", "November", "December"};
    std::array<std::string, 7> shortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};  // Sunday first
    std::array<std::string, 7> longDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
};

// Renders a picture. Letters are read without regard to case:
//   d, dd        day 1..31, dd with two digits; ddd, dddd the short and long day name
//   m, mm        month 1..12, mm with two digits; mmm, mmmm the short and long month name;
//                right after an hour field (only non-letters between) m and mm are minutes
//   y, yy        year with two digits; yyy, yyyy and longer: the whole year
//   h, hh        hour, hh with two digits; 1..12 when the picture has a day-half field
//                anywhere, else 0..23
//   n, nn        minute; s, ss second; z millisecond, zzz with three digits
//   AMPM         the locale's day-half text; am/pm and a/p: "am"/"pm" or "a"/"p" in the
//                picture's case
//   /            the locale's date separator;  :  the locale's time separator
//   "..." '...'  the text between the quotes as it is
// Every other character stands for itself.
std::string FormatPicture(const std::string& picture, const LocalDateTime& t, const PictureLocale& locale);

// The short date picture: the locale's LOCALE_SSHORTDATE, or "m/d/yy" when it
// supplies none. The locale's picture is written in Windows' own picture
// language, where only d, M, y and quoted text are read and the separators
// are written out (ar-SA: "d<RLM>/M<RLM>/yyyy", with the separator
// "<RLM>/"); its other characters are quoted here, so that each stands for
// itself, as it does on Windows.
std::string ShortDatePicture(const std::string& localeShortDate);

// A separator of the locale (LOCALE_SDATE, LOCALE_STIME) as text: the quotes
// of Windows' picture language go (fr-CA's time separator " 'h' " is " h ").
std::string SeparatorText(const std::string& localeSeparator);

// The long time picture from three locale values (a value the locale does not
// supply counts as 0): "hh" when leadingZero (LOCALE_ITLZERO) is not 0, else
// "h"; then ":mm:ss"; with a 12-hour clock (LOCALE_ITIME 0) "AMPM " in front
// when markInFront (LOCALE_ITIMEMARKPOSN) is not 0, else " AMPM" behind.
std::string LongTimePicture(int leadingZero, int clock24, int markInFront);

// Formats from fixed pictures.
class PictureDateTimeFormat final : public DateTimeFormat {
public:
    PictureDateTimeFormat(std::string shortDatePicture, std::string longTimePicture, PictureLocale locale)
        : shortDatePicture_(std::move(shortDatePicture)), longTimePicture_(std::move(longTimePicture)),
          locale_(std::move(locale))
    {
    }
    std::string ShortDate(const LocalDateTime& t) const override
    {
        return FormatPicture(shortDatePicture_, t, locale_);
    }
    std::string LongTime(const LocalDateTime& t) const override { return FormatPicture(longTimePicture_, t, locale_); }

private:
    std::string shortDatePicture_;
    std::string longTimePicture_;
    PictureLocale locale_;
};

}  // namespace quirindo
