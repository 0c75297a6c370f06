// SPDX-License-Identifier: GPL-3.0-or-later
// DateTimeFormat: the short date and long time formats of the regional
// settings, which turn a clock reading into the texts of a log line.
#pragma once

#include "platform/LocalClock.h"

#include <memory>
#include <string>

#ifndef _WIN32
#include <locale.h>
#endif

namespace quirindo {

class DateTimeFormat {
public:
    virtual ~DateTimeFormat() = default;

    // The date in the short date format, e.g. "14.03.2008" (German settings).
    virtual std::string ShortDate(const LocalDateTime& t) const = 0;
    // The time in the long time format, e.g. "09:07:05" (German settings).
    virtual std::string LongTime(const LocalDateTime& t) const = 0;
};

// The formats of the user's current regional settings, read anew at every
// call, so that a change shows in the next text.
// - Linux and other Unix systems: the LC_TIME category of the locale the
//   environment names (LC_ALL, then LC_TIME, then LANG), whatever setlocale
//   the program has called; its date (D_FMT) and time (T_FMT)
//   representations. When the environment names no installed locale, the
//   program's current locale.
// - Windows: the user's LOCALE_SSHORTDATE picture ("m/d/yy" when there is
//   none) and the long time picture built from LOCALE_ITLZERO, LOCALE_ITIME
//   and LOCALE_ITIMEMARKPOSN (see PictureFormat.h), with the locale's
//   separators, day-half texts and names, in UTF-8. Years, months and days
//   are the Gregorian ones, whatever calendar the locale counts in.
class UserDateTimeFormat final : public DateTimeFormat {
public:
    std::string ShortDate(const LocalDateTime& t) const override;
    std::string LongTime(const LocalDateTime& t) const override;
};

// The formats of one named locale, without touching the program's own:
// - Linux and other Unix systems: the LC_TIME formats of a C library locale
//   such as "de_DE.UTF-8".
// - Windows: the formats built as for the user's settings (see
//   UserDateTimeFormat) from a Windows locale such as "de-DE".
class LocaleDateTimeFormat final : public DateTimeFormat {
public:
    // nullptr when that locale is not installed.
    static std::unique_ptr<LocaleDateTimeFormat> Load(const std::string& localeName);
    ~LocaleDateTimeFormat() override;
    LocaleDateTimeFormat(const LocaleDateTimeFormat&) = delete;
    LocaleDateTimeFormat& operator=(const LocaleDateTimeFormat&) = delete;

    std::string ShortDate(const LocalDateTime& t) const override;
    std::string LongTime(const LocalDateTime& t) const override;

private:
#ifdef _WIN32
    explicit LocaleDateTimeFormat(std::wstring localeName) : localeName_(std::move(localeName)) {}
    std::wstring localeName_;
#else
    explicit LocaleDateTimeFormat(locale_t locale) : locale_(locale) {}
    locale_t locale_;
#endif
};

}  // namespace quirindo
