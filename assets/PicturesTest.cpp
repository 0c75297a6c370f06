// SPDX-License-Identifier: GPL-3.0-or-later
// PicturesTest: the committed pictures are stored as the window expects them, and the
// sources in src/ still draw those pictures.
#include "Pictures.h"
#include "Drawing.h"
#include "tests/support/PictureMatch.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSvgRenderer>
#include <QTest>

using namespace quirindo::pictures;
using quirindo::testing::PictureDifference;
using quirindo::testing::PictureTolerance;

Q_DECLARE_METATYPE(quirindo::pictures::Encoding)
Q_DECLARE_METATYPE(quirindo::testing::PictureTolerance)

namespace {

const QString kAssets = QStringLiteral(QUIRINDO_ASSETS);

QByteArray ReadAsset(const QString& file)
{
    QFile stored(kAssets + "/" + file);
    return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
}

unsigned Little16(const QByteArray& bytes, qsizetype at) { return quint8(bytes[at]) | quint8(bytes[at + 1]) << 8; }

quint32 Little32(const QByteArray& bytes, qsizetype at)
{
    return Little16(bytes, at) | quint32(Little16(bytes, at + 2)) << 16;
}

unsigned Big16(const QByteArray& bytes, qsizetype at) { return quint8(bytes[at]) << 8 | quint8(bytes[at + 1]); }

QImage Decode(const QByteArray& bytes, const QByteArray& format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

const char* FormatOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Bmp: return "bmp";
    case Encoding::Jpeg: return "jpeg";
    case Encoding::Png: return "png";
    case Encoding::Ico: return "ico";
    case Encoding::Svg: return "svg";
    }
    return "";
}

// How closely a picture drawn again must match its file. Each pixel of the ICO takes the
// nearest of 16 colours, so an edge pixel that another machine draws a level apart may
// come out in a neighbouring colour: a few such pixels are allowed there.
PictureTolerance ToleranceFor(Encoding encoding)
{
    return encoding == Encoding::Ico ? PictureTolerance{.share = 0.005} : PictureTolerance{};
}

// The question mark in `colour`, drawn `offset` pixels away from its place.
QImage QuestionMarkDrawn(const QColor& colour, QPointF offset)
{
    QImage image = Canvas(QSize(50, 50), Qt::white);
    QPainter painter;
    BeginPainting(painter, image);
    painter.translate(offset);
    PaintQuestionMark(painter, colour);
    painter.end();
    return image;
}

// `image` with `count` pixels on the edges of its shapes (where a pixel differs from its
// right-hand neighbour) `levels` apart in every channel: how another machine's
// anti-aliasing differs.
QImage EdgePixelsOff(QImage image, int count, int levels)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height() && count > 0; y += 7) {
        for (int x = 0; x + 1 < image.width() && count > 0; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel != image.pixel(x + 1, y)) {
                const auto off = [levels](int channel) {
                    return channel + levels <= 255 ? channel + levels : channel - levels;
                };
                image.setPixel(x, y, qRgb(off(qRed(pixel)), off(qGreen(pixel)), off(qBlue(pixel))));
                --count;
                break;
            }
        }
    }
    return image;
}

// `image` with everything moved one pixel down, through the JPEG encoder.
QImage MovedDownAsJpeg(const QImage& image)
{
    QImage moved = image.copy();
    QPainter painter(&moved);
    painter.drawImage(0, 1, image);
    painter.end();
    return Decode(EncodeJpeg(moved), "jpeg");
}

// The image at half its width and height, each pixel the mean of a square of four.
QImage Halved(const QImage& image)
{
    QImage half(image.size() / 2, QImage::Format_ARGB32);
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            int red = 0, green = 0, blue = 0;
            for (const QRgb pixel : {image.pixel(2 * x, 2 * y), image.pixel(2 * x + 1, 2 * y),
                                     image.pixel(2 * x, 2 * y + 1), image.pixel(2 * x + 1, 2 * y + 1)}) {
                red += qRed(pixel);
                green += qGreen(pixel);
                blue += qBlue(pixel);
            }
            half.setPixel(x, y, qRgb((red + 2) / 4, (green + 2) / 4, (blue + 2) / 4));
        }
    }
    return half;
}

