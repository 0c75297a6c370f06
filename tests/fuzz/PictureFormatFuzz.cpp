// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the locale picture formatter. Any picture, any locale texts
// and any date and time within their ranges: FormatPicture neither crashes
// nor reads outside its input (the sanitize build checks every string index),
// and a picture without fields, quotes or separators comes back unchanged.
#include "platform/PictureFormat.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Whether every character of the picture stands for itself.
bool OnlyLiterals(const std::string& picture)
{
    for (const char c : picture) {
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == '/' || c == ':') {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    quirindo::LocalDateTime t;
    t.year = input.ConsumeIntegralInRange(1, 9999);
    t.month = input.ConsumeIntegralInRange(1, 12);
    t.day = input.ConsumeIntegralInRange(1, 31);
    t.hour = input.ConsumeIntegralInRange(0, 23);
    t.minute = input.ConsumeIntegralInRange(0, 59);
    t.second = input.ConsumeIntegralInRange(0, 60);
    t.millisecond = input.ConsumeIntegralInRange(0, 999);

    quirindo::PictureLocale locale;
    locale.dateSeparator = input.ConsumeRandomLengthString(4);
    locale.timeSeparator = input.ConsumeRandomLengthString(4);
    locale.amText = input.ConsumeRandomLengthString(8);
    locale.pmText = input.ConsumeRandomLengthString(8);
    locale.shortMonthNames[static_cast<std::size_t>(t.month - 1)] = input.ConsumeRandomLengthString(16);
    locale.longDayNames[static_cast<std::size_t>(t.DayOfWeek())] = input.ConsumeRandomLengthString(16);
    const std::string picture = input.ConsumeRemainingBytesAsString();

    const std::string text = quirindo::FormatPicture(picture, t, locale);
    if (OnlyLiterals(picture) && text != picture) {
        std::fprintf(stderr, "FormatPicture changed a picture without fields\n");
        std::abort();
    }
    return 0;
}
