// SPDX-License-Identifier: GPL-3.0-or-later
// BevelPanel: the container of a row's fields or marks: a sunken edge two
// pixels wide, inside it a raised bevel one pixel wide, the button face as
// background, no text. Its inner area starts inside the sunken edge.
#pragma once

#include <QWidget>

namespace quirindo {

class BevelPanel : public QWidget {
    Q_OBJECT
public:
    explicit BevelPanel(QWidget* parent = nullptr);

    // Offset of the inner area from the panel's top-left corner: children
    // placed at (x, y) of the inner area sit at (x + InnerOffset, y + InnerOffset).
    static constexpr int InnerOffset = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quirindo
