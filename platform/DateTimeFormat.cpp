// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DateTimeFormat.h"

#ifdef _WIN32
#include "platform/PictureFormat.h"
#include "platform/WideText.h"

#include <cstdlib>
#include <windows.h>
#else
#include <ctime>
#include <langinfo.h>
#endif

namespace quirindo {

#ifdef _WIN32

namespace {

// A value of the named locale, read now; nullptr names the user's current
// settings (LOCALE_NAME_USER_DEFAULT). The wide call gives the texts of
// every locale, also those outside the ANSI code page.
std::string LocaleText(const wchar_t* localeName, LCTYPE type)
{
    wchar_t buffer[128] = {};  // a locale's values are at most 80 characters
    const int length = GetLocaleInfoEx(localeName, type, buffer, 128);
    return length > 1 ? Utf8FromWide({buffer, static_cast<std::size_t>(length - 1)}) : std::string();
}

// A numeric locale value; one the locale does not supply counts as 0.
int LocaleNumber(const wchar_t* localeName, LCTYPE type)
{
    const std::string text = LocaleText(localeName, type);
    return text.empty() ? 0 : std::atoi(text.c_str());
}

PictureLocale PictureLocaleOf(const wchar_t* localeName)
{
    PictureLocale locale;
    auto take = [localeName](std::string& target, LCTYPE type) {
        std::string value = LocaleText(localeName, type);
        if (!value.empty()) {
            target = std::move(value);
        }
    };
    take(locale.dateSeparator, LOCALE_SDATE);
    take(locale.timeSeparator, LOCALE_STIME);
    locale.dateSeparator = SeparatorText(locale.dateSeparator);
    locale.timeSeparator = SeparatorText(locale.timeSeparator);
    take(locale.amText, LOCALE_S1159);
    take(locale.pmText, LOCALE_S2359);
    for (std::size_t i = 0; i < 12; ++i) {
        take(locale.shortMonthNames[i], static_cast<LCTYPE>(LOCALE_SABBREVMONTHNAME1 + i));
        take(locale.longMonthNames[i], static_cast<LCTYPE>(LOCALE_SMONTHNAME1 + i));
    }
    // The locale counts the days from Monday (DAYNAME1) to Sunday (DAYNAME7).
    for (std::size_t i = 0; i < 7; ++i) {
        const std::size_t sundayFirst = (i + 1) % 7;
        take(locale.shortDayNames[sundayFirst], static_cast<LCTYPE>(LOCALE_SABBREVDAYNAME1 + i));
        take(locale.longDayNames[sundayFirst], static_cast<LCTYPE>(LOCALE_SDAYNAME1 + i));
    }
    return locale;
}

std::string ShortDateIn(const wchar_t* localeName, const LocalDateTime& t)
{
    return FormatPicture(ShortDatePicture(LocaleText(localeName, LOCALE_SSHORTDATE)), t, PictureLocaleOf(localeName));
}

std::string LongTimeIn(const wchar_t* localeName, const LocalDateTime& t)
{
    const std::string picture =
        LongTimePicture(LocaleNumber(localeName, LOCALE_ITLZERO), LocaleNumber(localeName, LOCALE_ITIME),
                        LocaleNumber(localeName, LOCALE_ITIMEMARKPOSN));
    return FormatPicture(picture, t, PictureLocaleOf(localeName));
}

}  // namespace

std::string UserDateTimeFormat::ShortDate(const LocalDateTime& t) const
{
    return ShortDateIn(LOCALE_NAME_USER_DEFAULT, t);
}

std::string UserDateTimeFormat::LongTime(const LocalDateTime& t) const
{
    return LongTimeIn(LOCALE_NAME_USER_DEFAULT, t);
}

std::unique_ptr<LocaleDateTimeFormat> LocaleDateTimeFormat::Load(const std::string& localeName)
{
    std::wstring name = WideFromUtf8(localeName);
    if (name.empty() || !IsValidLocaleName(name.c_str())) {
        return nullptr;
    }
    return std::unique_ptr<LocaleDateTimeFormat>(new LocaleDateTimeFormat(std::move(name)));
}

LocaleDateTimeFormat::~LocaleDateTimeFormat() = default;

std::string LocaleDateTimeFormat::ShortDate(const LocalDateTime& t) const
{
    return ShortDateIn(localeName_.c_str(), t);
}

std::string LocaleDateTimeFormat::LongTime(const LocalDateTime& t) const { return LongTimeIn(localeName_.c_str(), t); }

#else

namespace {

std::tm ToTm(const LocalDateTime& t)
{
    std::tm fields{};
    fields.tm_year = t.year - 1900;
    fields.tm_mon = t.month - 1;
    fields.tm_mday = t.day;
    fields.tm_hour = t.hour;
    fields.tm_min = t.minute;
    fields.tm_sec = t.second;
    fields.tm_wday = t.DayOfWeek();
    fields.tm_yday = t.DayOfYear();
    fields.tm_isdst = -1;
    return fields;
}

// strftime with the given locale, or with the program's current locale when
// it is (locale_t)0. strftime gives 0 both for an empty text and for a buffer
// too small, so the buffer grows a few times before the text counts as empty.
std::string Format(const char* picture, const LocalDateTime& t, locale_t locale)
{
    if (picture == nullptr || picture[0] == '\0') {
        return {};
    }
    const std::tm fields = ToTm(t);
    std::string buffer(64, '\0');
    for (int attempt = 0; attempt < 6; ++attempt) {
        const std::size_t length = locale != locale_t{}
                                       ? strftime_l(buffer.data(), buffer.size(), picture, &fields, locale)
                                       : std::strftime(buffer.data(), buffer.size(), picture, &fields);
        if (length > 0) {
            buffer.resize(length);
            return buffer;
        }
        buffer.assign(buffer.size() * 4, '\0');
    }
    return {};
}

std::string FormatIn(nl_item item, const LocalDateTime& t, locale_t locale)
{
    const char* picture = locale != locale_t{} ? nl_langinfo_l(item, locale) : nl_langinfo(item);
    return Format(picture, t, locale);
}

// The LC_TIME locale the environment names, read now; (locale_t)0 when the
// environment names none that is installed.
class EnvironmentLocale {
public:
    EnvironmentLocale() : locale_(newlocale(LC_TIME_MASK, "", locale_t{})) {}
    ~EnvironmentLocale()
    {
        if (locale_ != locale_t{}) {
            freelocale(locale_);
        }
    }
    EnvironmentLocale(const EnvironmentLocale&) = delete;
    EnvironmentLocale& operator=(const EnvironmentLocale&) = delete;
    locale_t Get() const { return locale_; }

private:
    locale_t locale_;
};

}  // namespace

std::string UserDateTimeFormat::ShortDate(const LocalDateTime& t) const
{
    const EnvironmentLocale locale;
    return FormatIn(D_FMT, t, locale.Get());
}

std::string UserDateTimeFormat::LongTime(const LocalDateTime& t) const
{
    const EnvironmentLocale locale;
    return FormatIn(T_FMT, t, locale.Get());
}

std::unique_ptr<LocaleDateTimeFormat> LocaleDateTimeFormat::Load(const std::string& localeName)
{
    const locale_t locale = newlocale(LC_TIME_MASK, localeName.c_str(), locale_t{});
    if (locale == locale_t{}) {
        return nullptr;
    }
    return std::unique_ptr<LocaleDateTimeFormat>(new LocaleDateTimeFormat(locale));
}

LocaleDateTimeFormat::~LocaleDateTimeFormat() { freelocale(locale_); }

std::string LocaleDateTimeFormat::ShortDate(const LocalDateTime& t) const { return FormatIn(D_FMT, t, locale_); }

std::string LocaleDateTimeFormat::LongTime(const LocalDateTime& t) const { return FormatIn(T_FMT, t, locale_); }

#endif

}  // namespace quirindo
