// SPDX-License-Identifier: GPL-3.0-or-later
// Overlays.cpp: the win, loss and legend pictures that cover the window.
//
// Each is 624 x 521 pixels, but the window shows only its top-left 616 x 487 pixels, so
// everything is placed within that area and centred on it.
#include "Drawing.h"
#include "Pictures.h"

#include <QFontMetricsF>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <array>

namespace quirindo::pictures {

namespace {

constexpr QSize kOverlaySize(624, 521);
constexpr QSize kVisible(616, 487);
constexpr QPointF kVisibleCentre(kVisible.width() / 2.0, kVisible.height() / 2.0);

// A field in one colour, a little lighter towards the middle, with large lettering and a
// soft shadow under it.
QImage Announcement(const QColor& field, const QString& text, const QColor& letters, const QColor& shadow,
                    int pixelSize, int scale)
{
    QImage image = Canvas(kOverlaySize, field, scale);
    QPainter painter;
    BeginPainting(painter, image);
    QRadialGradient light(kVisibleCentre, 420);
    light.setColorAt(0, field.lighter(112));
    light.setColorAt(1, field);
    painter.fillRect(QRect(QPoint(0, 0), kVisible), light);
    const QPainterPath lettering = CentredTextPath(LetteringFont(pixelSize), text, kVisibleCentre);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawPath(QTransform::fromTranslate(5, 5).map(lettering));
    painter.setBrush(letters);
    painter.drawPath(lettering);
    return image;
}

}  // namespace

QImage Win(int scale) { return Announcement(QColor(0, 255, 0), "Richtig", Qt::black, QColor(0, 150, 0), 150, scale); }

QImage Loss(int scale)
{
    return Announcement(QColor(255, 0, 0), "Falsch !!", QColor(255, 255, 0), QColor(140, 0, 0), 130, scale);
}

QImage Legend(int scale)
{
    QImage image = Canvas(kOverlaySize, QColor(192, 192, 192), scale);
    QPainter painter;
    BeginPainting(painter, image);
    painter.setPen(Qt::NoPen);

    // The maker and the game, one short line in each top corner.
    const QFont corner = LetteringFont(15);
    painter.setBrush(QColor(255, 0, 0));
    const QPainterPath maker = TextPath(corner, "Marlwick");
    painter.drawPath(QTransform::fromTranslate(12, 24).map(maker));
    const QPainterPath game = TextPath(corner, "Quirindo");
    painter.drawPath(QTransform::fromTranslate(kVisible.width() - 12 - game.boundingRect().right(), 24).map(game));

    painter.setBrush(QColor(0, 0, 255));
    painter.drawPath(CentredTextPath(LetteringFont(56), "Kleine Legende", QPointF(kVisibleCentre.x(), 78)));

    // Four lines: a mark at the left, its meaning in black beside it. The block of marks and
    // texts is centred across the picture.
    struct Line {
        void (*paint)(QPainter&);
        std::array<QString, 2> text;  // the second is empty, or a continuation line
    };
    const std::array<Line, 4> lines = {{
        {[](QPainter& p) { PaintQuestionMark(p, QColor(0, 200, 0)); }, {"= Neues Spiel beginnt", ""}},
        {PaintLightBulb, {"= Zahl vorhanden aber", "an falscher Stelle"}},
        {PaintRedCross, {"= Zahl nicht vorhanden", ""}},
        {PaintOkDisc, {"= Zahl gefunden", ""}},
    }};
    const QFont textFont = LetteringFont(30);
    const qreal lineHeight = 36;
    const qreal gap = 22;
    qreal widest = 0;
    for (const Line& line : lines) {
        for (const QString& text : line.text) {
            widest = std::max(widest, TextPath(textFont, text).boundingRect().right());
        }
    }
    const qreal left = (kVisible.width() - (50 + gap + widest)) / 2;
    const std::array<qreal, 4> tops = {128, 208, 306, 386};
    painter.setBrush(Qt::black);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        painter.save();
        painter.translate(left, tops[i]);
        lines[i].paint(painter);
        painter.restore();
        // The first text line sits level with the middle of its mark.
        const qreal baseline = tops[i] + 25 + 11;
        for (std::size_t row = 0; row < lines[i].text.size(); ++row) {
            const QPainterPath text = TextPath(textFont, lines[i].text[row]);
            const qreal indent = row == 0 ? 0 : QFontMetricsF(textFont).horizontalAdvance("= ");
            painter.drawPath(
                QTransform::fromTranslate(left + 50 + gap + indent, baseline + row * lineHeight).map(text));
        }
    }
    return image;
}

}  // namespace quirindo::pictures
