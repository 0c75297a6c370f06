// SPDX-License-Identifier: GPL-3.0-or-later
// StopwatchPace: whether the stopwatch's timer Timer2 runs, and how often
// it ticks while it does. Each tick brings the reading up to the clock (the
// reading itself comes from the clock, never from a count of ticks), so a
// tick more often than the screen shows a new frame would only paint a
// reading nobody sees: Timer2 ticks at the frame time of the screen the
// window is on, and never more often than its designed interval (10 ms).
#pragma once

#include <QObject>

#include <chrono>

class QTimer;
class QWidget;

namespace quirindo {

class StopwatchPace : public QObject {
    Q_OBJECT
public:
    // For `timer`, whose interval now is the designed one, and the display
    // whose screen sets the pace. Both must outlive this object.
    StopwatchPace(QTimer& timer, QWidget& display);

    // Starts the timer at the pace of the display's screen; a running timer
    // goes on unchanged.
    void Start();
    // Stops it; the interval in progress is discarded.
    void Stop();
    bool Running() const;

    // The interval for a screen showing `refreshRate` frames a second (0:
    // not known) with a designed interval of `designed`, in whole ms.
    static int Interval(std::chrono::milliseconds designed, qreal refreshRate);

private:
    void FollowScreen();  // the window moved to another screen

    QTimer& timer_;
    QWidget& display_;
    std::chrono::milliseconds designed_;
};

}  // namespace quirindo
