// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ReadingLayout.h"

#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace quirindo {

namespace {

// Every character of a reading ("12,34 s").
constexpr QStringView ReadingCharacters = u"0123456789, s";

}  // namespace

std::optional<ReadingLayout> ReadingLayout::Prepare(const QFont& font, QPaintDevice* device, int top)
{
    const qsizetype count = ReadingCharacters.size();
    QString pairs;
    for (const QChar first : ReadingCharacters) {
        for (const QChar second : ReadingCharacters) {
            pairs.append(first).append(second);
        }
    }
    QTextLayout layout(pairs, font, device);
    QTextOption leftToRight;
    leftToRight.setTextDirection(Qt::LeftToRight);  // a reading is written so in every language
    layout.setTextOption(leftToRight);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != pairs.size()) {
        return std::nullopt;
    }
    const QRawFont raw = runs.front().rawFont();
    const QList<quint32> glyphs = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    const QList<QPointF> alone = raw.advancesForGlyphIndexes(glyphs);
    QList<std::optional<Character>> characters(count);
    QList<std::optional<qreal>> advances(count * count);
    qsizetype previous = -1;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const qsizetype index = ReadingCharacters.indexOf(pairs[i]);
        const Character character{glyphs[i], alone[i].x(), raw.boundingRect(glyphs[i])};
        std::optional<Character>& known = characters[index];
        if (!known) {
            known = character;
        }
        if (known->glyph != character.glyph || positions[i].y() != positions.front().y()) {
            return std::nullopt;
        }
        if (previous >= 0) {
            const qreal advance = positions[i].x() - positions[i - 1].x();
            std::optional<qreal>& pair = advances[previous * count + index];
            if (pair && *pair != advance) {
                return std::nullopt;
            }
            pair = advance;
        }
        previous = index;
    }
    if (line.naturalTextWidth() - positions.back().x() != characters[previous]->advance) {
        return std::nullopt;  // the advance at the end of a text is not the glyph's own
    }
    ReadingLayout prepared;
    for (const std::optional<Character>& character : characters) {
        prepared.characters_.append(*character);
    }
    for (const std::optional<qreal>& advance : advances) {
        prepared.advances_.append(*advance);
    }
    prepared.font_ = raw;
    prepared.ascent_ = positions.front().y();
    prepared.top_ = top;
    return prepared;
}

bool ReadingLayout::Lay(QStringView text, Laid& laid) const
{
    if (text.isEmpty() || text.size() > MaxGlyphs) {
        return false;
    }
    laid.width = 0;
    laid.ink = QRectF();
    qsizetype previous = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype index = ReadingCharacters.indexOf(text[i]);
        if (index < 0) {
            return false;
        }
        if (previous >= 0) {
            laid.width += advances_[previous * characters_.size() + index];
        }
        const Character& character = characters_[index];
        laid.glyphs[i] = character.glyph;
        laid.positions[i] = QPointF(laid.width, 0);
        laid.ink |= character.ink.translated(laid.width, 0);
        previous = index;
    }
    laid.width += characters_[previous].advance;
    laid.count = static_cast<int>(text.size());
    return true;
}

// Centred at the top of the contents rectangle, below a margin, as the style places a
// QLabel's text; the text layout cuts the start to its 1/64 px before it
// adds the glyphs' places, which tells where a glyph falls between the
// pixels of a screen with a fractional scale.
QPointF ReadingLayout::Pen(const QRect& contents, qreal width) const
{
    const qreal left = std::trunc((contents.x() + (contents.width() - width) / 2) * 64) / 64;
    return {left, contents.y() + top_ + ascent_};
}

}  // namespace quirindo
