// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StopwatchDisplay.h"

#include "ui/FrameTransport.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOption>

namespace quirindo {

namespace {

// Where a framed QLabel puts a text aligned to the top: half the width of an
// "x" below its frame.
int TextTop(const QWidget& display) { return display.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2; }

}  // namespace

StopwatchDisplay::StopwatchDisplay(QWidget* parent) : QFrame(parent), screenBehind_(XServerBehind)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // Every pixel is painted here, the background included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    catchUp_.setSingleShot(true);
    catchUp_.setInterval(CatchUpMs);
    connect(&catchUp_, &QTimer::timeout, this, &StopwatchDisplay::PaintWaiting);
}

void StopwatchDisplay::setText(const QString& text)
{
    if (text == text_) {
        return;
    }
    if (!glyphsPrepared_ && isVisible()) {
        PrepareGlyphs();  // when the reading first changes on screen, not for the first picture
    }
    const QRect before = InkRect();
    text_ = text;
    laid_ = layout_ && layout_->Lay(text_, glyphsLaid_);
    if (laid_) {
        glyphs_.setRawData(glyphsLaid_.glyphs.data(), glyphsLaid_.positions.data(), glyphsLaid_.count);
    }
    waiting_ |= before | InkRect();
    // A frame sent while the X server has yet to read the one before would
    // make the program wait for it in the middle of the tick, and wake
    // again when it has: this reading waits for the next tick instead.
    if (isVisible() && screenBehind_ && screenBehind_()) {
        if (!catchUp_.isActive()) {
            catchUp_.start();
        }
        return;
    }
    PaintWaiting();
}

void StopwatchDisplay::PaintWaiting()
{
    catchUp_.stop();
    const QRect region = waiting_;
    waiting_ = QRect();
    repaint(region);  // now, in this tick; the frame stays as it is
}

void StopwatchDisplay::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);                         // clipped to the region that needs painting
    painter.setLayoutDirection(layoutDirection());  // the painter starts with the application's
    painter.fillRect(rect(), palette().brush(backgroundRole()));
    if (!contentsRect().contains(event->rect())) {
        drawFrame(&painter);  // shown or uncovered: the frame too, not only a new text
    }
    if (laid_ && isEnabled()) {
        // What the style draws for an enabled widget's text, from the
        // glyphs; the palette is in the colour group of the window's state.
        painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
        painter.drawGlyphRun(pen(), glyphs_);
        return;
    }
    QStyleOption option;
    option.initFrom(this);
    QRect text = contentsRect();
    text.setTop(text.top() + TextTop(*this));
    style()->drawItemText(&painter, text, Qt::AlignHCenter | Qt::AlignTop, option.palette, isEnabled(), text_,
                          foregroundRole());
}

void StopwatchDisplay::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        glyphsPrepared_ = false;
        layout_.reset();
        laid_ = false;
    }
    QFrame::changeEvent(event);
}

// Lays out every character of the readings beside every other, once (see
// ReadingLayout).
void StopwatchDisplay::PrepareGlyphs()
{
    layout_ = ReadingLayout::Prepare(font(), this, TextTop(*this));
    glyphsPrepared_ = true;
    if (layout_) {
        glyphs_.setRawFont(layout_->font());
    }
}

QPointF StopwatchDisplay::pen() const { return layout_->Pen(contentsRect(), glyphsLaid_.width); }

QRect StopwatchDisplay::InkRect() const
{
    if (!laid_) {
        return contentsRect();
    }
    // A pixel more on each side for the edge of an anti-aliased glyph.
    return glyphsLaid_.ink.translated(pen()).toAlignedRect().adjusted(-1, -1, 1, 1) & contentsRect();
}

}  // namespace quirindo
