// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures.cpp: the typefaces, the encoders and the table of generated files.
#include "Pictures.h"

#include "Drawing.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QImageWriter>
#include <QTransform>

#include <stdexcept>

namespace quirindo::pictures {

namespace {

// 96 dots per inch in dots per metre, as Windows rounds it.
constexpr int kDotsPerMetre = 3780;

const QString kComicFamily = "Comic Neue";
const QString kSansFamily = "Liberation Sans";

void AddFont(const QString& file, const QString& family)
{
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(family)) {
        throw std::runtime_error("cannot load the font " + file.toStdString());
    }
}

QFont BoldFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    font.setKerning(true);
    return font;
}

QByteArray Write(QImage image, const char* format, int quality)
{
    const int dotsPerMetre = qRound(kDotsPerMetre * image.devicePixelRatio());
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        throw std::runtime_error("cannot encode a picture as " + std::string(format) + ": " +
                                 writer.errorString().toStdString());
    }
    return bytes;
}

QByteArray ReadSource(const QString& file)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + file.toStdString());
    }
    return source.readAll();
}

}  // namespace

void LoadFonts(const QString& assetsDir)
{
    const QString fonts = assetsDir + "/fonts/";
    AddFont(fonts + "ComicNeue-Regular.otf", kComicFamily);
    AddFont(fonts + "ComicNeue-Bold.otf", kComicFamily);
    AddFont(fonts + "LiberationSans-Bold.ttf", kSansFamily);
}

QFont LetteringFont(int pixelSize) { return BoldFont(kComicFamily, pixelSize); }

QFont LabelFont(int pixelSize) { return BoldFont(kSansFamily, pixelSize); }

QPainterPath TextPath(const QFont& font, const QString& text)
{
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    return path;
}

QPainterPath CentredTextPath(const QFont& font, const QString& text, QPointF centre)
{
    const QPainterPath path = TextPath(font, text);
    const QPointF shift = centre - path.boundingRect().center();
    return QTransform::fromTranslate(shift.x(), shift.y()).map(path);
}

QImage Canvas(QSize size, const QColor& ground, int scale)
{
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.setDotsPerMeterX(kDotsPerMetre * scale);
    image.setDotsPerMeterY(kDotsPerMetre * scale);
    image.fill(ground);
    return image;
}

void BeginPainting(QPainter& painter, QImage& image)
{
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QByteArray EncodeBmp(const QImage& image) { return Write(image.convertToFormat(QImage::Format_RGB888), "bmp", -1); }

QByteArray EncodeJpeg(const QImage& image) { return Write(image.convertToFormat(QImage::Format_RGB32), "jpeg", 90); }

QByteArray EncodePng(const QImage& image) { return Write(image, "png", -1); }

const std::vector<PictureFile>& PictureFiles()
{
    using Draw = QImage (*)(int scale);
    // A picture of the window at scale 1 ("name.bmp") and at scale 2 ("name@2x.bmp", the
    // name by which Qt knows a picture for a device pixel ratio of 2).
    const auto scaled = [](const QString& name, Encoding encoding, QSize size, Draw draw, int scale) {
        const QString file = scale == 1 ? name : QString(name).insert(name.lastIndexOf('.'), "@2x");
        return PictureFile{file, encoding, size * scale, [encoding, draw, scale](const QString&) {
                               return encoding == Encoding::Bmp ? EncodeBmp(draw(scale)) : EncodeJpeg(draw(scale));
                           }};
    };
    const auto bmp = [&scaled](const QString& name, QSize size, Draw draw, int scale) {
        return scaled(name, Encoding::Bmp, size, draw, scale);
    };
    const auto jpeg = [&scaled](const QString& name, Draw draw, int scale) {
        return scaled(name, Encoding::Jpeg, QSize(624, 521), draw, scale);
    };
    const auto png = [](int size) {
        return PictureFile{QString("icon/quirindo-%1.png").arg(size), Encoding::Png, QSize(size, size),
                           [size](const QString& assetsDir) { return EncodePng(Icon(assetsDir, size)); }};
    };
    static const std::vector<PictureFile> files = {
        bmp("question-mark.bmp", QSize(50, 50), QuestionMark, 1),
        bmp("light-bulb.bmp", QSize(50, 50), LightBulb, 1),
        bmp("red-cross.bmp", QSize(50, 50), RedCross, 1),
        bmp("ok-disc.bmp", QSize(50, 50), OkDisc, 1),
        bmp("cover.bmp", QSize(601, 137), Cover, 1),
        jpeg("win.jpg", Win, 1),
        jpeg("loss.jpg", Loss, 1),
        jpeg("legend.jpg", Legend, 1),
        bmp("question-mark.bmp", QSize(50, 50), QuestionMark, 2),
        bmp("light-bulb.bmp", QSize(50, 50), LightBulb, 2),
        bmp("red-cross.bmp", QSize(50, 50), RedCross, 2),
        bmp("ok-disc.bmp", QSize(50, 50), OkDisc, 2),
        bmp("cover.bmp", QSize(601, 137), Cover, 2),
        jpeg("win.jpg", Win, 2),
        jpeg("loss.jpg", Loss, 2),
        jpeg("legend.jpg", Legend, 2),
        PictureFile{"icon/quirindo.ico", Encoding::Ico, QSize(32, 32), IconIco},
        png(16),
        png(22),
        png(24),
        png(32),
        png(48),
        png(64),
        png(128),
        png(256),
        PictureFile{"icon/quirindo.svg", Encoding::Svg, QSize(256, 256),
                    [](const QString& assetsDir) { return ReadSource(assetsDir + "/src/icon.svg"); }},
    };
    return files;
}

}  // namespace quirindo::pictures