void CheckBmp(const QByteArray& bytes, QSize size, int dpi)
{
    const quint32 rowBytes = (size.width() * 3 + 3) / 4 * 4;
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(Little32(bytes, 2), quint32(bytes.size()));
    QCOMPARE(Little32(bytes, 10), 14u + 40u);  // pixels right after the headers
    QCOMPARE(Little32(bytes, 14), 40u);        // BITMAPINFOHEADER
    QCOMPARE(qint32(Little32(bytes, 18)), size.width());
    QCOMPARE(qint32(Little32(bytes, 22)), size.height());  // positive: bottom-up
    QCOMPARE(Little16(bytes, 26), 1u);                     // planes
    QCOMPARE(Little16(bytes, 28), 24u);                    // bits per pixel
    QCOMPARE(Little32(bytes, 30), 0u);                     // BI_RGB: not compressed
    QCOMPARE(qRound(Little32(bytes, 38) * 0.0254), dpi);   // pixels per metre, as dots per inch
    QCOMPARE(qRound(Little32(bytes, 42) * 0.0254), dpi);
    QCOMPARE(quint32(bytes.size()), 54 + rowBytes * size.height());
}

void CheckJpeg(const QByteArray& bytes, QSize size, int dpi)
{
    QCOMPARE(Big16(bytes, 0), 0xffd8u);  // SOI
    QCOMPARE(Big16(bytes, 2), 0xffe0u);  // APP0 first
    QCOMPARE(bytes.mid(6, 5), QByteArray("JFIF", 5));
    QCOMPARE(int(bytes[13]), 1);  // density in dots per inch
    QCOMPARE(Big16(bytes, 14), unsigned(dpi));
    QCOMPARE(Big16(bytes, 16), unsigned(dpi));
    // Walk the segments up to the start of the scan: exactly one frame header, baseline.
    QList<unsigned> frames;
    qsizetype at = 2;
    while (at + 4 <= bytes.size() && Big16(bytes, at) != 0xffda) {
        const unsigned marker = Big16(bytes, at);
        QVERIFY2((marker & 0xff00) == 0xff00, "a segment does not start with a marker");
        const bool startOfFrame =
            marker >= 0xffc0 && marker <= 0xffcf && marker != 0xffc4 && marker != 0xffc8 && marker != 0xffcc;
        if (startOfFrame) {
            frames.append(marker);
            QCOMPARE(Big16(bytes, at + 5), unsigned(size.height()));
            QCOMPARE(Big16(bytes, at + 7), unsigned(size.width()));
        }
        at += 2 + Big16(bytes, at + 2);
    }
    QCOMPARE(frames, QList<unsigned>{0xffc0u});         // SOF0; no SOF2, so not progressive
    QCOMPARE(Big16(bytes, bytes.size() - 2), 0xffd9u);  // EOI
}

