// SPDX-License-Identifier: GPL-3.0-or-later
// PictureMatch.cpp: the pixel comparison with a tolerance.
#include "PictureMatch.h"

#include <algorithm>
#include <cstdlib>

namespace quirindo::testing {

namespace {

// The worst single channel counts, not the sum: red, green, blue, alpha of (10, 20, 30, 255)
// against (12, 20, 21, 255) give 9, just over the default tolerance of 8.
int LargestChannelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

}  // namespace

QString PictureDifference(const QImage& actual, const QImage& expected, PictureTolerance tolerance)
{
    // Must come before the pixel loops, which use the bounds of one image to read both.
    if (actual.size() != expected.size()) {
        return QStringLiteral("the picture is %1 x %2 pixels, expected %3 x %4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    // Premultiplied: a nearly transparent pixel may take any colour without showing it.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qint64 different = 0;
    int largest = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y) {
        // The cast to QRgb relies on the conversion above to a format with 32 bits per pixel.
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int difference = LargestChannelDifference(rowA[x], rowB[x]);
            largest = std::max(largest, difference);
            if (difference > tolerance.channel) {
                // Tests the count before it grows, so the message names the first differing pixel,
                // row by row from the top.
                if (different++ == 0) {
                    first = QPoint(x, y);
                }
            }
        }
    }
    const qint64 pixels = qint64(a.width()) * a.height();
    // The limit itself still matches: at the default share, 100 x 100 pixels may hold 10 different
    // ones, but not 11. Two empty images return here too (0 <= 0), before the percentage would
    // divide by zero.
    if (different <= tolerance.share * double(pixels)) {
        return {};
    }
    return QStringLiteral("%1 of %2 pixels (%3 %) differ by more than %4 levels, first at (%5, %6); "
                          "the largest difference is %7 levels")
        .arg(different)
        .arg(pixels)
        .arg(100.0 * double(different) / double(pixels), 0, 'f', 2)
        .arg(tolerance.channel)
        .arg(first.x())
        .arg(first.y())
        .arg(largest);
}

}  // namespace quirindo::testing
