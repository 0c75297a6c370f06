// SPDX-License-Identifier: GPL-3.0-or-later
// readout: reads the stopwatch display from a picture of it taken off the
// screen (bench/xwatch --grab), by comparing the picture with the window's
// own rendering of every candidate reading. The window is the game's real
// TfmZahl, built in this process on the same X server, so a candidate
// rendered with the same font, style and palette matches the screen pixel
// for pixel; the best candidate and its distance (0: exact) are printed.
// Run it with the game's environment (QT_SCALE_FACTOR included): the
// display's painting at that scale is what the screen is compared with.
//
// Usage: readout PICTURE.ppm FROM TO
//   FROM, TO: the candidate readings, in hundredths of a second.
// Prints "reading=<seconds with two decimals>" and "distance=<sum of the
// absolute channel differences of the best candidate>".
#include "platform/Texts.h"
#include "ui/StopwatchDisplay.h"
#include "ui/TfmZahl.h"
#include "ui/WindowDesign.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The display's text for a count of hundredths, as the stopwatch writes it.
QString Reading(long hundredths)
{
    return QString::fromStdString(quirindo::Texts::StopwatchReading(static_cast<std::int32_t>(hundredths / 100),
                                                                    static_cast<std::int32_t>(hundredths / 10 % 10),
                                                                    static_cast<std::int32_t>(hundredths % 10)));
}

long Distance(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        return std::numeric_limits<long>::max();
    }
    long sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x])) +
                   std::abs(qBlue(pa[x]) - qBlue(pb[x]));
        }
    }
    return sum;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: readout PICTURE.ppm FROM TO\n");
        return 2;
    }
    QApplication application(argc, argv);
    const QImage screen = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (screen.isNull()) {
        std::fprintf(stderr, "readout: cannot read %s\n", argv[1]);
        return 2;
    }
    const long from = std::atol(argv[2]);
    const long to = std::atol(argv[3]);

    quirindo::TfmZahl window([] { return std::int64_t{0}; });
    window.show();
    QApplication::processEvents();
    const QRect display = window.StaticText2->geometry();

    long best = -1;
    long bestDistance = std::numeric_limits<long>::max();
    for (long candidate = from; candidate <= to; ++candidate) {
        window.StaticText2->setText(Reading(candidate));
        const QImage rendered = window.grab(display).toImage().convertToFormat(QImage::Format_RGB32);
        const long distance = Distance(screen, rendered);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    std::printf("reading=%ld.%02ld\ndistance=%ld\n", best / 100, best % 100, bestDistance);
    return 0;
}
