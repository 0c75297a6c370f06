// SPDX-License-Identifier: GPL-3.0-or-later
// Marks.cpp: the four marks of a guessed digit, 50 x 50 pixels each.
#include "Drawing.h"
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace quirindo::pictures {

namespace {

constexpr QSize kMarkSize(50, 50);

// Round caps and joins suit the open strokes, such as the glint and the rays, and keep the corners
// of closed outlines from running to points.
QPen Outline(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Maps a copy, so the caller can draw the same shape once as a shadow and again in its own place.
QPainterPath Translated(const QPainterPath& path, qreal dx, qreal dy)
{
    return QTransform::fromTranslate(dx, dy).map(path);
}

// The question mark as one filled outline: a thick hook, a stem and a dot.
QPainterPath QuestionMarkShape()
{
    QPainterPath hook;
    hook.moveTo(14.5, 16.5);
    // Qt counts angles counter-clockwise from three o'clock, so -235 runs clockwise from the left,
    // over the top, to -55 at the lower right, near (31, 24.6). The curve after it bends back to
    // the stem's end at (24.5, 31.5).
    hook.arcTo(QRectF(14.5, 5.5, 21, 21), 180, -235);
    hook.quadTo(24.5, 27, 24.5, 31.5);
    QPainterPathStroker stroker;
    stroker.setWidth(7.5);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The stroker turns the centre line into an area reaching 3.75 to each side. The stem's round
    // cap therefore ends at y = 35.25, just above the dot's top at 35.9.
    QPainterPath shape = stroker.createStroke(hook);
    shape.addEllipse(QPointF(24.5, 40.5), 4.6, 4.6);
    // Merges overlapping pieces of the stroke; otherwise the edge pen would also trace lines
    // inside the mark.
    return shape.simplified();
}

// The cross as one outline: two rounded bars of the given width crossing at centre.
QPainterPath CrossShape(QPointF centre, qreal length, qreal width, qreal radius)
{
    // The bar is built around the origin so that it turns about its own middle. Each QTransform
    // call applies before the earlier ones, so points are rotated first and then moved to centre.
    QPainterPath bar;
    bar.addRoundedRect(QRectF(-length / 2, -width / 2, length, width), radius, radius);
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(45);
    const QPainterPath first = turn.map(bar);
    // Adds to the 45 degrees already set, giving 135, so the second bar stands at right angles to
    // the first. The union leaves one outline, without edges where the bars cross.
    turn.rotate(90);
    return first.united(turn.map(bar)).simplified();
}

// Paint functions leave the ground to the canvas and draw in 50 x 50 coordinates at each scale: at
// scale 2 the image has 100 x 100 pixels, but the painter's units stay the same.
QImage Mark(const QColor& ground, void (*paint)(QPainter&), int scale)
{
    QImage image = Canvas(kMarkSize, ground, scale);
    QPainter painter;
    BeginPainting(painter, image);
    paint(painter);
    return image;
}

}  // namespace

// Paints back to front: shadow, body, glint. The body's fill and its darker edge both derive from
// colour, so a caller changes the whole mark with one argument.
void PaintQuestionMark(QPainter& painter, const QColor& colour)
{
    const QPainterPath shape = QuestionMarkShape();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 70, 70));
    painter.drawPath(Translated(shape, 2.8, 2.8));
    // Lit from the upper left: the colour itself, a touch lighter at the top.
    QLinearGradient fill(0, 4, 0, 46);
    fill.setColorAt(0, colour.lighter(125));
    // The gradient runs from y = 4 to 46, so this stop lies at 4 + 0.35 * 42 = 18.7. Below it the
    // fill is flat, since the last stop has the same colour.
    fill.setColorAt(0.35, colour);
    fill.setColorAt(1, colour);
    painter.setBrush(fill);
    painter.setPen(Outline(colour.darker(170), 1.2));
    painter.drawPath(shape);
    painter.setPen(Outline(QColor(255, 255, 255, 170), 1.6));
    painter.setBrush(Qt::NoBrush);
    QPainterPath glint;
    // Moves to the arc's start without drawing; arcTo alone would first draw a line from the
    // path's origin. The arc's radius of 8.5 keeps it on the hook, whose stroke covers radii 6.75
    // to 14.25.
    glint.arcMoveTo(QRectF(16.5, 7.5, 17, 17), 160);
    glint.arcTo(QRectF(16.5, 7.5, 17, 17), 160, -55);
    painter.drawPath(glint);
    painter.restore();
}

