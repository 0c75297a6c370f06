// SPDX-License-Identifier: GPL-3.0-or-later
// ReadingLayout: the stopwatch's readings laid out without the text layout.
// The readings' characters are laid out once, each beside every other (so
// kerned pairs keep their spacing); a reading is then put together from
// their glyphs at the places the text layout would give them, with no
// allocation, and its ink box tells what a new reading repaints.
#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QRectF>
#include <QStringView>

#include <array>
#include <optional>

class QPaintDevice;

namespace quirindo {

class ReadingLayout {
public:
    static constexpr int MaxGlyphs = 16;  // "2147483647,99 s" and shorter

    // A reading put together, pen at 0,0 on the baseline.
    struct Laid {
        int count = 0;
        std::array<quint32, MaxGlyphs> glyphs{};
        std::array<QPointF, MaxGlyphs> positions{};
        qreal width = 0;  // the text's advance, px
        QRectF ink;       // where its glyphs may put a pixel
    };

    // Lays every character of the readings out beside every other in `font`
    // on `device`, with the text's top `top` px below the top of the display's
    // contents rectangle (inside its frame).
    // None for a font that needs another font for some character, or whose
    // glyphs change with more than their neighbour: such readings are left
    // to the text layout.
    static std::optional<ReadingLayout> Prepare(const QFont& font, QPaintDevice* device, int top);

    // `text`'s glyphs, each pair as far apart as the text layout puts them
    // (kerning included); false for a text not made of the readings'
    // characters or too long.
    bool Lay(QStringView text, Laid& laid) const;

    // Where a QLabel would put the pen of a text `width` px wide, centred
    // at the top of the contents rectangle `contents`.
    QPointF Pen(const QRect& contents, qreal width) const;

    const QRawFont& font() const { return font_; }

private:
    struct Character {
        quint32 glyph = 0;
        qreal advance = 0;  // px, at the end of a text
        QRectF ink;         // the glyph's bounds, pen at 0,0
    };

    QList<Character> characters_;  // in the order of the readings' characters
    QList<qreal> advances_;        // px, of each character before each other (kerned): [first * count + second]
    qreal ascent_ = 0;             // baseline below the text's top, px
    int top_ = 0;                  // the text's top below the contents rectangle's top, px
    QRawFont font_;
};

}  // namespace quirindo
