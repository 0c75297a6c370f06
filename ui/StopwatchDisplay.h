// SPDX-License-Identifier: GPL-3.0-or-later
// StopwatchDisplay: the framed text display that shows the stopwatch's
// reading (StaticText2). It looks as a sunken, framed QLabel with its text
// centred at the top, but a new reading costs only the painting of the
// display's inside, at once: it is opaque (nothing beneath it is painted
// again), its frame stays, and its size is fixed, so a new text asks for no
// relayout and no size hint. While the stopwatch runs, a new reading is not
// laid out again: it is put together from the glyphs of the readings'
// characters, laid out once, and only the place where the old or the new
// reading has ink is painted again. What a screen reader gets of it is in
// Accessibility.h.
#pragma once

#include <QFrame>
#include <QGlyphRun>
#include <QList>
#include <QRect>
#include <QString>

#include <array>

namespace quirindo {

class StopwatchDisplay : public QFrame {
    Q_OBJECT
public:
    explicit StopwatchDisplay(QWidget* parent = nullptr);

    QString text() const { return text_; }
    // Repaints, at once, where the old or the new text has ink (the whole
    // inside for a text not made of the readings' characters).
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A character of the readings in the display's font.
    struct Character {
        quint32 glyph = 0;
        qreal advance = 0;  // px, at the end of a text
        QRectF ink;         // the glyph's bounds, pen at 0,0
    };
    enum class Glyphs { Unprepared, Ready, Unusable };
    static constexpr int MaxGlyphs = 16;  // "2147483647,99 s" and shorter

    void PrepareGlyphs();
    bool Lay(const QString& text);  // text_'s glyphs into glyphs_; false when it cannot be
    QPointF pen() const;            // where a QLabel would put the pen of the laid text
    QRect InkRect() const;          // where the shown text may have pixels, in the inside

    QString text_;

    // The readings' characters, laid out once.
    Glyphs state_ = Glyphs::Unprepared;
    QList<Character> characters_;  // in the order of the readings' characters
    QList<qreal> advances_;        // px, of each character before each other (kerned): [first * count + second]
    qreal ascent_ = 0;             // baseline below the text's top, px
    int top_ = 0;                  // the text's top below the inside's top, px

    // text_ put together from them, pen at 0,0 on the baseline; no
    // allocation for a new reading.
    bool laid_ = false;
    QGlyphRun glyphs_;  // over the two arrays
    std::array<quint32, MaxGlyphs> glyphIndexes_{};
    std::array<QPointF, MaxGlyphs> glyphPositions_{};
    qreal width_ = 0;  // the text's advance, px
    QRectF ink_;       // where its glyphs may put a pixel
};

}  // namespace quirindo
