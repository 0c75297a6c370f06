// SPDX-License-Identifier: GPL-3.0-or-later
// regenerate-pictures ASSETS_DIR CONTACT_SHEET CONTACT_SHEET_2X: writes every generated
// picture below ASSETS_DIR from its source, then two contact sheets for review: every
// picture at 1:1, and the "@2x" pictures at 1:1 as a screen with twice the pixels shows them.
#include "Drawing.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <QTransform>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace quirindo::pictures;

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

struct Tile {
    QString label;
    QImage image;
};

// The picture's size in the sheet's coordinates: an "@2x" file, which Qt reads with a
// device pixel ratio of 2, takes the place of its 1x picture.
QSize Logical(const QImage& image) { return image.deviceIndependentSize().toSize(); }

// The sheet at scale 1, in four bands: the marks and the cover; the icon in all its forms;
// the three overlays as the window shows them (their top-left 616 x 487 pixels); the
// installer's header and finish page. At scale 2, the same sheet with twice the pixels,
// from the "@2x" pictures and the installer's for 200 %, and without the icon.
QImage ContactSheet(const QString& assetsDir, int scale)
{
    const auto load = [&assetsDir, scale](const QString& name) {
        const QString file = scale == 1 ? name : TwiceThePixels(name);
        QImage image(assetsDir + "/" + file);
        if (image.isNull() || image.devicePixelRatio() != scale) {
            throw std::runtime_error("cannot read back " + file.toStdString());
        }
        return std::pair{file, image};
    };
    const auto tile = [&load](const QString& name) {
        const auto [file, image] = load(name);
        return Tile{file, image};
    };
    const auto overlay = [&load, scale](const QString& name) {
        const auto [file, image] = load(name);
        return Tile{file, image.copy(QRect(0, 0, 616 * scale, 487 * scale))};
    };
    std::vector<std::vector<Tile>> bands = {
        {tile("question-mark.bmp"), tile("light-bulb.bmp"), tile("red-cross.bmp"), tile("ok-disc.bmp"),
         tile("cover.bmp")},
        {overlay("win.jpg"), overlay("loss.jpg"), overlay("legend.jpg")},
    };
    // The installer's pictures: at scale 2 those stored for 200 %, which take the place of
    // those for 100 % as the "@2x" pictures do.
    const auto installer = [&assetsDir, scale](const QString& name) {
        const QString file = QString("installer/%1-%2.bmp").arg(name).arg(100 * scale);
        QImage image(assetsDir + "/" + file);
        if (image.isNull()) {
            throw std::runtime_error("cannot read back " + file.toStdString());
        }
        image.setDevicePixelRatio(scale);
        return Tile{file, image};
    };
    bands.push_back({installer("header"), installer("finish")});
    if (scale == 1) {
        bands.insert(bands.begin() + 1, {tile("icon/quirindo.ico"),
                                         {"-16.png", load("icon/quirindo-16.png").second},
                                         {"-22.png", load("icon/quirindo-22.png").second},
                                         {"-24.png", load("icon/quirindo-24.png").second},
                                         {"-32.png", load("icon/quirindo-32.png").second},
                                         {"-48.png", load("icon/quirindo-48.png").second},
                                         {"-64.png", load("icon/quirindo-64.png").second},
                                         {"-128.png", load("icon/quirindo-128.png").second},
                                         {"-256.png", load("icon/quirindo-256.png").second}});
    }
    const int margin = 20;
    const int labelHeight = 24;
    int width = 0;
    int height = margin;
    for (const auto& band : bands) {
        int tallest = 0;
        int wide = margin;
        for (const Tile& tile : band) {
            tallest = std::max(tallest, Logical(tile.image).height());
            wide += Logical(tile.image).width() + margin;
        }
        width = std::max(width, wide);
        height += tallest + labelHeight + margin;
    }
    QImage sheet = Canvas(QSize(width, height), QColor(214, 217, 223), scale);
    QPainter painter;
    BeginPainting(painter, sheet);
    const QFont font = LabelFont(13);
    int top = margin;
    for (const auto& band : bands) {
        int tallest = 0;
        for (const Tile& tile : band) {
            tallest = std::max(tallest, Logical(tile.image).height());
        }
        int left = margin;
        for (const Tile& tile : band) {
            // Each picture sits on the band's bottom line with its frame and its name below.
            const QPoint at(left, top + tallest - Logical(tile.image).height());
            painter.setPen(QColor(90, 90, 100));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(at, Logical(tile.image)).adjusted(-0.5, -0.5, 0.5, 0.5));
            painter.drawImage(at, tile.image);
            const QPainterPath label = TextPath(font, tile.label);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(40, 40, 50));
            painter.drawPath(QTransform::fromTranslate(left, top + tallest + 17).map(label));
            left += std::max(Logical(tile.image).width() + margin, int(label.boundingRect().right()) + 12);
        }
        top += tallest + labelHeight + margin;
    }
    return sheet;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        QTextStream(stderr) << "usage: regenerate-pictures ASSETS_DIR CONTACT_SHEET CONTACT_SHEET_2X\n";
        return 2;
    }
    const QString assetsDir = QString::fromLocal8Bit(argv[1]);
    const QString sheetFile = QString::fromLocal8Bit(argv[2]);
    const QString sheetFile2x = QString::fromLocal8Bit(argv[3]);
    try {
        LoadFonts(assetsDir);
        for (const PictureFile& picture : PictureFiles()) {
            WriteFile(assetsDir + "/" + picture.file, picture.render(assetsDir));
            QTextStream(stdout) << "wrote assets/" << picture.file << "\n";
        }
        WriteFile(sheetFile, EncodePng(ContactSheet(assetsDir, 1)));
        QTextStream(stdout) << "wrote " << sheetFile << "\n";
        WriteFile(sheetFile2x, EncodePng(ContactSheet(assetsDir, 2)));
        QTextStream(stdout) << "wrote " << sheetFile2x << "\n";
    } catch (const std::exception& error) {
        QTextStream(stderr) << "regenerate-pictures: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
