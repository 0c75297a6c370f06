// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ReadingPicture.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

#include <cmath>

namespace quirindo {

namespace {

// Every character of a reading ("12,34 s").
constexpr QStringView ReadingCharacters = u"0123456789, s";

// A reading with every character in it, for the picture's proof.
constexpr QStringView EveryCharacter = u"9876543210,01 s";

}  // namespace

// ------------------------------------------------------------ layout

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
        laid.characters[i] = static_cast<int>(index);
        laid.glyphs[i] = character.glyph;
        laid.positions[i] = QPointF(laid.width, 0);
        laid.ink |= character.ink.translated(laid.width, 0);
        previous = index;
    }
    laid.width += characters_[previous].advance;
    laid.count = static_cast<int>(text.size());
    return true;
}

// Centred at the top of the inside, below a margin, as the style places a
// QLabel's text; the text layout cuts the start to its 1/64 px before it
// adds the glyphs' places, which tells where a glyph falls between the
// pixels of a screen with a fractional scale.
QPointF ReadingLayout::Pen(const QRect& inside, qreal width) const
{
    const qreal left = std::trunc((inside.x() + (inside.width() - width) / 2) * 64) / 64;
    return {left, inside.y() + top_ + ascent_};
}

// ------------------------------------------------------------ picture

std::optional<ReadingPicture> ReadingPicture::Make(const ReadingLayout& layout, const QRect& inside, int ratio,
                                                   QColor background, QColor text)
{
    if (ratio < 1 || background.alpha() != 255 || text.alpha() != 255 || inside.isEmpty()) {
        return std::nullopt;
    }
    // The painter draws a glyph of up to 64 device pixels from its cache,
    // made for the quarter of a pixel its pen falls on; a larger one (the
    // display's font with twice the pixels) it fills as an outline at its
    // exact place, which here is a multiple of `ratio` 1/64 px.
    for (const Places places : {Places::Quarters, Places::Exact}) {
        if (places == Places::Exact && 64 % ratio != 0) {
            break;
        }
        ReadingPicture picture(layout, inside, ratio, background, text, places);
        if (picture.Proven()) {
            return picture;
        }
    }
    return std::nullopt;
}

bool ReadingPicture::Proven()
{
    // Each glyph's pixels are its own only if no two neighbours' ink meets,
    // wherever between two pixels the first one falls.
    const int count = static_cast<int>(layout_.CharacterCount());
    for (int first = 0; first < count; ++first) {
        for (int second = 0; second < count; ++second) {
            const qreal advance = layout_.Advance(first, second) * ratio_;
            for (int sixtyFourth = 0; sixtyFourth < 64; sixtyFourth += ratio_) {
                const qreal x = 64 + sixtyFourth / 64.0;
                if (InkMeets(first, x, second, x + advance)) {
                    return false;
                }
            }
        }
    }
    // The proof: every glyph, put together, as the painter draws it.
    QRect changed;
    const bool proven = Show(EveryCharacter, changed) && picture_ == Painted(EveryCharacter);
    Forget();
    return proven;
}

ReadingPicture::ReadingPicture(const ReadingLayout& layout, const QRect& inside, int ratio, QColor background,
                               QColor text, Places places)
    : layout_(layout), inside_(inside), ratio_(ratio), background_(background), backgroundPixel_(background.rgb()),
      text_(text), places_(places), placeCount_(places == Places::Quarters ? 4 : 64 / ratio),
      picture_(inside.size() * ratio, QImage::Format_RGB32)
{
    baseline_ = (layout_.Pen(inside_, 0).y() - inside_.y()) * ratio_;
    const qreal baselineFraction = baseline_ - std::floor(baseline_);
    // Each glyph painted alone on the background, in a picture of its own
    // with two pixels around its ink, its pen on whole pixels but for each
    // place between two pixels it can fall on; then only where it has ink
    // is kept.
    tiles_.reserve(static_cast<std::size_t>(layout_.CharacterCount() * placeCount_));
    for (int character = 0; character < layout_.CharacterCount(); ++character) {
        const QRectF ink = layout_.Ink(character);
        const int left = static_cast<int>(std::ceil(-ink.left() * ratio_)) + 2;
        const int top = static_cast<int>(std::ceil(-ink.top() * ratio_)) + 2;
        const QSize size(left + static_cast<int>(std::ceil(ink.right() * ratio_)) + 3,
                         top + static_cast<int>(std::ceil(ink.bottom() * ratio_)) + 3);
        QGlyphRun glyph;
        glyph.setRawFont(layout_.font());
        glyph.setGlyphIndexes({layout_.Glyph(character)});
        glyph.setPositions({QPointF(0, 0)});
        for (int place = 0; place < placeCount_; ++place) {
            QImage painted(size, QImage::Format_RGB32);
            painted.fill(background_);
            painted.setDevicePixelRatio(ratio_);
            QPainter painter(&painted);
            painter.setPen(QPen(text_));
            const QPointF pen(left + qreal(place) / placeCount_, top + baselineFraction);
            painter.drawGlyphRun(pen / ratio_, glyph);
            painter.end();
            painted.setDevicePixelRatio(1);
            QRect inked;
            for (int y = 0; y < size.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
                for (int x = 0; x < size.width(); ++x) {
                    if (line[x] != backgroundPixel_) {
                        inked |= QRect(x, y, 1, 1);
                    }
                }
            }
            tiles_.push_back(
                Tile{inked.isEmpty() ? QImage() : painted.copy(inked), QPoint(left, top) - inked.topLeft()});
        }
    }
}

