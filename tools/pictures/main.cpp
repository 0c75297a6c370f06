// SPDX-License-Identifier: GPL-3.0-or-later
// regenerate-pictures ASSETS_DIR CONTACT_SHEET: writes every generated picture below
// ASSETS_DIR from its source, then a contact sheet of all of them at 1:1 for review.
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

// The sheet, in three bands: the marks and the cover; the icon in all its forms; the three
// overlays as the window shows them (their top-left 616 x 487 pixels).
QImage ContactSheet(const QString& assetsDir)
{
    const auto load = [&assetsDir](const QString& file) {
        QImage image(assetsDir + "/" + file);
        if (image.isNull()) {
            throw std::runtime_error("cannot read back " + file.toStdString());
        }
        return image;
    };
    const QRect visible(0, 0, 616, 487);
    const std::vector<std::vector<Tile>> bands = {
        {{"question-mark.bmp", load("question-mark.bmp")},
         {"light-bulb.bmp", load("light-bulb.bmp")},
         {"red-cross.bmp", load("red-cross.bmp")},
         {"ok-disc.bmp", load("ok-disc.bmp")},
         {"cover.bmp", load("cover.bmp")}},
        {{"icon/quirindo.ico", load("icon/quirindo.ico")},
         {"-16.png", load("icon/quirindo-16.png")},
         {"-22.png", load("icon/quirindo-22.png")},
         {"-24.png", load("icon/quirindo-24.png")},
         {"-32.png", load("icon/quirindo-32.png")},
         {"-48.png", load("icon/quirindo-48.png")},
         {"-64.png", load("icon/quirindo-64.png")},
         {"-128.png", load("icon/quirindo-128.png")},
         {"-256.png", load("icon/quirindo-256.png")}},
        {{"win.jpg", load("win.jpg").copy(visible)},
         {"loss.jpg", load("loss.jpg").copy(visible)},
         {"legend.jpg", load("legend.jpg").copy(visible)}},
    };
    const int margin = 20;
    const int labelHeight = 24;
    int width = 0;
    int height = margin;
    for (const auto& band : bands) {
        int tallest = 0;
        int wide = margin;
        for (const Tile& tile : band) {
            tallest = std::max(tallest, tile.image.height());
            wide += tile.image.width() + margin;
        }
        width = std::max(width, wide);
        height += tallest + labelHeight + margin;
    }
    QImage sheet = Canvas(QSize(width, height), QColor(214, 217, 223));
    QPainter painter;
    BeginPainting(painter, sheet);
    const QFont font = LabelFont(13);
    int top = margin;
    for (const auto& band : bands) {
        int tallest = 0;
        for (const Tile& tile : band) {
            tallest = std::max(tallest, tile.image.height());
        }
        int left = margin;
        for (const Tile& tile : band) {
            // Each picture sits on the band's bottom line with its frame and its name below.
            const QPoint at(left, top + tallest - tile.image.height());
            painter.setPen(QColor(90, 90, 100));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(at, tile.image.size()).adjusted(-0.5, -0.5, 0.5, 0.5));
            painter.drawImage(at, tile.image);
            const QPainterPath label = TextPath(font, tile.label);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(40, 40, 50));
            painter.drawPath(QTransform::fromTranslate(left, top + tallest + 17).map(label));
            left += std::max(tile.image.width() + margin, int(label.boundingRect().right()) + 12);
        }
        top += tallest + labelHeight + margin;
    }
    return sheet;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: regenerate-pictures ASSETS_DIR CONTACT_SHEET\n";
        return 2;
    }
    const QString assetsDir = QString::fromLocal8Bit(argv[1]);
    const QString sheetFile = QString::fromLocal8Bit(argv[2]);
    try {
        LoadFonts(assetsDir);
        for (const PictureFile& picture : PictureFiles()) {
            WriteFile(assetsDir + "/" + picture.file, picture.render(assetsDir));
            QTextStream(stdout) << "wrote assets/" << picture.file << "\n";
        }
        WriteFile(sheetFile, EncodePng(ContactSheet(assetsDir)));
        QTextStream(stdout) << "wrote " << QFileInfo(sheetFile).fileName() << "\n";
    } catch (const std::exception& error) {
        QTextStream(stderr) << "regenerate-pictures: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
