// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BevelPanel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace quirindo {

// Paints the button face first and both edges over it, as the fill would otherwise cover them;
// neither Tab nor a click gives the panel focus.
BevelPanel::BevelPanel(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.button());
    qDrawWinPanel(&painter, rect(), colours, /*sunken=*/true);
    // A 100 by 40 panel gets its bevel around 96 by 36.
    const int inset = InnerOffset;
    qDrawShadePanel(&painter, rect().adjusted(inset, inset, -inset, -inset), colours,
                    /*sunken=*/false, /*lineWidth=*/1);
}

}  // namespace quirindo