QImage ReadingPicture::Painted(QStringView text) const
{
    QImage painted(picture_.size(), QImage::Format_RGB32);
    painted.setDevicePixelRatio(ratio_);
    QPainter painter(&painted);
    painter.fillRect(QRect(QPoint(0, 0), inside_.size()), background_);
    ReadingLayout::Laid laid;
    if (layout_.Lay(text, laid)) {
        QGlyphRun glyphs;
        glyphs.setRawFont(layout_.font());
        glyphs.setRawData(laid.glyphs.data(), laid.positions.data(), laid.count);
        painter.setPen(QPen(text_));
        painter.drawGlyphRun(layout_.Pen(inside_, laid.width) - inside_.topLeft(), glyphs);
    }
    painter.end();
    painted.setDevicePixelRatio(1);
    return painted;
}

// Where `character`'s ink goes in the picture with its pen at `x` (device
// pixels, from the picture's left) on the baseline, and the tile that has
// it: the painter puts a glyph on the whole pixel left of its pen. From its
// cache it draws the glyph made for the quarter of a pixel its pen falls
// on, counted from its place in 1/64 px plus one 1/64 (the last 1/64 of a
// pixel counts as the next pixel's start); an outline it fills where it is.
QRect ReadingPicture::Place(int character, qreal x, const Tile** tile) const
{
    const auto fixed = static_cast<qint64>(std::floor(x * 64));
    auto whole = static_cast<int>(fixed >> 6);
    int place = 0;
    if (places_ == Places::Exact) {
        place = static_cast<int>(fixed & 63) * placeCount_ / 64;
    } else if (fixed != 0) {
        place = static_cast<int>(((fixed & 63) + 1) * placeCount_ / 64);
        if (place == placeCount_) {
            ++whole;
            place = 0;
        }
    }
    const Tile& placed = tiles_[static_cast<std::size_t>(character * placeCount_ + place)];
    if (tile) {
        *tile = &placed;
    }
    const QPoint at(whole - placed.pen.x(), static_cast<int>(std::floor(baseline_)) - placed.pen.y());
    return QRect(at, placed.image.size());
}

QRect ReadingPicture::Place(const ReadingLayout::Laid& laid, int i, const Tile** tile) const
{
    const qreal x = (layout_.Pen(inside_, laid.width).x() - inside_.x() + laid.positions[i].x()) * ratio_;
    return Place(laid.characters[i], x, tile);
}

bool ReadingPicture::Show(QStringView text, QRect& changed)
{
    changed = QRect();
    if (shown_ && text == reading_) {
        return true;
    }
    ReadingLayout::Laid laid;
    if (!layout_.Lay(text, laid)) {
        return false;
    }
    const QRect all = picture_.rect();
    if (!shown_) {
        changed = all;
    } else {
        for (int i = 0; i < laid_.count; ++i) {
            changed |= Place(laid_, i, nullptr);
        }
    }
    for (int i = 0; i < laid.count; ++i) {
        changed |= Place(laid, i, nullptr);
    }
    changed &= all;
    // The background, then each glyph's ink where it falls: no two
    // glyphs' ink meets (see Make).
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        auto* line = reinterpret_cast<quint32*>(picture_.scanLine(y));
        std::fill(line + changed.left(), line + changed.right() + 1, backgroundPixel_);
    }
    for (int i = 0; i < laid.count; ++i) {
        const Tile* tile = nullptr;
        const QRect place = Place(laid, i, &tile);
        Put(*tile, place.topLeft());
    }
    laid_ = laid;
    reading_ = text.toString();
    shown_ = true;
    return true;
}

// Whether `first`'s glyph with its pen at `firstX` and `second`'s at
// `secondX` have ink on one pixel.
bool ReadingPicture::InkMeets(int first, qreal firstX, int second, qreal secondX) const
{
    const Tile* one = nullptr;
    const Tile* other = nullptr;
    const QRect oneAt = Place(first, firstX, &one);
    const QRect otherAt = Place(second, secondX, &other);
    const QRect both = oneAt & otherAt;
    for (int y = both.top(); y <= both.bottom(); ++y) {
        for (int x = both.left(); x <= both.right(); ++x) {
            if (one->image.pixel(x - oneAt.x(), y - oneAt.y()) != backgroundPixel_ &&
                other->image.pixel(x - otherAt.x(), y - otherAt.y()) != backgroundPixel_) {
                return true;
            }
        }
    }
    return false;
}

void ReadingPicture::Put(const Tile& tile, const QPoint& at)
{
    const QRect place = QRect(at, tile.image.size()) & picture_.rect();
    for (int y = place.top(); y <= place.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(tile.image.constScanLine(y - at.y()));
        auto* to = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        for (int x = place.left(); x <= place.right(); ++x) {
            const QRgb pixel = from[x - at.x()];
            if (pixel != backgroundPixel_) {
                to[x] = pixel;
            }
        }
    }
}

}  // namespace quirindo
