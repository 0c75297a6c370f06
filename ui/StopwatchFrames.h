// SPDX-License-Identifier: GPL-3.0-or-later
// StopwatchFrames: while the stopwatch runs and its display is on screen,
// a thread of its own brings the display up to the clock at the screen's
// rate, straight to the X server: each new reading's picture
// (ReadingPicture) goes into a window of its own over the display's inside,
// where only what changed is sent. The window's thread then wakes only for
// the stopwatch's counters, about once a second, instead of painting every
// frame through the widgets. Only on X11 with 32-bit pixels; elsewhere
// Create gives none and the display paints every reading itself.
#pragma once

#include "game/Stopwatch.h"
#include "ui/ReadingPicture.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QWidget;

namespace quirindo {

class StopwatchFrames {
public:
    // Whether the pictures can go to the screen this way here at all (X11).
    static bool Available();
    // For `display`, whose inside is at `inside` in its own pixels; a new
    // picture every `frame`. None where the pictures cannot go to the
    // screen this way.
    static std::unique_ptr<StopwatchFrames> Create(QWidget& display, const QRect& inside, ReadingPicture picture,
                                                   MonotonicClock clock, std::chrono::nanoseconds frame);
    ~StopwatchFrames();
    StopwatchFrames(const StopwatchFrames&) = delete;
    StopwatchFrames& operator=(const StopwatchFrames&) = delete;

    // Shows the readings of `run` from now on: the window over the inside
    // comes up with the first of them.
    void Start(const StopwatchRun& run);
    // No more pictures; the window over the inside goes, after what the
    // display has painted beneath it meanwhile.
    void Stop();
    bool Running() const { return thread_.joinable(); }

    // The window over the inside, for tests.
    quint32 window() const { return window_; }

private:
    StopwatchFrames(void* connection, quint32 window, quint32 gc, quint8 depth, ReadingPicture picture,
                    MonotonicClock clock, std::chrono::nanoseconds frame);
    void Frames();

    void* connection_;  // the window's xcb connection, shared with Qt (xcb is thread-safe)
    quint32 window_;
    quint32 gc_;
    quint8 depth_;
    ReadingPicture picture_;  // the thread's alone while it runs
    MonotonicClock clock_;
    std::chrono::nanoseconds frame_;
    std::vector<quint32> sent_;  // one change's pixels, row after row

    std::mutex mutex_;
    std::condition_variable wake_;
    StopwatchRun run_;     // under mutex_
    bool stop_ = false;    // under mutex_
    bool mapped_ = false;  // the window over the inside is up (the thread's while it runs)
    std::thread thread_;
};

}  // namespace quirindo
