// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StopwatchDisplay.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace quirindo {

StopwatchDisplay::StopwatchDisplay(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // Every pixel is painted here, the background included.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StopwatchDisplay::setText(const QString& text)
{
    if (text == text_) {
        return;
    }
    text_ = text;
    repaint(contentsRect());  // now, in this tick; the frame stays as it is
}

void StopwatchDisplay::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);  // clipped to the region that needs painting
    painter.fillRect(rect(), palette().brush(backgroundRole()));
    if (!contentsRect().contains(event->rect())) {
        drawFrame(&painter);  // shown or uncovered: the frame too, not only a new text
    }
    // Where a framed QLabel puts a text aligned to the top: half the width of
    // an "x" below its frame.
    QRect text = contentsRect();
    text.setTop(text.top() + fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2);
    QStyleOption option;
    option.initFrom(this);  // the palette's colour group for the window's state
    style()->drawItemText(&painter, text, Qt::AlignHCenter | Qt::AlignTop, option.palette, isEnabled(), text_,
                          foregroundRole());
}

}  // namespace quirindo
