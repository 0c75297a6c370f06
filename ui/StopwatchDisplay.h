// SPDX-License-Identifier: GPL-3.0-or-later
// StopwatchDisplay: the framed text display that shows the stopwatch's
// reading (StaticText2). It looks as a sunken, framed QLabel with its text
// centred at the top, but a new reading costs only the painting of the
// display's inside, at once: it is opaque (nothing beneath it is painted
// again), its frame stays, and its size is fixed, so a new text asks for no
// relayout and no size hint. What a screen reader gets of it is in
// Accessibility.h.
#pragma once

#include <QFrame>
#include <QString>

namespace quirindo {

class StopwatchDisplay : public QFrame {
    Q_OBJECT
public:
    explicit StopwatchDisplay(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);  // repaints when the text changes

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace quirindo
