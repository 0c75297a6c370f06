// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures.h: the window's pictures and icon, drawn by code, and the files that store them.
//
// Every picture is drawn here with QPainter (the icon from src/icon.svg) in the typefaces
// of assets/fonts, never the system's. Anti-aliased edges still come out a level or two
// apart on different machines. The regeneration tool writes the files; the picture tests
// compare them with what these functions draw now, within that difference.
// Everything here needs a QGuiApplication, and LoadFonts must have been called first.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace quirindo::pictures {

// Registers the fonts in <assetsDir>/fonts with Qt; the lettering uses only those, never
// the system's fonts. Throws std::runtime_error naming a font that cannot be loaded.
void LoadFonts(const QString& assetsDir);

// Every picture is drawn at a scale of 1 or 2: scale 2 draws the same picture with twice
// the pixels each way, for screens with a device pixel ratio of 2 (see Canvas).

// The four marks, 50 x 50 pixels each, on their grounds (white; silver grey for the bulb).
QImage QuestionMark(int scale);
QImage LightBulb(int scale);
QImage RedCross(int scale);
QImage OkDisc(int scale);

// The cover cartoon, 601 x 137 pixels.
QImage Cover(int scale);

// The overlays, 624 x 521 pixels, composed for the visible top-left 616 x 487 pixels.
QImage Win(int scale);
QImage Loss(int scale);
QImage Legend(int scale);

// The Windows installer's pictures, drawn at a scale of 1 to 2 for the screen's scaling
// (1.25 for 125 %): the header of its pages, 150 x 57 pixels at scale 1, and the side of its
// finish page, 164 x 314. They use the icon of <assetsDir>/src/icon.svg.
inline constexpr QSize kInstallerHeaderSize(150, 57);
inline constexpr QSize kInstallerFinishSize(164, 314);
QImage InstallerHeader(const QString& assetsDir, qreal scale);
QImage InstallerFinish(const QString& assetsDir, qreal scale);

// The scales, in percent, at which the installer's pictures are stored: the installer
// shows the largest that fits its place unscaled, so it stays sharp at these scalings.
inline constexpr int kInstallerScales[] = {100, 125, 150, 200};

// The icon drawn from <assetsDir>/src/icon.svg at size x size pixels, with alpha.
QImage Icon(const QString& assetsDir, int size);

// The 32 x 32 icon in 16 colours (the standard Windows palette) with its transparency
// mask, as the bytes of an .ico file.
QByteArray IconIco(const QString& assetsDir);

// How a file is stored. A regeneration matches the SVG byte for byte (it is a copy) and
// every other file pixel for pixel within the tolerance of anti-aliasing.
enum class Encoding {
    Bmp,   // uncompressed 24-bit BMP
    Jpeg,  // baseline JFIF at 96 dpi (192 dpi for the @2x pictures)
    Png,   // PNG with alpha
    Ico,   // 16-colour ICO
    Svg,   // a copy of the SVG source
};

struct PictureFile {
    QString file;  // path below the assets folder, e.g. "question-mark.bmp" or "question-mark@2x.bmp"
    Encoding encoding;
    QSize size;                                                  // in pixels
    std::function<QByteArray(const QString& assetsDir)> render;  // the file's bytes
};

// Every generated file below assets/, in a fixed order.
const std::vector<PictureFile>& PictureFiles();

// The name of a picture's drawing at scale 2: "question-mark.bmp" gives
// "question-mark@2x.bmp", the name by which Qt knows a picture for a device pixel ratio of 2.
QString TwiceThePixels(const QString& file);

// The encoders used for the files: BMP from RGB888 (BI_RGB, 24 bits per pixel), JPEG
// baseline quality 90, PNG; all three record 96 dpi times the image's device pixel ratio.
QByteArray EncodeBmp(const QImage& image);
QByteArray EncodeJpeg(const QImage& image);
QByteArray EncodePng(const QImage& image);

}  // namespace quirindo::pictures
