// SPDX-License-Identifier: GPL-3.0-or-later
// The stopwatch's readings without the text layout: ReadingLayout lays out
// the readings' characters once and then puts a reading together from their
// glyphs, as the text layout would place them; ReadingPicture draws each
// glyph once and then puts a reading's picture together from those
// drawings, pixel for pixel as the display paints it, with no painter and
// no font at work. Neither is tied to a thread once made.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QRectF>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

class QPaintDevice;

namespace quirindo {

class ReadingLayout {
public:
    static constexpr int MaxGlyphs = 16;  // "2147483647,99 s" and shorter

    // A reading put together, pen at 0,0 on the baseline.
    struct Laid {
        int count = 0;
        std::array<int, MaxGlyphs> characters{};  // each glyph's character: its place in the readings' characters
        std::array<quint32, MaxGlyphs> glyphs{};
        std::array<QPointF, MaxGlyphs> positions{};
        qreal width = 0;  // the text's advance, px
        QRectF ink;       // where its glyphs may put a pixel
    };

    // Lays every character of the readings out beside every other in `font`
    // on `device`, with the text's top `top` px below the inside's top.
    // None for a font that needs another font for some character, or whose
    // glyphs change with more than their neighbour: such readings are left
    // to the text layout.
    static std::optional<ReadingLayout> Prepare(const QFont& font, QPaintDevice* device, int top);

    // `text`'s glyphs, each pair as far apart as the text layout puts them
    // (kerning included); false for a text not made of the readings'
    // characters or too long.
    bool Lay(QStringView text, Laid& laid) const;

    // Where a QLabel would put the pen of a text `width` px wide, centred
    // at the top of `inside`.
    QPointF Pen(const QRect& inside, qreal width) const;

    const QRawFont& font() const { return font_; }
    qsizetype CharacterCount() const { return characters_.size(); }
    quint32 Glyph(int character) const { return characters_[character].glyph; }
    QRectF Ink(int character) const { return characters_[character].ink; }
    // px from `first`'s pen to `second`'s when `second` follows it.
    qreal Advance(int first, int second) const { return advances_[first * characters_.size() + second]; }

private:
    struct Character {
        quint32 glyph = 0;
        qreal advance = 0;  // px, at the end of a text
        QRectF ink;         // the glyph's bounds, pen at 0,0
    };

    QList<Character> characters_;  // in the order of the readings' characters
    QList<qreal> advances_;        // px, of each character before each other (kerned): [first * count + second]
    qreal ascent_ = 0;             // baseline below the text's top, px
    int top_ = 0;                  // the text's top below the inside's top, px
    QRawFont font_;
};

class ReadingPicture {
public:
    // The picture of the inside `inside` (in the display's pixels) of a
    // display whose device has `ratio` device pixels to a pixel, opaque
    // `background`, text in opaque `text`. Paints each character's glyph
    // alone at each place between two pixels a glyph can fall on (each
    // quarter, or each 1/64 px the ratio allows), and keeps where it has
    // ink. None when the pieces put together would not give what the
    // painter draws (two neighbours whose ink meets, which the painter
    // mixes; a proof reading that differs): the display then paints every
    // reading itself.
    static std::optional<ReadingPicture> Make(const ReadingLayout& layout, const QRect& inside, int ratio,
                                              QColor background, QColor text);

    // Makes `text` the reading in the picture; returns the device pixels
    // that changed (all of them the first time), or an empty rectangle for
    // the same reading. False for a text that is not a reading.
    bool Show(QStringView text, QRect& changed);

    // The next Show changes all of the picture (it goes where nothing of it
    // is seen yet).
    void Forget() { shown_ = false; }
    // The picture of the inside, in device pixels, RGB32.
    const QImage& picture() const { return picture_; }
    // What the display's painter draws for `text` on the inside.
    QImage Painted(QStringView text) const;

private:
    // Where the painter puts a glyph between two pixels: at the quarter its
    // pen falls on, or exactly (at a multiple of the ratio's 1/64 px).
    enum class Places { Quarters, Exact };

    ReadingPicture(const ReadingLayout& layout, const QRect& inside, int ratio, QColor background, QColor text,
                   Places places);
    bool Proven();  // whether the pieces give the painter's pixels

    // Where a glyph drawn alone on the background has ink, with its pen at
    // `pen` in the tile.
    struct Tile {
        QImage image;
        QPoint pen;
    };

    void Put(const Tile& tile, const QPoint& at);
    bool InkMeets(int first, qreal firstX, int second, qreal secondX) const;
    QRect Place(int character, qreal x, const Tile** tile = nullptr) const;
    QRect Place(const ReadingLayout::Laid& laid, int i, const Tile** tile) const;

    ReadingLayout layout_;
    QRect inside_;
    int ratio_ = 1;
    QColor background_;
    QRgb backgroundPixel_;
    QColor text_;
    qreal baseline_ = 0;  // the pen's height in the picture, device px
    Places places_;
    int placeCount_;           // places between two pixels a glyph is painted at
    std::vector<Tile> tiles_;  // [character * placeCount_ + place]
    QImage picture_;
    bool shown_ = false;
    QString reading_;
    ReadingLayout::Laid laid_;
};

}  // namespace quirindo
