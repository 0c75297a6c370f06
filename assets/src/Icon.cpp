// SPDX-License-Identifier: GPL-3.0-or-later
// Icon.cpp: the program's icon, drawn from src/icon.svg, and its 16-colour .ico form.
#include "Drawing.h"
#include "Pictures.h"

#include <QBuffer>
#include <QDataStream>
#include <QSvgRenderer>

#include <array>
#include <limits>
#include <stdexcept>

namespace quirindo::pictures {

namespace {

constexpr int kIcoSide = 32;

// The standard Windows palette of 16 colours, in its usual order.
constexpr std::array<QRgb, 16> kPalette = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

// The icon has no red or purple; its dark edges must not turn into either.
constexpr std::array<bool, 16> kUsed = {
    true, false, true, true, true, false, true, true, true, false, true, true, true, false, true, true,
};

int NearestColour(QRgb pixel)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int index = 0; index < int(kPalette.size()); ++index) {
        if (!kUsed[index]) {
            continue;
        }
        const int dr = qRed(pixel) - qRed(kPalette[index]);
        const int dg = qGreen(pixel) - qGreen(kPalette[index]);
        const int db = qBlue(pixel) - qBlue(kPalette[index]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

QImage Icon(const QString& assetsDir, int size)
{
    QSvgRenderer renderer(assetsDir + "/src/icon.svg");
    if (!renderer.isValid()) {
        throw std::runtime_error("cannot read " + (assetsDir + "/src/icon.svg").toStdString());
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter;
    BeginPainting(painter, image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray IconIco(const QString& assetsDir)
{
    const QImage icon = Icon(assetsDir, kIcoSide);
    constexpr int xorRowBytes = kIcoSide / 2;  // 4 bits a pixel, already a multiple of 4
    constexpr int andRowBytes = 4;             // 1 bit a pixel, padded to 32 bits
    constexpr quint32 headerBytes = 40;
    constexpr quint32 imageBytes = headerBytes + 16 * 4 + kIcoSide * (xorRowBytes + andRowBytes);

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // ICONDIR, then one ICONDIRENTRY.
    out << quint16(0) << quint16(1) << quint16(1);
    out << quint8(kIcoSide) << quint8(kIcoSide) << quint8(16) << quint8(0) << quint16(1) << quint16(4) << imageBytes
        << quint32(6 + 16);
    // BITMAPINFOHEADER: the height counts the colour bitmap and the mask together.
    out << headerBytes << qint32(kIcoSide) << qint32(2 * kIcoSide) << quint16(1) << quint16(4) << quint32(0)
        << quint32(kIcoSide * (xorRowBytes + andRowBytes)) << qint32(0) << qint32(0) << quint32(16) << quint32(0);
    for (QRgb colour : kPalette) {  // RGBQUAD: blue, green, red, reserved
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
    }
    // Both bitmaps run bottom-up. A transparent pixel has mask bit 1 and colour index 0.
    const auto opaque = [&icon](int x, int y) { return qAlpha(icon.pixel(x, y)) >= 128; };
    for (int y = kIcoSide - 1; y >= 0; --y) {
        for (int x = 0; x < kIcoSide; x += 2) {
            const int high = opaque(x, y) ? NearestColour(icon.pixel(x, y)) : 0;
            const int low = opaque(x + 1, y) ? NearestColour(icon.pixel(x + 1, y)) : 0;
            out << quint8(high << 4 | low);
        }
    }
    for (int y = kIcoSide - 1; y >= 0; --y) {
        for (int byte = 0; byte < andRowBytes; ++byte) {
            quint8 bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (!opaque(byte * 8 + bit, y)) {
                    bits |= quint8(0x80 >> bit);
                }
            }
            out << bits;
        }
    }
    return bytes;
}

}  // namespace quirindo::pictures