// The layers depend on their order: glow and rays lie behind the glass, the filament and highlight
// on top of it, and the base comes last to cover the lower ends of the neck and wires.
void PaintLightBulb(QPainter& painter)
{
    const QPointF centre(25, 19);
    const qreal radius = 11.8;
    painter.save();

    // The glow around the glass and a few short rays.
    QRadialGradient glow(centre, 24);
    glow.setColorAt(0, QColor(255, 255, 190, 255));
    glow.setColorAt(0.45, QColor(255, 245, 80, 215));
    glow.setColorAt(0.75, QColor(255, 230, 0, 105));
    // Same yellow as the stop before but fully transparent, so the glow fades out without a
    // visible rim at radius 24.
    glow.setColorAt(1, QColor(255, 230, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, 24, 24);
    painter.setPen(Outline(QColor(255, 200, 0), 2.2));
    for (int step = 0; step < 7; ++step) {
        // Covers 180 to 360 degrees in steps of 30. With y pointing down these are the upper half:
        // step 3 gives 270 degrees, a ray straight up from (25, 4.5) to (25, 0.5).
        const qreal angle = (180.0 + step * 30.0) * std::numbers::pi / 180.0;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * 14.5, centre + direction * 18.5);
    }

    // The glass: a round globe narrowing into a neck above the base.
    QPainterPath glass;
    glass.moveTo(30, 34);
    glass.quadTo(30.3, 31, 32.3, 28);
    // Runs counter-clockwise from -54 to 234 degrees, leaving a gap of 72 degrees centred on the
    // bottom for the neck. arcTo joins the neck's curve to the arc's start with a short line.
    glass.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), -54, 288);
    glass.quadTo(19.7, 31, 20, 34);
    glass.closeSubpath();
    // The focal point (22, 14) puts the brightest spot to the upper left of the globe's centre.
    QRadialGradient lit(centre, radius + 4, QPointF(22, 14));
    lit.setColorAt(0, QColor(255, 255, 245));
    lit.setColorAt(0.4, QColor(255, 250, 140));
    lit.setColorAt(1, QColor(255, 210, 0));
    painter.setBrush(lit);
    painter.setPen(Outline(Qt::black, 1.5));
    painter.drawPath(glass);

    // The filament: a red zigzag strung between two wires.
    painter.setPen(Outline(QColor(110, 110, 110), 0.9));
    painter.drawLine(QPointF(22.5, 34), QPointF(20.5, 23));
    painter.drawLine(QPointF(27.5, 34), QPointF(29.5, 23));
    QPainterPath filament(QPointF(20.5, 23));
    for (int peak = 0; peak < 4; ++peak) {
        // The points lie at x = 21.625, 23.875, 26.125 and 28.375, alternating between y = 19.5
        // and 23. The last is already at the wires' height, so the closing line to the right wire
        // is level.
        filament.lineTo(21.625 + peak * 2.25, peak % 2 == 0 ? 19.5 : 23);
    }
    filament.lineTo(29.5, 23);
    painter.setBrush(Qt::NoBrush);
    // The path is drawn twice: a wide translucent stroke as a glow, then the thin red wire over
    // it.
    painter.setPen(Outline(QColor(255, 140, 60, 110), 3.0));
    painter.drawPath(filament);
    painter.setPen(Outline(QColor(225, 0, 0), 1.2));
    painter.drawPath(filament);

    // A highlight on the glass.
    painter.setPen(Outline(QColor(255, 255, 255, 220), 1.8));
    QPainterPath shine;
    shine.arcMoveTo(QRectF(16, 9.5, 18, 18), 165);
    shine.arcTo(QRectF(16, 9.5, 18, 18), 165, -45);
    painter.drawPath(shine);

    // The screw base: three threads and the contact.
    QLinearGradient metal(19, 0, 31, 0);
    metal.setColorAt(0, QColor(110, 110, 115));
    // The bright stop falls at x = 23.8, left of the middle, which makes the flat rectangles look
    // like a round metal cylinder.
    metal.setColorAt(0.4, QColor(235, 235, 240));
    metal.setColorAt(1, QColor(95, 95, 100));
    painter.setBrush(metal);
    painter.setPen(Outline(Qt::black, 1.2));
    painter.drawRoundedRect(QRectF(19.5, 33.5, 11, 3.2), 1, 1);
    for (int thread = 0; thread < 3; ++thread) {
        // Each thread is 2.8 high but only 2.6 below the previous one, so neighbours overlap by
        // 0.2 and no gap shows. The last ends at 44.5, and the contact starts at 44.2 to overlap
        // it too.
        painter.drawRoundedRect(QRectF(19, 36.5 + thread * 2.6, 12, 2.8), 1.4, 1.4);
    }
    QPainterPath contact;
    contact.moveTo(21.5, 44.2);
    contact.lineTo(28.5, 44.2);
    contact.quadTo(27.5, 47.5, 25, 47.5);
    contact.quadTo(22.5, 47.5, 21.5, 44.2);
    painter.setBrush(QColor(45, 45, 45));
    painter.drawPath(contact);
    painter.restore();
}

