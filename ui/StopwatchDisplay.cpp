// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StopwatchDisplay.h"

#include "ui/StopwatchFrames.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOption>
#include <QWindow>

#include <cmath>

namespace quirindo {

namespace {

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

StopwatchDisplay::~StopwatchDisplay() = default;

void StopwatchDisplay::setText(const QString& text)
{
    if (text == text_) {
        return;
    }
    if (!glyphsPrepared_ && isVisible()) {
        PrepareGlyphs();  // when the reading first changes on screen, not for the first picture
    }
    const QRect before = InkRect();
    text_ = text;
    laid_ = layout_ && layout_->Lay(text_, glyphsLaid_);
    if (laid_) {
        glyphs_.setRawData(glyphsLaid_.glyphs.data(), glyphsLaid_.positions.data(), glyphsLaid_.count);
    }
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
        glyphsPrepared_ = false;
        layout_.reset();
        laid_ = false;
        Unfollow();
    }
    QFrame::changeEvent(event);
    switch (event->type()) {
    case QEvent::ActivationChange:
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange: Follow(); break;
    default: break;
    }
}

void StopwatchDisplay::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    Follow();
}

void StopwatchDisplay::hideEvent(QHideEvent* event)
{
    Follow();
    QFrame::hideEvent(event);
}

bool StopwatchDisplay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::Expose) {
        Follow();  // on screen again, or no longer
    }
    return QFrame::eventFilter(watched, event);
}

// Lays out every character of the readings beside every other, once (see
// ReadingLayout).
void StopwatchDisplay::PrepareGlyphs()
{
    layout_ = ReadingLayout::Prepare(font(), this, TextTop(*this));
    glyphsPrepared_ = true;
    if (layout_) {
        glyphs_.setRawFont(layout_->font());
    }
}

QPointF StopwatchDisplay::pen() const { return layout_->Pen(contentsRect(), glyphsLaid_.width); }

QRect StopwatchDisplay::InkRect() const
{
    if (!laid_) {
        return contentsRect();
    }
    // A pixel more on each side for the edge of an anti-aliased glyph.
    return glyphsLaid_.ink.translated(pen()).toAlignedRect().adjusted(-1, -1, 1, 1) & contentsRect();
}

// ------------------------------------------------------------ following the clock

void StopwatchDisplay::setRunning(const std::optional<StopwatchRun>& run, std::chrono::nanoseconds frame)
{
    run_ = run;
    if (frame != frame_) {
        frame_ = frame;
        Unfollow();
    }
    Follow();
}

quint32 StopwatchDisplay::followingWindow() const { return frames_ && frames_->Running() ? frames_->window() : 0; }

bool StopwatchDisplay::followsClock()
{
    if (!frames_ && !framesUnusable_ && isVisible() && clock_ && frame_.count() > 0) {
        framesLook_ = CurrentLook();
        std::optional<ReadingPicture> picture;
        if (StopwatchFrames::Available()) {
            picture = MakePicture();
        }
        if (picture) {
            frames_ = StopwatchFrames::Create(*this, contentsRect(), std::move(*picture), clock_, frame_);
        }
        framesUnusable_ = !frames_;
        if (frames_ && window()->windowHandle() && watchedWindow_ != window()->windowHandle()) {
            watchedWindow_ = window()->windowHandle();
            watchedWindow_->installEventFilter(this);
        }
    }
    return frames_ != nullptr;
}

std::optional<ReadingPicture> StopwatchDisplay::MakePicture()
{
    if (!glyphsPrepared_) {
        PrepareGlyphs();
    }
    const QBrush background = palette().brush(backgroundRole());
    const QBrush text = palette().brush(foregroundRole());
    const qreal ratio = devicePixelRatioF();
    if (!layout_ || background.style() != Qt::SolidPattern || text.style() != Qt::SolidPattern ||
        ratio != std::floor(ratio)) {
        return std::nullopt;
    }
    return ReadingPicture::Make(*layout_, contentsRect(), static_cast<int>(ratio), background.color(), text.color());
}

void StopwatchDisplay::Follow()
{
    const QWindow* shown = window()->windowHandle();
    const bool follow = run_ && clock_ && isVisible() && isEnabled() && shown && shown->isExposed();
    if (!follow) {
        if (frames_) {
            frames_->Stop();
        }
        return;
    }
    if ((frames_ || framesUnusable_) && CurrentLook() != framesLook_) {
        Unfollow();  // the colour group of the window's state, or the screen, changed: try anew
    }
    if (followsClock()) {
        frames_->Start(*run_);
    }
}

StopwatchDisplay::Look StopwatchDisplay::CurrentLook() const
{
    return {palette().brush(backgroundRole()).color().rgba(), palette().brush(foregroundRole()).color().rgba(),
            devicePixelRatioF()};
}

// The frames were made for a look (colours, font, pixels to a device
// pixel, frame time) that is no more: new ones when next needed.
void StopwatchDisplay::Unfollow()
{
    frames_.reset();
    framesUnusable_ = false;
}

}  // namespace quirindo
