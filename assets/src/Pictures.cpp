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

// These must equal the family names that the font files themselves report, because AddFont
// compares them and BoldFont asks Qt for them.
const QString kComicFamily = "Comic Neue";
const QString kSansFamily = "Liberation Sans";

// Checks the family as well as the load: with an unknown family Qt would quietly substitute
// another font, and the pictures would change without an error.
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
    // A size in pixels, not points, keeps the lettering independent of the resolution set on the
    // image.
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    // NoFontMerging stops Qt from taking a missing glyph out of some other installed font, which
    // would make the result depend on the machine.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    font.setKerning(true);
    return font;
}

// Takes the image by value, so setting the resolution leaves the caller's image alone. A quality
// of -1 selects the format's default.
QByteArray Write(QImage image, const char* format, int quality)
{
    // Derived from the pixel ratio: 3780 at ratio 1, 4725 at 1.25, 7560 at 2. Icon images do not
    // come from Canvas and get their resolution only here.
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

// Call this before drawing anything with lettering, and after the QGuiApplication exists, which
// Qt's font database needs. Throws at the first font that fails.
void LoadFonts(const QString& assetsDir)
{
    const QString fonts = assetsDir + "/fonts/";
    AddFont(fonts + "ComicNeue-Regular.otf", kComicFamily);
    AddFont(fonts + "ComicNeue-Bold.otf", kComicFamily);
    AddFont(fonts + "LiberationSans-Bold.ttf", kSansFamily);
}

QFont LetteringFont(int pixelSize) { return BoldFont(kComicFamily, pixelSize); }

QFont LabelFont(int pixelSize) { return BoldFont(kSansFamily, pixelSize); }

// The baseline lies at y = 0, so most of the ink has negative y. An empty text gives an empty
// path, which Legend relies on for its blank second lines.
QPainterPath TextPath(const QFont& font, const QString& text)
{
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    return path;
}

QPainterPath CentredTextPath(const QFont& font, const QString& text, QPointF centre)
{
    const QPainterPath path = TextPath(font, text);
    // Uses the bounds of the outline, not the font's metrics. If the bounds ran from (2, -16) to
    // (82, 0), their centre would be (42, -8), and a target of (47, 17) would shift the path by
    // (5, 25).
    const QPointF shift = centre - path.boundingRect().center();
    return QTransform::fromTranslate(shift.x(), shift.y()).map(path);
}

QImage Canvas(QSize size, const QColor& ground, qreal scale)
{
    // Multiplying a QSize by a real number rounds each side. PictureFiles computes its sizes with
    // the same multiplication, so the listed size and the canvas agree.
    QImage image(size * scale, QImage::Format_RGB32);
    // This makes painters use unscaled coordinates; without it a drawing at scale 2 would fill
    // only the top left quarter.
    image.setDevicePixelRatio(scale);
    image.setDotsPerMeterX(qRound(kDotsPerMetre * scale));
    image.setDotsPerMeterY(qRound(kDotsPerMetre * scale));
    image.fill(ground);
    return image;
}

// The hints come after begin because begin resets the painter's settings. The image must outlive
// the painting, and the painter must end before the pixels are read, as Icon does explicitly.
void BeginPainting(QPainter& painter, QImage& image)
{
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// 24 bits a pixel without alpha, so transparency would be lost here.
QByteArray EncodeBmp(const QImage& image) { return Write(image.convertToFormat(QImage::Format_RGB888), "bmp", -1); }

QByteArray EncodeJpeg(const QImage& image) { return Write(image.convertToFormat(QImage::Format_RGB32), "jpeg", 90); }

// Keeps the image's own format, so the icon's transparent ground survives.
QByteArray EncodePng(const QImage& image) { return Write(image, "png", -1); }

QString TwiceThePixels(const QString& file) { return QString(file).insert(file.lastIndexOf('.'), "@2x"); }

// The table is built once, on the first call, and the reference stays valid until the program
// ends. Building it draws nothing: each entry holds a function that draws and encodes when called
// with the assets directory.
const std::vector<PictureFile>& PictureFiles()
{
    static const std::vector<PictureFile> files = [] {
        struct WindowPicture {
            const char* file;
            Encoding encoding;
            QSize size;  // at scale 1
            QImage (*draw)(int scale);
        };
        // The sizes repeat those of the drawing functions, such as kMarkSize and kOverlaySize, so
        // a change to one needs the same change here.
        const WindowPicture pictures[] = {
            {"question-mark.bmp", Encoding::Bmp, QSize(50, 50), QuestionMark},
            {"light-bulb.bmp", Encoding::Bmp, QSize(50, 50), LightBulb},
            {"red-cross.bmp", Encoding::Bmp, QSize(50, 50), RedCross},
            {"ok-disc.bmp", Encoding::Bmp, QSize(50, 50), OkDisc},
            {"cover.bmp", Encoding::Bmp, QSize(601, 137), Cover},
            {"win.jpg", Encoding::Jpeg, QSize(624, 521), Win},
            {"loss.jpg", Encoding::Jpeg, QSize(624, 521), Loss},
            {"legend.jpg", Encoding::Jpeg, QSize(624, 521), Legend},
        };
        std::vector<PictureFile> list;
        // Every picture of the window at scale 1, then at scale 2.
        for (int scale : {1, 2}) {
            for (const WindowPicture& picture : pictures) {
                const QString file = scale == 1 ? picture.file : TwiceThePixels(picture.file);
                // Copied so that the lambda captures the pointer by value; a reference into
                // pictures would dangle once this initialiser returns.
                const auto draw = picture.draw;
                const bool bmp = picture.encoding == Encoding::Bmp;
                list.push_back({file, picture.encoding, picture.size * scale, [draw, bmp, scale](const QString&) {
                                    // Anything not marked Bmp is encoded as JPEG, so a window
                                    // picture in a third format needs a new branch.
                                    return bmp ? EncodeBmp(draw(scale)) : EncodeJpeg(draw(scale));
                                }});
            }
        }
        // The installer's pictures at each of its scales.
        struct InstallerPicture {
            const char* name;
            QSize size;  // at scale 1
            QImage (*draw)(const QString& assetsDir, qreal scale);
        };
        const InstallerPicture installerPictures[] = {
            {"header", kInstallerHeaderSize, InstallerHeader},
            {"finish", kInstallerFinishSize, InstallerFinish},
        };
        for (int percent : kInstallerScales) {
            const qreal scale = percent / 100.0;
            for (const InstallerPicture& picture : installerPictures) {
                const auto draw = picture.draw;
                // Name and percentage fill the pattern in turn: the header at 125 percent becomes
                // "installer/header-125.bmp" and is drawn at scale 1.25.
                list.push_back({QString("installer/%1-%2.bmp").arg(picture.name).arg(percent), Encoding::Bmp,
                                picture.size * scale,
                                [draw, scale](const QString& assetsDir) { return EncodeBmp(draw(assetsDir, scale)); }});
            }
        }
        // The size must match kIcoSide in Icon.cpp. IconIco already takes the assets directory and
        // returns bytes, so it needs no lambda.
        list.push_back({"icon/quirindo.ico", Encoding::Ico, QSize(32, 32), IconIco});
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            // Each size is rendered afresh from the vector source, not reduced from a larger
            // image, so small icons get their own anti-aliasing.
            list.push_back({QString("icon/quirindo-%1.png").arg(size), Encoding::Png, QSize(size, size),
                            [size](const QString& assetsDir) { return EncodePng(Icon(assetsDir, size)); }});
        }
        // The source file is passed through byte for byte; the size listed here has no effect on
        // it.
        list.push_back({"icon/quirindo.svg", Encoding::Svg, QSize(256, 256),
                        [](const QString& assetsDir) { return ReadSource(assetsDir + "/src/icon.svg"); }});
        return list;
    }();
    return files;
}

}  // namespace quirindo::pictures
