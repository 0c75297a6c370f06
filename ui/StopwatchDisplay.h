// SPDX-License-Identifier: GPL-3.0-or-later
// StopwatchDisplay: the framed text display that shows the stopwatch's
// reading (StaticText2). It looks as a sunken, framed QLabel with its text
// centred at the top, but a new reading costs only the painting of the
// display's inside, at once: it is opaque (nothing beneath it is painted
// again), its frame stays, and its size is fixed, so a new text asks for no
// relayout and no size hint. A reading is not laid out again: it is put
// together from the glyphs of the readings' characters, laid out once
// (ReadingLayout), and only the place where the old or the new reading has
// ink is painted again. While the stopwatch runs and the display is on
// screen, the display follows the clock by itself where it can
// (StopwatchFrames), and its own painting shows again once it stops, is
// hidden or cannot. What a screen reader gets of it is in Accessibility.h.
#pragma once

#include "game/Stopwatch.h"
#include "ui/ReadingPicture.h"

#include <QColor>
#include <QFrame>
#include <QGlyphRun>
#include <QRect>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace quirindo {

class StopwatchFrames;

class StopwatchDisplay : public QFrame {
    Q_OBJECT
public:
    explicit StopwatchDisplay(QWidget* parent = nullptr);
    ~StopwatchDisplay() override;

    QString text() const { return text_; }
    // Repaints, at once, where the old or the new text has ink (the whole
    // inside for a text not made of the readings' characters).
    void setText(const QString& text);

    // The stopwatch's clock, which any thread may read.
    void setClock(MonotonicClock clock) { clock_ = std::move(clock); }
    // The stopwatch runs (`run`) or stands (none). While it runs and the
    // display is on screen, the display follows the clock by itself at
    // `frame` where it can (see StopwatchFrames), and setText then comes
    // only for the counters.
    void setRunning(const std::optional<StopwatchRun>& run, std::chrono::nanoseconds frame);
    // Whether the display can follow a running stopwatch by itself here.
    bool followsClock();
    // The picture of the inside put together from glyphs, for this font,
    // palette and screen; none where it would not be what paintEvent paints.
    std::optional<ReadingPicture> MakePicture();
    // The window over the inside while the display follows the clock (an
    // X11 window id), else 0; for tests.
    quint32 followingWindow() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrepareGlyphs();
    QPointF pen() const;    // where a QLabel would put the pen of the laid text
    QRect InkRect() const;  // where the shown text may have pixels, in the inside
    void Follow();          // starts or stops following the clock as things stand
    void Unfollow();        // forgets the frames (the look changed)
    // What the frames' pictures were made for.
    struct Look {
        QRgb background = 0;
        QRgb text = 0;
        qreal ratio = 0;
        bool operator==(const Look&) const = default;
    };
    Look CurrentLook() const;

    QString text_;

    // The readings' characters, laid out once (none for a font that leaves
    // the readings to the text layout).
    bool glyphsPrepared_ = false;
    std::optional<ReadingLayout> layout_;

    // text_ put together from them; no allocation for a new reading.
    bool laid_ = false;
    ReadingLayout::Laid glyphsLaid_;
    QGlyphRun glyphs_;  // over glyphsLaid_'s arrays

    // Following the clock.
    std::optional<StopwatchRun> run_;
    MonotonicClock clock_;
    std::chrono::nanoseconds frame_{0};
    bool framesUnusable_ = false;  // tried: not here, not with this look
    std::unique_ptr<StopwatchFrames> frames_;
    Look framesLook_;
    QObject* watchedWindow_ = nullptr;
};

}  // namespace quirindo
