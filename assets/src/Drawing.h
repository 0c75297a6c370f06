// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing.h: helpers shared by the picture sources: typefaces, lettering and the marks.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QSize>
#include <QString>

namespace quirindo::pictures {

// Comic Neue Bold, the stand-in for the window's Comic Sans MS bold; size in pixels.
QFont LetteringFont(int pixelSize);

// Liberation Sans Bold, for the labels of the contact sheet; size in pixels.
QFont LabelFont(int pixelSize);

// The outline of a text with its baseline starting at the origin. Text is always drawn
// as a path: unhinted outlines give the same pixels whatever the font configuration.
QPainterPath TextPath(const QFont& font, const QString& text);

// The outline of a text whose inked area is centred on centre.
QPainterPath CentredTextPath(const QFont& font, const QString& text, QPointF centre);

// An opaque RGB32 canvas filled with ground; size in the picture's own pixels. At scale 2
// the canvas holds twice the pixels each way (device pixel ratio 2, 192 dpi), and a painter
// on it draws in the same coordinates as at scale 1 (96 dpi). A scale between (1.25) rounds
// the canvas to whole pixels.
QImage Canvas(QSize size, const QColor& ground, qreal scale = 1);

// A painter on image with anti-aliasing on.
void BeginPainting(QPainter& painter, QImage& image);

// The marks without their ground, in a 50 x 50 box at the painter's origin.
void PaintQuestionMark(QPainter& painter, const QColor& colour);
void PaintLightBulb(QPainter& painter);
void PaintRedCross(QPainter& painter);
void PaintOkDisc(QPainter& painter);

}  // namespace quirindo::pictures