void CheckIco(const QByteArray& bytes)
{
    QCOMPARE(Little16(bytes, 0), 0u);
    QCOMPARE(Little16(bytes, 2), 1u);  // an icon
    QCOMPARE(Little16(bytes, 4), 1u);  // with one image
    QCOMPARE(quint8(bytes[6]), quint8(32));
    QCOMPARE(quint8(bytes[7]), quint8(32));
    QCOMPARE(quint8(bytes[8]), quint8(16));  // colours
    QCOMPARE(Little16(bytes, 12), 4u);       // bits per pixel
    const quint32 offset = Little32(bytes, 18);
    QCOMPARE(Little32(bytes, 14), quint32(bytes.size()) - offset);
    QCOMPARE(Little32(bytes, offset), 40u);      // BITMAPINFOHEADER
    QCOMPARE(Little32(bytes, offset + 8), 64u);  // colour bitmap and mask
    QCOMPARE(Little16(bytes, offset + 14), 4u);
    QCOMPARE(Little32(bytes, offset + 16), 0u);  // BI_RGB
    // Palette, 32 rows of 16 bytes of colour, 32 rows of 4 bytes of mask.
    QCOMPARE(quint32(bytes.size()) - offset, 40u + 16 * 4 + 32 * 16 + 32 * 4);
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LoadFonts(kAssets); }

    void storedFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("dpi");  // of the bitmaps and JPEG pictures
        QTest::newRow("question mark") << "question-mark.bmp" << Encoding::Bmp << QSize(50, 50) << 96;
        QTest::newRow("light bulb") << "light-bulb.bmp" << Encoding::Bmp << QSize(50, 50) << 96;
        QTest::newRow("red cross") << "red-cross.bmp" << Encoding::Bmp << QSize(50, 50) << 96;
        QTest::newRow("OK disc") << "ok-disc.bmp" << Encoding::Bmp << QSize(50, 50) << 96;
        QTest::newRow("cover") << "cover.bmp" << Encoding::Bmp << QSize(601, 137) << 96;
        QTest::newRow("win") << "win.jpg" << Encoding::Jpeg << QSize(624, 521) << 96;
        QTest::newRow("loss") << "loss.jpg" << Encoding::Jpeg << QSize(624, 521) << 96;
        QTest::newRow("legend") << "legend.jpg" << Encoding::Jpeg << QSize(624, 521) << 96;
        // The same pictures for screens with twice the pixels: same formats, twice the
        // pixels each way and twice the density, named as Qt expects them.
        QTest::newRow("question mark 2x") << "question-mark@2x.bmp" << Encoding::Bmp << QSize(100, 100) << 192;
        QTest::newRow("light bulb 2x") << "light-bulb@2x.bmp" << Encoding::Bmp << QSize(100, 100) << 192;
        QTest::newRow("red cross 2x") << "red-cross@2x.bmp" << Encoding::Bmp << QSize(100, 100) << 192;
        QTest::newRow("OK disc 2x") << "ok-disc@2x.bmp" << Encoding::Bmp << QSize(100, 100) << 192;
        QTest::newRow("cover 2x") << "cover@2x.bmp" << Encoding::Bmp << QSize(1202, 274) << 192;
        QTest::newRow("win 2x") << "win@2x.jpg" << Encoding::Jpeg << QSize(1248, 1042) << 192;
        QTest::newRow("loss 2x") << "loss@2x.jpg" << Encoding::Jpeg << QSize(1248, 1042) << 192;
        QTest::newRow("legend 2x") << "legend@2x.jpg" << Encoding::Jpeg << QSize(1248, 1042) << 192;
        // The Windows installer's header and finish page at 100, 125, 150 and 200 %: BMP files,
        // which it loads with LoadImage, in whole pixels of each scaling.
        QTest::newRow("installer header 100 %") << "installer/header-100.bmp" << Encoding::Bmp << QSize(150, 57) << 96;
        QTest::newRow("installer header 125 %") << "installer/header-125.bmp" << Encoding::Bmp << QSize(188, 71) << 120;
        QTest::newRow("installer header 150 %") << "installer/header-150.bmp" << Encoding::Bmp << QSize(225, 86) << 144;
        QTest::newRow("installer header 200 %")
            << "installer/header-200.bmp" << Encoding::Bmp << QSize(300, 114) << 192;
        QTest::newRow("installer finish 100 %") << "installer/finish-100.bmp" << Encoding::Bmp << QSize(164, 314) << 96;
        QTest::newRow("installer finish 125 %")
            << "installer/finish-125.bmp" << Encoding::Bmp << QSize(205, 393) << 120;
        QTest::newRow("installer finish 150 %")
            << "installer/finish-150.bmp" << Encoding::Bmp << QSize(246, 471) << 144;
        QTest::newRow("installer finish 200 %")
            << "installer/finish-200.bmp" << Encoding::Bmp << QSize(328, 628) << 192;
        QTest::newRow("icon ico") << "icon/quirindo.ico" << Encoding::Ico << QSize(32, 32) << 0;
        QTest::newRow("icon 16") << "icon/quirindo-16.png" << Encoding::Png << QSize(16, 16) << 0;
        QTest::newRow("icon 32") << "icon/quirindo-32.png" << Encoding::Png << QSize(32, 32) << 0;
        QTest::newRow("icon 256") << "icon/quirindo-256.png" << Encoding::Png << QSize(256, 256) << 0;
        QTest::newRow("icon svg") << "icon/quirindo.svg" << Encoding::Svg << QSize(256, 256) << 0;
    }

    // The bytes say what the window and the desktop expect, and Qt's readers (libjpeg for
    // the JPEG pictures) decode each file to its size.
    void storedFile()
    {
        QFETCH(QString, file);
        QFETCH(Encoding, encoding);
        QFETCH(QSize, size);
        QFETCH(int, dpi);
        const QByteArray bytes = ReadAsset(file);
        QVERIFY2(!bytes.isEmpty(), qPrintable("cannot read assets/" + file));
        switch (encoding) {
        case Encoding::Bmp: CheckBmp(bytes, size, dpi); break;
        case Encoding::Jpeg: CheckJpeg(bytes, size, dpi); break;
        case Encoding::Ico: CheckIco(bytes); break;
        case Encoding::Png: QCOMPARE(bytes.left(8), QByteArray("\x89PNG\r\n\x1a\n")); break;
        case Encoding::Svg: {
            QSvgRenderer renderer(bytes);
            QVERIFY(renderer.isValid());
            QCOMPARE(renderer.defaultSize(), size);
            return;
        }
        }
        if (QTest::currentTestFailed()) {
            return;
        }
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray(FormatOf(encoding)));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
        if (encoding == Encoding::Ico || encoding == Encoding::Png) {
            QVERIFY(image.hasAlphaChannel());
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);  // the corners are transparent
        }
    }

    void twiceThePixels_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* file : {"question-mark.bmp", "light-bulb.bmp", "red-cross.bmp", "ok-disc.bmp", "cover.bmp",
                                 "win.jpg", "loss.jpg", "legend.jpg"}) {
            QTest::newRow(file) << QString::fromLatin1(file);
        }
    }

    // Each "@2x" picture is its 1x picture drawn with twice the pixels: Qt reads it by its
    // name as a picture for a device pixel ratio of 2, and halved it is the 1x picture but
    // for the anti-aliasing of its edges. The 1x picture's edges are smoothed at its own
    // resolution, so edge pixels differ by up to 80 levels; the same drawing one pixel off
    // differs by more than 96 levels in 0.25 % to 8 % of the pixels.
    void twiceThePixels()
    {
        QFETCH(QString, file);
        const QImage once(kAssets + "/" + file);
        const QImage twice(kAssets + "/" + TwiceThePixels(file));
        QVERIFY(!once.isNull() && !twice.isNull());
        QCOMPARE(once.devicePixelRatio(), 1.0);
        QCOMPARE(twice.devicePixelRatio(), 2.0);
        QCOMPARE(twice.size(), once.size() * 2);
        const QString difference = PictureDifference(Halved(twice), once, PictureTolerance{.channel = 96});
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void regenerated_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < PictureFiles().size(); ++i) {
            QTest::newRow(qPrintable(PictureFiles()[i].file)) << int(i);
        }
    }

    // Drawing from the sources again gives the committed files: the SVG byte for byte, as
    // it is a copy of its source; every other picture is drawn with anti-aliasing, which
    // differs slightly from one machine to another, so their pixels match within the
    // tolerance (the JPEG pictures also within what a different libjpeg may change).
    void regenerated()
    {
        QFETCH(int, index);
        const PictureFile& picture = PictureFiles()[index];
        const QByteArray stored = ReadAsset(picture.file);
        const QByteArray drawn = picture.render(kAssets);
        const QString advice =
            "assets/" + picture.file + " differs from what assets/src draws (run tools/pictures/regenerate): ";
        if (picture.encoding == Encoding::Svg) {
            QVERIFY2(drawn == stored, qPrintable(advice + "not the same bytes"));
            return;
        }
        const QByteArray format = FormatOf(picture.encoding);
        const QString difference =
            PictureDifference(Decode(drawn, format), Decode(stored, format), ToleranceFor(picture.encoding));
        QVERIFY2(difference.isEmpty(), qPrintable(advice + difference));
    }

    void toleranceCatchesChanges_data()
    {
        QTest::addColumn<QImage>("drawn");
        QTest::addColumn<QImage>("reference");
        QTest::addColumn<PictureTolerance>("tolerance");
        QTest::addColumn<bool>("match");

        const QColor red(255, 0, 0);
        const QImage mark = QuestionMarkDrawn(red, QPointF(0, 0));
        const QImage win = Decode(EncodeJpeg(Win(1)), "jpeg");
        QTest::newRow("drawn again") << QuestionMarkDrawn(red, QPointF(0, 0)) << mark << PictureTolerance{} << true;
        QTest::newRow("a few edge pixels two levels apart")
            << EdgePixelsOff(mark, 4, 2) << mark << PictureTolerance{} << true;
        QTest::newRow("the ICO's tolerance, two edge pixels in another colour")
            << EdgePixelsOff(mark, 2, 128) << mark << ToleranceFor(Encoding::Ico) << true;
        QTest::newRow("moved one pixel right")
            << QuestionMarkDrawn(red, QPointF(1, 0)) << mark << PictureTolerance{} << false;
        QTest::newRow("moved half a pixel down")
            << QuestionMarkDrawn(red, QPointF(0, 0.5)) << mark << PictureTolerance{} << false;
        QTest::newRow("recoloured a darker red")
            << QuestionMarkDrawn(QColor(230, 0, 0), QPointF(0, 0)) << mark << PictureTolerance{} << false;
        QTest::newRow("moved one pixel, with the ICO's tolerance")
            << QuestionMarkDrawn(red, QPointF(1, 0)) << mark << ToleranceFor(Encoding::Ico) << false;
        QTest::newRow("an overlay moved one pixel, through JPEG")
            << MovedDownAsJpeg(Win(1)) << win << PictureTolerance{} << false;
        QTest::newRow("a smaller picture") << mark.copy(0, 0, 49, 50) << mark << PictureTolerance{} << false;
    }

    // The tolerance lets through what anti-aliasing changes from one machine to another,
    // and nothing a player could see: a shape moved or recoloured still fails.
    void toleranceCatchesChanges()
    {
        QFETCH(QImage, drawn);
        QFETCH(QImage, reference);
        QFETCH(PictureTolerance, tolerance);
        QFETCH(bool, match);
        const QString difference = PictureDifference(drawn, reference, tolerance);
        QVERIFY2(difference.isEmpty() == match, qPrintable(difference.isEmpty() ? "no difference found" : difference));
    }
};

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
