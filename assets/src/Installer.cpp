// SPDX-License-Identifier: GPL-3.0-or-later
// Installer.cpp: the pictures of the Windows installer, its pages' header and the side of
// its finish page, drawn from the game's icon, marks and lettering.
#include "Drawing.h"
#include "Pictures.h"

#include <QSvgRenderer>

#include <array>
#include <stdexcept>

namespace quirindo::pictures {

namespace {

const QColor kHeadingBlue(0, 0, 255);  // the window's heading "Quirindo"
const QColor kMakerRed(255, 0, 0);     // "Marlwick", as in the legend's corner

// The four marks, in the order of the legend, each in a 50 x 50 box at the origin.
const std::array<void (*)(QPainter&), 4> kMarks = {
    [](QPainter& painter) { PaintQuestionMark(painter, QColor(0, 200, 0)); },
    PaintLightBulb,
    PaintRedCross,
    PaintOkDisc,
};

// The light bulb's mark lies on silver grey in the window; the others on white.
const QColor kBulbGround(192, 192, 192);

void PaintIcon(QPainter& painter, const QString& assetsDir, const QRectF& box)
{
    QSvgRenderer renderer(assetsDir + "/src/icon.svg");
    if (!renderer.isValid()) {
        throw std::runtime_error("cannot read " + (assetsDir + "/src/icon.svg").toStdString());
    }
    renderer.render(&painter, box);
}

// Mark `index` of kMarks on its ground, `side` pixels square, its top left at `at`.
void PaintMark(QPainter& painter, std::size_t index, QPointF at, qreal side)
{
    painter.save();
    painter.translate(at);
    painter.scale(side / 50, side / 50);
    painter.setPen(Qt::NoPen);
    painter.setBrush(index == 1 ? kBulbGround : QColor(Qt::white));
    painter.drawRect(QRectF(0, 0, 50, 50));
    kMarks[index](painter);
    painter.restore();
}

}  // namespace

QImage InstallerHeader(const QString& assetsDir, qreal scale)
{
    // On white, as the header is: the game's name over its four marks, the icon at the right.
    QImage image = Canvas(kInstallerHeaderSize, Qt::white, scale);
    QPainter painter;
    BeginPainting(painter, image);
    PaintIcon(painter, assetsDir, QRectF(94, 2, 53, 53));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kHeadingBlue);
    painter.drawPath(CentredTextPath(LetteringFont(22), "Quirindo", QPointF(47, 17)));
    for (std::size_t i = 0; i < kMarks.size(); ++i) {
        PaintMark(painter, i, QPointF(4 + 22.5 * i, 33), 19);
    }
    return image;
}

QImage InstallerFinish(const QString& assetsDir, qreal scale)
{
    // On the legend's silver grey, as a panel beside the page's white: the maker, the game's
    // name, the icon large, and the four marks as the legend shows them.
    QImage image = Canvas(kInstallerFinishSize, QColor(192, 192, 192), scale);
    QPainter painter;
    BeginPainting(painter, image);
    const qreal centre = kInstallerFinishSize.width() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kMakerRed);
    painter.drawPath(CentredTextPath(LetteringFont(15), "Marlwick", QPointF(centre, 18)));
    painter.setBrush(kHeadingBlue);
    painter.drawPath(CentredTextPath(LetteringFont(34), "Quirindo", QPointF(centre, 52)));
    PaintIcon(painter, assetsDir, QRectF(centre - 66, 78, 132, 132));
    for (std::size_t i = 0; i < kMarks.size(); ++i) {
        const QPointF at(centre - 44 + 48 * qreal(i % 2), 222 + 48 * qreal(i / 2));
        // A thin dark frame, as each mark has in its panel on the board.
        painter.setBrush(QColor(90, 90, 90));
        painter.drawRect(QRectF(at - QPointF(1, 1), QSizeF(42, 42)));
        PaintMark(painter, i, at, 40);
        painter.setPen(Qt::NoPen);
    }
    return image;
}

}  // namespace quirindo::pictures
