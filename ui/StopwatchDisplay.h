// SPDX-License-Identifier: GPL-3.0-or-later
// StopwatchDisplay: the framed text display that shows the stopwatch's
// reading (StaticText2). It looks as a sunken, framed QLabel with its text
// centred at the top, but a new reading costs only a small repaint, at once:
// the widget is opaque (nothing beneath it is painted again), its frame
// stays, and its size is fixed, so a new text asks for no relayout and no
// size hint. A reading is not laid out again: its glyphs come from the
// readings' characters laid out once (ReadingLayout), and the damage region
// is only where the old or the new reading has ink. While the X server has
// not yet read the frame before (a busy machine), a new reading waits for
// the next one instead of filling the server's socket, where the program
// would sleep until the server takes it: the running stopwatch then wakes
// the program no more often than its timer. What a screen reader
// gets of it is in Accessibility.h; how often it is brought up to date is
// in StopwatchPace.h.
#pragma once

#include "ui/ReadingLayout.h"

#include <QFrame>
#include <QGlyphRun>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace quirindo {

class StopwatchDisplay : public QFrame {
    Q_OBJECT
public:
    explicit StopwatchDisplay(QWidget* parent = nullptr);

    QString text() const { return text_; }
    // Repaints, at once, where the old or the new text has ink (the whole
    // contents rectangle for a text not made of the readings' characters);
    // while the screen is still taking the frame before, with the next text,
    // or within CatchUpMs when none comes.
    void setText(const QString& text);

    // Whether the screen is still taking the frame before; by default,
    // whether the X server has yet to read it (XServerBehind).
    void setScreenBehind(std::function<bool()> behind) { screenBehind_ = std::move(behind); }
    // How long a text whose repaint waited waits at most: a few frames.
    static constexpr int CatchUpMs = 50;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PrepareGlyphs();
    QPointF pen() const;    // where a QLabel would put the pen of the laid text
    QRect InkRect() const;  // where the shown text may have pixels, within the contents rectangle

    void PaintWaiting();

    QString text_;
    std::function<bool()> screenBehind_;
    QRect waiting_;   // to repaint, not yet painted
    QTimer catchUp_;  // paints what waits should no new text come

    // The readings' characters, laid out once (none for a font that leaves
    // the readings to the text layout).
    bool glyphsPrepared_ = false;
    std::optional<ReadingLayout> layout_;

    // text_ put together from them; no allocation for a new reading.
    bool laid_ = false;
    ReadingLayout::Laid glyphsLaid_;
    QGlyphRun glyphs_;  // over glyphsLaid_'s arrays
};

}  // namespace quirindo
