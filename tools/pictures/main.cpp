// regenerate-pictures ASSETS_DIR CONTACT_SHEET: writes every generated picture below
// ASSETS_DIR from its source, then a contact sheet of all of them at 1:1 for review.
#include "Drawing.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <exception>
#include <vector>

namespace {

using namespace quirindo::pictures;

void WriteFile(const QString& path, const QByteArray& bytes) {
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

// The sheet: the marks, the icon in all its sizes and the cover in the first band, the
// three overlays as the window shows them (their top-left 616 x 487 pixels) in the second.
QImage ContactSheet(const QString& assetsDir) {
    const auto load = [&assetsDir](const QString& file) {
        QImage image(assetsDir + "/" + file);
        if (image.isNull()) {
            throw std::runtime_error("cannot read back " + file.toStdString());
        }
        return image;
    };
    const std::vector<Tile> first = {
        {"question-mark.bmp", load("question-mark.bmp")}, {"light-bulb.bmp", load("light-bulb.bmp")},
        {"red-cross.bmp", load("red-cross.bmp")},         {"ok-disc.bmp", load("ok-disc.bmp")},
        {"cover.bmp", load("cover.bmp")},                 {"quirindo.ico", load("icon/quirindo.ico")},
        {"32", load("icon/quirindo-32.png")},             {"48", load("icon/quirindo-48.png")},
        {"64", load("icon/quirindo-64.png")},             {"128", load("icon/quirindo-128.png")},
        {"256", load("icon/quirindo-256.png")},
    };
    const QRect visible(0, 0, 616, 487);
    const std::vector<Tile> second = {
        {"win.jpg", load("win.jpg").copy(visible)},
        {"loss.jpg", load("loss.jpg").copy(visible)},
        {"legend.jpg", load("legend.jpg").copy(visible)},
    };
    const int margin = 16;
    const int labelHeight = 22;
    const int firstHeight = 256;
    QImage sheet = Canvas(QSize(3 * 616 + 4 * margin, 2 * margin + firstHeight + labelHeight + 487 + labelHeight + margin),
                          QColor(214, 217, 223));
    QPainter painter;
    BeginPainting(painter, sheet);
    const QFont font = LabelFont(13);
    const auto place = [&](const Tile& tile, QPoint at) {
        painter.setPen(QColor(90, 90, 100));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(at, tile.image.size()).adjusted(-0.5, -0.5, 0.5, 0.5));
        painter.drawImage(at, tile.image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 40, 50));
        painter.drawPath(QTransform::fromTranslate(at.x(), at.y() + tile.image.height() + 16)
                             .map(TextPath(font, tile.label)));
    };
    int x = margin;
    for (const Tile& tile : first) {
        place(tile, QPoint(x, margin + firstHeight - tile.image.height()));
        x += std::max(tile.image.width(), 40) + (tile.image.width() < 100 ? 62 : margin + 8);
    }
    x = margin;
    for (const Tile& tile : second) {
        place(tile, QPoint(x, 2 * margin + firstHeight + labelHeight));
        x += tile.image.width() + margin;
    }
    return sheet;
}

}  // namespace

int main(int argc, char* argv[]) {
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
