// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StopwatchDisplay.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace quirindo {

namespace {

class StopwatchDisplayAccessible : public QAccessibleWidget {
public:
    explicit StopwatchDisplayAccessible(StopwatchDisplay* display) : QAccessibleWidget(display, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const QString reading = static_cast<const StopwatchDisplay*>(widget())->text();
        if (t == QAccessible::Value || (t == QAccessible::Name && widget()->accessibleName().isEmpty())) {
            return reading;
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* MakeAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(StopwatchDisplay::staticMetaObject.className())) {
        return new StopwatchDisplayAccessible(static_cast<StopwatchDisplay*>(object));
    }
    return nullptr;
}

}  // namespace

StopwatchDisplay::StopwatchDisplay(QWidget* parent) : QFrame(parent)
{
    static const bool accessible = (QAccessible::installFactory(MakeAccessible), true);
    Q_UNUSED(accessible);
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
