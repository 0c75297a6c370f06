// SPDX-License-Identifier: GPL-3.0-or-later
// Cover.cpp: the cartoon that covers rows 4 and 5 on the hard level, 601 x 137 pixels.
//
// A man in a blue suit and green tie leans back asleep behind a wooden desk strewn with
// papers, a small bird on his head; a thought bubble at the upper left holds a line chart
// with a falling red arrow and a rising green arrow. Drawn back to front, every shape with
// a dark outline.
#include "Drawing.h"
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace quirindo::pictures {

namespace {

// The drawing functions below give their coordinates in this 601 by 137 space and never see the
// scale; only Canvas receives it. Shapes may run past the edge and are cut there: the desk's front
// panel goes down to y = 140.
constexpr QSize kCoverSize(601, 137);

const QColor kGround(238, 238, 238);
const QColor kInk(45, 35, 35);
const QColor kSuit(48, 82, 170);
const QColor kSuitDark(30, 52, 118);
const QColor kSkin(250, 208, 172);
const QColor kSkinDark(222, 164, 128);
const QColor kHair(112, 72, 40);
const QColor kTie(20, 165, 60);
const QColor kWood(196, 132, 72);
const QColor kWoodDark(150, 92, 46);
const QColor kWoodLight(222, 165, 100);
const QColor kPaper(252, 252, 250);

// The width is in the painter's current units, not device pixels, so a scaled painter scales its
// lines too: 1.1 inside the bird, which is drawn at 1.2, comes out as 1.32.
QPen Ink(qreal width = 1.5, const QColor& colour = kInk)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The outline is centred on the path, so half its width falls outside the shape. An outline of 0
// or less means none. The brush and pen stay set on the painter afterwards, so a caller that goes
// on to draw open lines has to clear the brush first.
void Fill(QPainter& painter, const QPainterPath& path, const QBrush& brush, qreal outline = 1.5)
{
    painter.setBrush(brush);
    painter.setPen(outline > 0 ? Ink(outline) : QPen(Qt::NoPen));
    painter.drawPath(path);
}

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // addPolygon leaves the path open at its last point. Closing it gives the outline its final
    // edge and a proper join at the first corner.
    path.closeSubpath();
    return path;
}

// Takes radii, not diameters: rx = 74 gives a shape 148 wide.
QPainterPath Ellipse(QPointF centre, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

// A limb or other rounded bar from a to b, width wide, as an outline.
QPainterPath Capsule(QPointF a, QPointF b, qreal width)
{
    QPainterPath line(a);
    line.lineTo(b);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    // The stroker's own default is a flat cap. The round one carries the bar half its width beyond
    // a and b, so two capsules that share an end point meet in a rounded joint.
    stroker.setCapStyle(Qt::RoundCap);
    // simplified() merges overlapping parts of the stroke, so that Fill does not ink edges inside
    // the bar.
    return stroker.createStroke(line).simplified();
}

// A sheet of paper lying on the desk: a rectangle turned by angle, seen at a slant.
QPainterPath LyingSheet(QPointF centre, qreal width, qreal height, qreal angle)
{
    // QTransform applies the last call first: a point is turned, then flattened to 0.38 of its
    // height, then moved into place. Turning after flattening would only tilt a thin rectangle
    // instead of slanting it. For a 36 x 28 sheet at (262, 89) turned by 14 degrees, the corner
    // (18, 14) turns to about (14.1, 17.9), flattens to (14.1, 6.8) and lands at (276.1, 95.8).
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.scale(1, 0.38);
    place.rotate(angle);
    QPainterPath sheet;
    // Centred on the origin, so the sheet turns about its own middle and `centre` is where that
    // middle ends up.
    sheet.addRect(QRectF(-width / 2, -height / 2, width, height));
    return place.map(sheet);
}

void DrawLyingSheet(QPainter& painter, QPointF centre, qreal width, qreal height, qreal angle)
{
    Fill(painter, LyingSheet(centre, width, height, angle), kPaper, 1.0);
    // This must stay the same transform as in LyingSheet, or the writing slides off its sheet. The
    // lines are mapped one by one instead of transforming the painter, because a painter scaled by
    // 0.38 would flatten the pen as well.
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.scale(1, 0.38);
    place.rotate(angle);
    painter.setPen(Ink(1.0, QColor(150, 160, 185)));
    // Lines are spaced in the sheet's own units, before flattening. A height of 28 gives y = -8,
    // -3, 2 and 7, so four lines; a height of 24 gives three.
    for (qreal y = -height / 2 + 6; y < height / 2 - 3; y += 5) {
        painter.drawLine(place.map(QLineF(-width / 2 + 4, y, width / 2 - 5, y)));
    }
}

// A standing sheet seen face on, turned by angle, with lines of writing.
void DrawUprightSheet(QPainter& painter, QPointF centre, qreal width, qreal height, qreal angle)
{
    // The painter itself is moved and turned here, so the sheet and its writing are both laid out
    // around (0, 0). The restore at the end also gives the caller back its pen and brush.
    painter.save();
    painter.translate(centre);
    painter.rotate(angle);
    Fill(painter,
         Polygon(
             {{-width / 2, -height / 2}, {width / 2, -height / 2}, {width / 2, height / 2}, {-width / 2, height / 2}}),
         kPaper, 1.0);
    painter.setPen(Ink(1.0, QColor(150, 160, 185)));
    for (qreal y = -height / 2 + 4; y < height / 2 - 2; y += 3.5) {
        // A line whose y truncates to a multiple of 3 stops 4 units short, for a ragged right
        // margin. With a 16 x 20 sheet the lines are at -6, -2.5, 1 and 4.5; only the first is
        // short, from -5 to 1 instead of -5 to 5.
        painter.drawLine(QLineF(-width / 2 + 3, y, width / 2 - 3 - (int(y) % 3 == 0 ? 4 : 0), y));
    }
    painter.restore();
}

// A chart line ending in an arrowhead at its last point.
void DrawArrow(QPainter& painter, const std::vector<QPointF>& points, const QColor& colour)
{
    // Needs at least two points, and the last two must differ: their distance is the divisor that
    // gives the arrow its direction.
    const QPointF tip = points.back();
    const QPointF from = points[points.size() - 2];
    const QPointF along = tip - from;
    const qreal length = std::hypot(along.x(), along.y());
    const QPointF unit = along / length;
    const QPointF across(-unit.y(), unit.x());
    // The head is 9 long and 12 wide, pointing along the last segment. For a last segment from
    // (146, 61) to (157, 75) the length is about 17.8, the unit vector (0.62, 0.79) and the base
    // about (151.4, 67.9).
    const QPointF base = tip - unit * 9.0;
    QPainterPath shaft(points.front());
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        shaft.lineTo(points[i]);
    }
    // The shaft ends 1 unit inside the head, 8 short of the tip, so its round cap stays behind the
    // point. The loop above therefore leaves out the last point.
    shaft.lineTo(base + unit * 1.0);
    const QPainterPath head = Polygon({tip, base + across * 6.0, base - across * 6.0});
    // The outline first, then the colour over it, so that the line and its head join cleanly.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Ink(6.0));
    painter.drawPath(shaft);
    Fill(painter, head, colour, 1.6);
    painter.setBrush(Qt::NoBrush);
    // A 3.4 wide line over the 6.0 wide dark one leaves 1.3 of ink on either side. It also cuts
    // through the dark back edge of the head, which would otherwise separate head and shaft.
    painter.setPen(QPen(colour, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shaft);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Filling the head again without a pen covers the inner half of its outline and any trace of
    // the joint.
    painter.drawPath(head);
}

void DrawThoughtBubble(QPainter& painter)
{
    const QPointF centre(104, 50);
    QPainterPath cloud = Ellipse(centre, 74, 30);
    const int bumps = 14;
    for (int k = 0; k < bumps; ++k) {
        const qreal angle = 2 * std::numbers::pi * k / bumps;
        const qreal radius = 16 + (k % 3) * 1.5;
        // The bumps sit on the rim of the central ellipse, with radii 16, 17.5 and 19 in turn.
        // Uniting them gives one outline; filled separately, each would leave an inked arc inside
        // the cloud. The first, k = 0, is centred at (178, 50) and reaches x = 194.
        cloud = cloud.united(Ellipse(centre + QPointF(74 * std::cos(angle), 30 * std::sin(angle)), radius, radius));
    }
    // The small bubbles lead from the cloud towards the sleeper's head.
    const std::vector<std::pair<QPointF, qreal>> trail = {
        {{214, 66}, 7.5}, {{238, 60}, 5.5}, {{258, 54}, 4.0}, {{274, 49}, 2.8}};
    for (const auto& [at, radius] : trail) {
        Fill(painter, Ellipse(at, radius, radius), Qt::white, 1.5);
    }
    Fill(painter, cloud.simplified(), Qt::white, 1.8);

    // The chart: a grid, two axes, and the two arrows crossing.
    const QRectF plot(54, 19, 104, 60);
    painter.setPen(Ink(1.0, QColor(200, 208, 225)));
    // The plot spans x 54 to 158 and y 19 to 79, which gives five lines each way: y = 29 to 77 in
    // steps of 12, x = 69 to 141 in steps of 18.
    for (qreal y = plot.top() + 10; y < plot.bottom(); y += 12) {
        painter.drawLine(QLineF(plot.left(), y, plot.right(), y));
    }
    for (qreal x = plot.left() + 15; x < plot.right(); x += 18) {
        painter.drawLine(QLineF(x, plot.top(), x, plot.bottom()));
    }
    painter.setPen(Ink(1.8));
    painter.drawLine(QLineF(plot.left(), plot.top() - 4, plot.left(), plot.bottom()));
    painter.drawLine(QLineF(plot.left(), plot.bottom(), plot.right() + 4, plot.bottom()));
    // These points are in picture coordinates, not relative to `plot`, so moving the plot means
    // moving them too. As y grows downwards, 27 to 75 is a fall. The green arrow comes second and
    // lies over the red one where they cross.
    DrawArrow(painter, {{60, 27}, {75, 37}, {87, 32}, {104, 52}, {118, 46}, {136, 65}, {146, 61}, {157, 75}},
              QColor(228, 20, 20));
    DrawArrow(painter, {{60, 73}, {75, 64}, {88, 69}, {106, 49}, {121, 55}, {140, 33}, {158, 22}}, QColor(20, 175, 40));
}

void DrawChair(QPainter& painter)
{
    painter.save();
    // The origin becomes the point the chair back turns about, with 84 units above it and 12
    // below. Turning by 11 degrees clockwise moves the middle of the top edge to about (394,
    // 21.5). The foot of the back ends up behind the desk, which is painted later.
    painter.translate(378, 104);
    painter.rotate(11);
    QPainterPath back;
    back.addRoundedRect(QRectF(-44, -84, 88, 96), 22, 22);
    QLinearGradient leather(-44, 0, 44, 0);
    leather.setColorAt(0, QColor(95, 35, 28));
    leather.setColorAt(0.45, QColor(150, 60, 45));
    leather.setColorAt(1, QColor(85, 30, 24));
    Fill(painter, back, leather, 1.6);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(-32, -74, 64, 80), 16, 16);
    painter.setPen(Ink(1.0, QColor(70, 25, 20)));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(panel);
    painter.restore();
}

void DrawArms(QPainter& painter)
{
    // Hands clasped behind the head: the elbows stick out to both sides.
    QLinearGradient sleeve(300, 0, 440, 0);
    sleeve.setColorAt(0, kSuitDark);
    sleeve.setColorAt(0.5, kSuit);
    sleeve.setColorAt(1, kSuitDark);
    const QPointF leftElbow(318, 33);
    const QPointF rightElbow(431, 29);
    // Each arm is a forearm 13 wide, then an upper arm 16 wide over it, both ending at the same
    // elbow point so that the joint is round. The upper arms start inside the torso, which is
    // painted next and covers those ends.
    Fill(painter, Capsule(leftElbow, QPointF(356, 24), 13), sleeve);
    Fill(painter, Capsule(QPointF(350, 68), leftElbow, 16), sleeve);
    Fill(painter, Capsule(rightElbow, QPointF(394, 18), 13), sleeve);
    Fill(painter, Capsule(QPointF(400, 66), rightElbow, 16), sleeve);
}

void DrawBody(QPainter& painter)
{
    painter.save();
    // Moving to the pivot, turning and moving back lets the shapes below keep plain upright
    // picture coordinates. A point 53 above the pivot, (374, 57), moves to about (381.4, 57.5).
    // The pivot is behind the desk front, and so is the torso's lower edge, which lands between y
    // 106 and 118.
    painter.translate(374, 110);
    painter.rotate(8);
    painter.translate(-374, -110);

    QPainterPath torso;
    torso.moveTo(336, 112);
    torso.lineTo(337, 76);
    torso.quadTo(338, 60, 356, 57);
    torso.lineTo(392, 57);
    torso.quadTo(410, 60, 411, 76);
    torso.lineTo(412, 112);
    torso.closeSubpath();
    QLinearGradient cloth(336, 0, 412, 0);
    cloth.setColorAt(0, kSuitDark);
    cloth.setColorAt(0.35, kSuit);
    cloth.setColorAt(0.7, kSuit);
    cloth.setColorAt(1, kSuitDark);
    Fill(painter, torso, cloth, 1.6);

    // The shirt goes first, since the lapels, collar and tie overlap it. The left and right pieces
    // mirror each other about x = 374 (356 and 392, 363 and 385), so a change on one side needs
    // its counterpart on the other.
    Fill(painter, Polygon({{362, 57}, {386, 57}, {374, 92}}), Qt::white, 1.2);
    Fill(painter, Polygon({{356, 57}, {363, 57}, {374, 92}, {365, 80}, {359, 66}}), kSuitDark, 1.2);
    Fill(painter, Polygon({{392, 57}, {385, 57}, {374, 92}, {383, 80}, {389, 66}}), kSuitDark, 1.2);
    // The collar, then the tie over it.
    Fill(painter, Polygon({{364, 55}, {373, 61}, {367, 64}}), Qt::white, 1.0);
    Fill(painter, Polygon({{384, 55}, {375, 61}, {381, 64}}), Qt::white, 1.0);
    QLinearGradient silk(368, 0, 380, 0);
    silk.setColorAt(0, kTie.lighter(120));
    silk.setColorAt(1, kTie.darker(125));
    Fill(painter, Polygon({{370, 58}, {378, 58}, {377, 64}, {371, 64}}), silk, 1.1);
    Fill(painter, Polygon({{371, 64}, {377, 64}, {381, 90}, {374, 97}, {367, 90}}), silk, 1.1);
    painter.setPen(Ink(1.0, kTie.darker(160)));
    painter.drawLine(QLineF(369.5, 74, 378.5, 70));
    painter.drawLine(QLineF(368.5, 84, 380, 79));
    painter.restore();
}

// The bird, upright, standing with its feet at the origin.
void DrawBird(QPainter& painter)
{
    // The caller places, turns and scales the painter first. Up is negative y. The legs are
    // painted before the body, which hides their upper ends. Pen, brush and transform are not
    // restored here; DrawHead does that.
    const QColor feather(255, 210, 40);
    painter.setPen(Ink(1.1));
    painter.drawLine(QLineF(-1.5, -3, -2.5, 0.5));
    painter.drawLine(QLineF(1.5, -3, 1.5, 0.5));
    Fill(painter, Polygon({{-6, -7}, {-14, -11}, {-13, -5}}), feather.darker(130), 1.1);
    // One gradient serves both body and head, so the shading runs on from one to the other; beyond
    // its radius of 9 the end colour continues.
    QRadialGradient plumage(QPointF(-1, -9), 9);
    plumage.setColorAt(0, feather.lighter(115));
    plumage.setColorAt(1, QColor(240, 175, 20));
    Fill(painter, Ellipse(QPointF(-1, -7), 7, 5), plumage, 1.1);
    Fill(painter, Ellipse(QPointF(4.5, -12), 4.3, 4.3), plumage, 1.1);
    Fill(painter, Polygon({{8.2, -13.2}, {12.5, -11.5}, {8.2, -10}}), QColor(245, 130, 20), 0.9);
    Fill(painter, Ellipse(QPointF(-2, -7.5), 4, 2.4), QColor(230, 150, 20), 0.9);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawEllipse(QPointF(5.6, -13), 1.1, 1.1);
}

void DrawHead(QPainter& painter)
{
    painter.save();
    // The head rests tipped back and to the side.
    const QPointF neck(374, 58);
    // Turns the head 14 degrees clockwise about the neck while the shapes keep upright
    // coordinates, as in DrawBody.
    painter.translate(neck);
    painter.rotate(14);
    painter.translate(-neck);

    Fill(painter, Polygon({{367, 46}, {381, 46}, {381, 60}, {367, 60}}), kSkinDark, 1.2);
    // The ears come before the face, which covers their inner parts: the left ear spans x 352.5 to
    // 360.5 and the face begins at 357.
    Fill(painter, Ellipse(QPointF(356.5, 36), 4, 5.5), kSkin, 1.3);
    Fill(painter, Ellipse(QPointF(391.5, 36), 4, 5.5), kSkin, 1.3);
    QRadialGradient face(QPointF(370, 30), 22);
    face.setColorAt(0, kSkin.lighter(104));
    face.setColorAt(1, kSkinDark);
    Fill(painter, Ellipse(QPointF(374, 34), 17, 19), face, 1.6);

    // Hair: a short cut over the crown.
    QPainterPath hair;
    // The first two curves run left to right over the crown, the other three come back along the
    // hairline. The last ends at the starting point, so the outline is complete without
    // closeSubpath.
    hair.moveTo(357.5, 33);
    hair.cubicTo(355, 15, 372, 12, 376, 15.5);
    hair.cubicTo(386, 13, 394, 21, 390.5, 33);
    hair.cubicTo(388, 25, 384, 22, 378, 22);
    hair.cubicTo(370, 25, 364, 22, 362, 24);
    hair.cubicTo(359, 27, 358.5, 30, 357.5, 33);
    Fill(painter, hair, kHair, 1.3);

    // Closed eyes, a round nose, an open snoring mouth, a touch of colour on the cheeks.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Ink(1.5));
    // Both lids share one path, with a moveTo between them so that no line crosses the nose. The
    // control points lie below the ends, so each lid sags, to y = 33.75 at its middle. The brush
    // is off because drawPath would otherwise fill the arcs.
    QPainterPath eyes;
    eyes.moveTo(362.5, 32);
    eyes.quadTo(366.5, 35.5, 370.5, 32);
    eyes.moveTo(378, 32);
    eyes.quadTo(382, 35.5, 386, 32);
    painter.drawPath(eyes);
    painter.setPen(Ink(1.2, kHair.darker(120)));
    painter.drawLine(QLineF(362.5, 27, 369.5, 27.5));
    painter.drawLine(QLineF(379, 27.5, 386, 27));
    painter.setPen(Qt::NoPen);
    // Partly transparent, so the shading of the face shows through.
    painter.setBrush(QColor(240, 140, 130, 110));
    painter.drawEllipse(QPointF(362, 40), 3.5, 2.3);
    painter.drawEllipse(QPointF(387, 40), 3.5, 2.3);
    Fill(painter, Ellipse(QPointF(374.5, 38.5), 3.2, 2.8), kSkinDark, 1.1);
    Fill(painter, Ellipse(QPointF(374.5, 46), 4, 3.2), QColor(120, 25, 30), 1.3);
    Fill(painter, Ellipse(QPointF(374.5, 47.7), 2.2, 1.2), QColor(230, 100, 100), 0);

    // The bird sits on the crown, upright whatever the head does.
    painter.translate(377, 15.5);
    // The position is given in the turned head's coordinates, so the bird follows the head; (377,
    // 15.5) lands near (387.2, 17.5). This angle must remain the opposite of the head's 14 degrees
    // for the bird to stand straight.
    painter.rotate(-14);
    painter.scale(1.2, 1.2);
    DrawBird(painter);
    painter.restore();
}

void DrawSnore(QPainter& painter)
{
    // Each entry is a position and the size given to LetteringFont; the letters grow from 11 to 18
    // as they climb to the right.
    const std::vector<std::pair<QPointF, int>> letters = {{{444, 42}, 11}, {{457, 30}, 14}, {{473, 16}, 18}};
    painter.setPen(Ink(0.8, Qt::white));
    painter.setBrush(QColor(60, 70, 140));
    for (const auto& [at, size] : letters) {
        painter.drawPath(CentredTextPath(LetteringFont(size), "Z", at));
    }
}

void DrawDesk(QPainter& painter)
{
    // Top surface, then the front edge, then the front panel with its drawers.
    QLinearGradient top(0, 82, 0, 96);
    top.setColorAt(0, kWood.darker(110));
    top.setColorAt(1, kWoodLight);
    // The back edge is 310 long and the front edge 342, which gives the top its perspective.
    Fill(painter, Polygon({{228, 82}, {538, 82}, {554, 95}, {212, 95}}), top, 1.6);
    painter.setPen(Ink(0.8, kWoodDark));
    painter.drawLine(QLineF(250, 86, 320, 86));
    painter.drawLine(QLineF(400, 89, 500, 89));
    painter.drawLine(QLineF(330, 92, 380, 92));

    QLinearGradient front(0, 95, 0, 137);
    front.setColorAt(0, kWood);
    front.setColorAt(1, kWoodDark);
    // The panel reaches below the picture's last row so that its lower outline is not seen. The
    // lighter edge strip is painted after it and covers the seam at y = 100.
    Fill(painter, Polygon({{212, 100}, {554, 100}, {554, 140}, {212, 140}}), front, 1.6);
    Fill(painter, Polygon({{212, 95}, {554, 95}, {554, 100}, {212, 100}}), kWoodLight, 1.4);
    const std::vector<QRectF> drawers = {
        {222, 105, 76, 14}, {222, 123, 76, 16}, {468, 105, 76, 14}, {468, 123, 76, 16}};
    for (const QRectF& drawer : drawers) {
        QPainterPath shape;
        shape.addRoundedRect(drawer, 2, 2);
        Fill(painter, shape, kWood.lighter(104), 1.2);
        QPainterPath handle;
        // Handles are 16 wide, centred across the drawer and 5 below its top: the first drawer, x
        // 222 to 298, gets one from 252 to 268.
        handle.addRoundedRect(QRectF(drawer.center().x() - 8, drawer.top() + 5, 16, 4), 2, 2);
        Fill(painter, handle, QColor(225, 195, 90), 1.0);
    }
    // The grain of the middle panel.
    painter.setPen(Ink(0.9, kWoodDark.darker(110)));
    painter.setBrush(Qt::NoBrush);
    for (int k = 0; k < 4; ++k) {
        QPainterPath grain;
        // Four lines at y = 108, 115.5, 123 and 130.5, kept between x 312 and 456, clear of the
        // drawers on both sides.
        const qreal y = 108 + k * 7.5;
        grain.moveTo(312, y);
        grain.cubicTo(350, y - 4, 390, y + 4, 420, y - 1);
        grain.quadTo(440, y - 3, 456, y + 1);
        painter.drawPath(grain);
    }
}

void DrawPapersAndMug(QPainter& painter)
{
    // The desk has to be painted before this, as the sheets lie on its top and one hangs across
    // its front.
    DrawLyingSheet(painter, {262, 89}, 36, 28, 14);
    DrawLyingSheet(painter, {296, 88}, 34, 26, -22);
    DrawLyingSheet(painter, {438, 89}, 36, 28, 28);
    DrawLyingSheet(painter, {470, 90}, 32, 26, -10);
    for (int k = 0; k < 4; ++k) {  // a pile, each sheet a little askew
        // Each sheet lies 2.2 higher than the one before and 5 degrees further round, shifting 2
        // sideways and back: (516, 88) at -6 degrees, (518, 85.8) at -1, (516, 83.6) at 4, (518,
        // 81.4) at 9.
        DrawLyingSheet(painter, QPointF(516 + (k % 2) * 2, 88 - k * 2.2), 34, 26, -6 + k * 5);
    }
    // A sheet hangs over the front edge of the desk.
    QPainterPath hanging;
    // Starts on the desk top, bends over its edge at y = 95 and hangs to about 118. The last curve
    // returns to the starting point and closes the sheet.
    hanging.moveTo(322, 93);
    hanging.lineTo(350, 93.5);
    hanging.quadTo(352, 96, 351, 99);
    hanging.lineTo(349, 118);
    hanging.lineTo(323, 116);
    hanging.lineTo(321, 98);
    hanging.quadTo(320.5, 95, 322, 93);
    Fill(painter, hanging, kPaper, 1.0);
    painter.setPen(Ink(1.0, QColor(150, 160, 185)));
    for (qreal y = 102; y < 115; y += 3.5) {
        painter.drawLine(QLineF(325, y, 346, y + 0.3));
    }
    // A mug of coffee, gone cold.
    QPainterPath handle;
    handle.addEllipse(QPointF(499, 78), 5, 4.5);
    painter.setBrush(Qt::NoBrush);
    // The handle is a ring stroked twice: 4.6 of ink, then 2.6 of red, leaving 1.0 of ink on each
    // side. The mug's body comes afterwards and covers the ring where the two meet.
    painter.setPen(Ink(4.6));
    painter.drawPath(handle);
    painter.setPen(QPen(QColor(210, 60, 50), 2.6));
    painter.drawPath(handle);
    QPainterPath mug;
    mug.moveTo(482, 69);
    mug.lineTo(482, 84);
    mug.quadTo(488.5, 88, 495, 84);
    mug.lineTo(495, 69);
    mug.closeSubpath();
    QLinearGradient glaze(482, 0, 495, 0);
    glaze.setColorAt(0, QColor(235, 90, 75));
    glaze.setColorAt(1, QColor(170, 40, 35));
    Fill(painter, mug, glaze, 1.3);
    // As wide as the mug, 482 to 495, and painted over its straight top edge to make a round
    // opening.
    Fill(painter, Ellipse(QPointF(488.5, 69), 6.5, 2.2), QColor(110, 60, 30), 1.2);
}

void DrawRoomRight(QPainter& painter)
{
    // A waste-paper basket, overflowing, and a sheet on its way to the floor.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 30));
    painter.drawEllipse(QPointF(578, 133), 20, 3);
    QLinearGradient mesh(562, 0, 594, 0);
    mesh.setColorAt(0, QColor(120, 130, 150));
    mesh.setColorAt(0.4, QColor(175, 185, 205));
    mesh.setColorAt(1, QColor(105, 115, 135));
    // The crumpled balls go in before the basket, whose front and rim then cover their lower
    // parts.
    Fill(painter, Ellipse(QPointF(584, 101), 5, 4.5), kPaper, 1.1);
    Fill(painter, Ellipse(QPointF(572, 102), 6, 5), kPaper, 1.1);
    Fill(painter, Polygon({{562, 104}, {594, 104}, {590, 133}, {566, 133}}), mesh, 1.4);
    painter.setPen(Ink(0.8, QColor(80, 90, 110)));
    for (int k = 1; k < 5; ++k) {
        // The basket is 32 wide at the top and 24 at the bottom, so fifths are 6.4 and 4.8 and the
        // wires lean in with the sides. k = 0 and k = 5 would be the sides themselves.
        painter.drawLine(QLineF(562 + k * 6.4, 104, 566 + k * 4.8, 133));
    }
    Fill(painter, Ellipse(QPointF(578, 104), 16, 2.5), QColor(90, 100, 120), 1.2);
    DrawUprightSheet(painter, {576, 82}, 16, 20, 28);
}

// A clock on the wall: it is well past the time to work.
void DrawClock(QPainter& painter)
{
    const QPointF centre(556, 34);
    QRadialGradient face(centre + QPointF(-4, -4), 20);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor(225, 228, 235));
    Fill(painter, Ellipse(centre, 18, 18), QColor(70, 80, 95), 1.5);
    Fill(painter, Ellipse(centre, 14.5, 14.5), face, 1.2);
    painter.setPen(Ink(1.4));
    for (int hour = 0; hour < 12; ++hour) {
        const qreal angle = hour * std::numbers::pi / 6;
        // The angle runs clockwise from twelve, and y grows downwards, hence sine for x and minus
        // cosine for y: hour 3 gives (1, 0), to the right. Every third mark is 2.5 long, the
        // others 1.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        const qreal inner = hour % 3 == 0 ? 10.5 : 12;
        painter.drawLine(centre + direction * inner, centre + direction * 13);
    }
    painter.setPen(Ink(2.0));
    painter.drawLine(centre, centre + QPointF(5.5, 4));  // a little after four
    painter.setPen(Ink(1.4));
    painter.drawLine(centre, centre + QPointF(-1.5, -10.5));
    // The hub comes last, to cover the point where the two hands start.
    Fill(painter, Ellipse(centre, 1.6, 1.6), QColor(200, 40, 40), 0.8);
}

void DrawRoomLeft(QPainter& painter)
{
    painter.setPen(Ink(1.0, QColor(205, 205, 205)));
    // The floor line is in two pieces that stop at x 212 and 554, the sides of the desk front; a
    // new desk width means changing these too.
    painter.drawLine(QLineF(0, 127, 212, 127));
    painter.drawLine(QLineF(554, 127, 601, 127));
    DrawLyingSheet(painter, {176, 130}, 30, 24, -18);
}

}  // namespace

// The order of the calls decides what hides what: chair, arms, body and head overlap one another,
// and the desk must follow the body to hide its lower end. The functions that move or turn the
// painter restore it, but pen and brush carry over from call to call, so each function sets its
// own before drawing.
QImage Cover(int scale)
{
    QImage image = Canvas(kCoverSize, kGround, scale);
    QPainter painter;
    BeginPainting(painter, image);
    DrawRoomLeft(painter);
    DrawClock(painter);
    DrawThoughtBubble(painter);
    DrawChair(painter);
    DrawArms(painter);
    DrawBody(painter);
    DrawHead(painter);
    DrawSnore(painter);
    DrawDesk(painter);
    DrawPapersAndMug(painter);
    DrawRoomRight(painter);
    return image;
}

}  // namespace quirindo::pictures
