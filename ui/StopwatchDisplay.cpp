// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StopwatchDisplay.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <cmath>
#include <optional>

namespace quirindo {

namespace {

// Every character of a reading ("12,34 s").
constexpr QStringView ReadingCharacters = u"0123456789, s";

// Where a framed QLabel puts a text aligned to the top: half the width of an
// "x" below its frame.
int TextTop(const QWidget& display) { return display.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2; }

}  // namespace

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
    if (state_ == Glyphs::Unprepared && isVisible()) {
        PrepareGlyphs();  // when the reading first changes on screen, not for the first picture
    }
    const QRect before = InkRect();
    text_ = text;
    laid_ = Lay(text_);
    repaint(before | InkRect());  // now, in this tick; the frame stays as it is
}

void StopwatchDisplay::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);  // clipped to the region that needs painting
    painter.fillRect(rect(), palette().brush(backgroundRole()));
    if (!contentsRect().contains(event->rect())) {
        drawFrame(&painter);  // shown or uncovered: the frame too, not only a new text
    }
    if (laid_ && isEnabled()) {
        // What the style draws for an enabled widget's text, from the
        // glyphs; the palette is in the colour group of the window's state.
        painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
        painter.drawGlyphRun(pen(), glyphs_);
        return;
    }
    QStyleOption option;
    option.initFrom(this);
    QRect text = contentsRect();
    text.setTop(text.top() + TextTop(*this));
    style()->drawItemText(&painter, text, Qt::AlignHCenter | Qt::AlignTop, option.palette, isEnabled(), text_,
                          foregroundRole());
}

void StopwatchDisplay::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        state_ = Glyphs::Unprepared;
        laid_ = false;
    }
    QFrame::changeEvent(event);
}

// Lays out every character of the readings beside every other, once: a
// reading is then its characters' glyphs one after the other, each pair as
// far apart as the text layout puts them (kerning included). A font that
// needs another font for some character, or whose glyphs change with more
// than their neighbour, leaves the readings to the text layout.
void StopwatchDisplay::PrepareGlyphs()
{
    state_ = Glyphs::Unusable;
    const qsizetype count = ReadingCharacters.size();
    QString pairs;
    for (const QChar first : ReadingCharacters) {
        for (const QChar second : ReadingCharacters) {
            pairs.append(first).append(second);
        }
    }
    QTextLayout layout(pairs, font(), this);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != pairs.size()) {
        return;
    }
    const QRawFont font = runs.front().rawFont();
    const QList<quint32> glyphs = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    const QList<QPointF> alone = font.advancesForGlyphIndexes(glyphs);
    QList<std::optional<Character>> characters(count);
    QList<std::optional<qreal>> advances(count * count);
    qsizetype previous = -1;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const qsizetype index = ReadingCharacters.indexOf(pairs[i]);
        const Character character{glyphs[i], alone[i].x(), font.boundingRect(glyphs[i])};
        std::optional<Character>& known = characters[index];
        if (!known) {
            known = character;
        }
        if (known->glyph != character.glyph || positions[i].y() != positions.front().y()) {
            return;
        }
        if (previous >= 0) {
            const qreal advance = positions[i].x() - positions[i - 1].x();
            std::optional<qreal>& pair = advances[previous * count + index];
            if (pair && *pair != advance) {
                return;
            }
            pair = advance;
        }
        previous = index;
    }
    if (line.naturalTextWidth() - positions.back().x() != characters[previous]->advance) {
        return;  // the advance at the end of a text is not the glyph's own
    }
    characters_.clear();
    for (const std::optional<Character>& character : characters) {
        characters_.append(*character);
    }
    advances_.clear();
    for (const std::optional<qreal>& advance : advances) {
        advances_.append(*advance);
    }
    glyphs_.setRawFont(font);
    ascent_ = positions.front().y();
    top_ = TextTop(*this);
    state_ = Glyphs::Ready;
}

bool StopwatchDisplay::Lay(const QString& text)
{
    if (state_ != Glyphs::Ready || text.isEmpty() || text.size() > MaxGlyphs) {
        return false;
    }
    width_ = 0;
    ink_ = QRectF();
    qsizetype previous = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype index = ReadingCharacters.indexOf(text[i]);
        if (index < 0) {
            return false;
        }
        if (previous >= 0) {
            width_ += advances_[previous * characters_.size() + index];
        }
        const Character& character = characters_[index];
        glyphIndexes_[i] = character.glyph;
        glyphPositions_[i] = QPointF(width_, 0);
        ink_ |= character.ink.translated(width_, 0);
        previous = index;
    }
    width_ += characters_[previous].advance;
    glyphs_.setRawData(glyphIndexes_.data(), glyphPositions_.data(), static_cast<int>(text.size()));
    return true;
}

// Centred at the top of the inside, below a margin, as the style places a
// QLabel's text; the text layout cuts the start to its 1/64 px before it
// adds the glyphs' places, which tells where a glyph falls between the
// pixels of a screen with a fractional scale.
QPointF StopwatchDisplay::pen() const
{
    const QRect inside = contentsRect();
    const qreal left = std::trunc((inside.x() + (inside.width() - width_) / 2) * 64) / 64;
    return {left, inside.y() + top_ + ascent_};
}

QRect StopwatchDisplay::InkRect() const
{
    if (!laid_) {
        return contentsRect();
    }
    // A pixel more on each side for the edge of an anti-aliased glyph.
    return ink_.translated(pen()).toAlignedRect().adjusted(-1, -1, 1, 1) & contentsRect();
}

}  // namespace quirindo
