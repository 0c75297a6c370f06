// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureFormat.h"

#include <cctype>
#include <cstddef>
#include <string_view>

namespace quirindo {

namespace {

// Builds picture strings from locale values and renders them against a local time.
// ShortDatePicture and LongTimePicture translate Windows' settings into the picture language that
// FormatPicture reads, so their results are meant to be passed on to it. FormatPicture walks the
// picture once from left to right, consuming a quoted text, a separator or a run of equal letters
// per turn. Two facts reach beyond the current field: whether a day-half field stands anywhere,
// and whether the last field was an hour.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The cast is needed because a negative char is undefined for isalpha. In the C locale the bytes
// of a UTF-8 character beyond ASCII are no letters, so they are copied one by one, unchanged.
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Whether the picture holds `token` at `pos`, without regard to case.
bool HasAt(std::string_view picture, std::size_t pos, std::string_view token)
{
    // pos must not exceed the size, or the unsigned subtraction wraps and the comparison reads
    // past the end.
    if (picture.size() - pos < token.size()) {
        return false;
    }
    for (std::size_t i = 0; i < token.size(); ++i) {
        // Only the picture's side is lowered, so tokens must be given in lower case.
        if (Lower(picture[pos + i]) != token[i]) {
            return false;
        }
    }
    return true;
}

// Pads with zeros but never cuts: 7 with two digits gives "07", 14 with one digit stays "14".
std::string Number(int value, int digits)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < digits) {
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    }
    return text;
}

// Whether the picture has a day-half field outside quoted text.
bool HasDayHalf(std::string_view picture)
{
    // Holds the open quote character; the other kind of quote inside the text is ordinary text and
    // does not close it.
    char quote = '\0';
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (quote != '\0') {
            quote = c == quote ? '\0' : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (HasAt(picture, i, "ampm") || HasAt(picture, i, "am/pm") || HasAt(picture, i, "a/p")) {
            return true;
        }
    }
    return false;
}

// The day-half text of am/pm or a/p, in the case of the picture's letter.
std::string DayHalfIn(char pictureLetter, std::string_view text)
{
    // The first letter of the mark decides for the whole text: "Am/pm" gives "AM" or "PM".
    std::string result(text);
    if (std::isupper(static_cast<unsigned char>(pictureLetter))) {
        for (char& c : result) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return result;
}

}  // namespace