void PaintRedCross(QPainter& painter)
{
    const QPointF centre(23.5, 23.5);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The black cross is the same shape moved by (3, 3); it must come first so that the red one
    // leaves only its lower right rim visible.
    painter.drawPath(CrossShape(centre + QPointF(3, 3), 47, 13, 2.5));
    painter.setBrush(QColor(255, 25, 25));
    painter.drawPath(CrossShape(centre, 47, 13, 2.5));
    // The dark red body, inset so that a bright red edge runs all round it.
    QLinearGradient body(4, 4, 44, 44);
    body.setColorAt(0, QColor(175, 0, 0));
    body.setColorAt(1, QColor(120, 0, 0));
    painter.setBrush(body);
    // Both measures shrink by 5.5, from 47 to 41.5 and from 13 to 7.5, so the bright edge is 2.75
    // wide on each side. Change them together to keep it even.
    painter.drawPath(CrossShape(centre, 41.5, 7.5, 1));
    painter.restore();
}

void PaintOkDisc(QPainter& painter)
{
    const QPointF centre(25, 25);
    painter.save();
    QRadialGradient shade(centre, 22.5, QPointF(21, 19));
    shade.setColorAt(0, QColor(150, 255, 150));
    shade.setColorAt(0.3, QColor(40, 240, 40));
    shade.setColorAt(0.75, QColor(0, 185, 0));
    shade.setColorAt(1, QColor(0, 105, 0));
    painter.setBrush(shade);
    painter.setPen(Outline(QColor(0, 80, 0), 1.2));
    painter.drawEllipse(centre, 22, 22);
    painter.setBrush(Qt::black);
    painter.setPen(QPen(Qt::black, 0.7));
    // Centred by its ink, then lowered by half a pixel. The pen of 0.7 thickens the letters by
    // 0.35 all round.
    painter.drawPath(CentredTextPath(LetteringFont(22), "OK", centre + QPointF(0, 0.5)));
    painter.restore();
}

QImage QuestionMark(int scale)
{
    // Red here, whereas the legend and the installer pictures pass green to the same painter.
    return Mark(
        Qt::white, [](QPainter& painter) { PaintQuestionMark(painter, QColor(255, 0, 0)); }, scale);
}

QImage LightBulb(int scale) { return Mark(QColor(192, 192, 192), PaintLightBulb, scale); }

QImage RedCross(int scale) { return Mark(Qt::white, PaintRedCross, scale); }

QImage OkDisc(int scale) { return Mark(Qt::white, PaintOkDisc, scale); }

}  // namespace quirindo::pictures