std::string FormatPicture(const std::string& picture, const LocalDateTime& t, const PictureLocale& locale)
{
    // Determined before rendering, because in "h:mm AMPM" the hour is written before the mark is
    // reached.
    const bool twelveHours = HasDayHalf(picture);
    const bool afternoon = t.hour >= 12;
    std::string out;
    // Quoted text, separators and other non-letters leave this flag as it is, which lets the
    // minutes in "hh:mm" be recognised across the colon.
    bool afterHour = false;  // the last field was an hour: m means minutes
    std::size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        const char lower = Lower(c);
        if (c == '"' || c == '\'') {
            const std::size_t end = picture.find(c, i + 1);
            // A quote that is never closed runs to the end of the picture.
            const std::size_t stop = end == std::string::npos ? picture.size() : end;
            out.append(picture, i + 1, stop - i - 1);
            i = end == std::string::npos ? stop : end + 1;
            continue;
        }
        if (lower == 'a') {
            if (HasAt(picture, i, "am/pm")) {
                out += DayHalfIn(c, afternoon ? "pm" : "am");
                i += 5;
            } else if (HasAt(picture, i, "ampm")) {
                out += afternoon ? locale.pmText : locale.amText;
                i += 4;
            } else if (HasAt(picture, i, "a/p")) {
                out += DayHalfIn(c, afternoon ? "p" : "a");
                i += 3;
            } else {
                out += c;
                ++i;
            }
            afterHour = false;
            continue;
        }
        if (c == '/') {
            out += locale.dateSeparator;
            ++i;
            continue;
        }
        if (c == ':') {
            out += locale.timeSeparator;
            ++i;
            continue;
        }
        if (!IsLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        std::size_t count = 1;
        // Upper and lower case count as one run, so "Mm" is a single two-letter field.
        while (i + count < picture.size() && Lower(picture[i + count]) == lower) {
            ++count;
        }
        const int n = static_cast<int>(count);
        bool isHour = false;
        switch (lower) {
        case 'd':
            if (n <= 2) {
                out += Number(t.day, n);
            } else {
                const auto day = static_cast<std::size_t>(t.DayOfWeek());
                out += n == 3 ? locale.shortDayNames[day] : locale.longDayNames[day];
            }
            break;
        case 'm':
            // In "mm hh:mm mm" only the middle field is minutes: it clears the flag again, so the
            // last one is the month. Three or more letters name the month even after an hour.
            if (afterHour && n <= 2) {
                out += Number(t.minute, n);
            } else if (n <= 2) {
                out += Number(t.month, n);
            } else {
                const auto month = static_cast<std::size_t>(t.month - 1);
                out += n == 3 ? locale.shortMonthNames[month] : locale.longMonthNames[month];
            }
            break;
        // 2009 % 100 is 9, padded to "09"; a single y is padded as well.
        case 'y': out += n <= 2 ? Number(t.year % 100, 2) : Number(t.year, 4); break;
        case 'h': {
            int hour = t.hour;
            if (twelveHours) {
                // Hours 0 and 12 both show as 12, and 21 shows as 9.
                hour = hour % 12 == 0 ? 12 : hour % 12;
            }
            out += Number(hour, n >= 2 ? 2 : 1);
            isHour = true;
            break;
        }
        case 'n': out += Number(t.minute, n >= 2 ? 2 : 1); break;
        case 's': out += Number(t.second, n >= 2 ? 2 : 1); break;
        case 'z': out += Number(t.millisecond, n >= 3 ? 3 : 1); break;
        // A run of letters without a meaning is copied whole in its own case, and ends the effect
        // of a preceding hour.
        default: out.append(picture, i, count); break;
        }
        afterHour = isHour;
        i += count;
    }
    return out;
}

std::string ShortDatePicture(const std::string& localeShortDate)
{
    // Returned without quotes, so its slashes become the locale's date separator when rendered.
    if (localeShortDate.empty()) {
        return "m/d/yy";
    }
    std::string picture;
    std::size_t i = 0;
    while (i < localeShortDate.size()) {
        const char c = localeShortDate[i];
        const char lower = Lower(c);
        if (c == '\'') {
            const std::size_t end = localeShortDate.find(c, i + 1);
            // The quotes are copied along with the text; FormatPicture removes them later.
            const std::size_t stop = end == std::string::npos ? localeShortDate.size() : end + 1;
            picture.append(localeShortDate, i, stop - i);
            i = stop;
            continue;
        }
        // "d/M h" becomes "d'/'M 'h'": the date fields stay bare, while the slash and the h lose
        // their meaning to FormatPicture.
        if (lower == 'd' || lower == 'm' || lower == 'y') {
            picture += c;
        } else if (IsLetter(c) || c == '/' || c == ':' || c == '"') {
            // A field or a separator to FormatPicture; itself to Windows.
            picture += '\'';
            picture += c;
            picture += '\'';
        } else {
            picture += c;
        }
        ++i;
    }
    return picture;
}

std::string SeparatorText(const std::string& localeSeparator)
{
    std::string text = localeSeparator;
    std::erase(text, '\'');
    return text;
}

std::string LongTimePicture(int leadingZero, int clock24, int markInFront)
{
    std::string picture = leadingZero != 0 ? "hh" : "h";
    picture += ":mm:ss";
    if (clock24 == 0) {
        // The mark does more than add text: its presence makes FormatPicture count hours 1..12.
        // With a 24-hour clock markInFront has no effect.
        picture = markInFront != 0 ? "AMPM " + picture : picture + " AMPM";
    }
    return picture;
}

}  // namespace quirindo
