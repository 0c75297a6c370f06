// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StopwatchPace.h"

#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace quirindo {

// Keeps the designed interval now, because Start and FollowScreen later overwrite the timer's own.
StopwatchPace::StopwatchPace(QTimer& timer, QWidget& display)
    : timer_(timer), display_(display), designed_(timer.interval())
{
}

int StopwatchPace::Interval(std::chrono::milliseconds designed, qreal refreshRate)
{
    // Rounded up so that ticks don't outpace frames: 60 Hz gives 16.67, so 17 ms; 240 Hz gives 5,
    // so a designed 10 ms stays.
    const int frame = refreshRate > 0 ? static_cast<int>(std::ceil(1000 / refreshRate)) : 0;
    return std::max(static_cast<int>(designed.count()), frame);
}

void StopwatchPace::Start()
{
    if (timer_.isActive()) {
        return;
    }
    // The handle is null until the native window exists; the unique connection keeps repeated
    // starts from running FollowScreen several times per move.
    if (QWindow* shown = display_.window()->windowHandle()) {
        connect(shown, &QWindow::screenChanged, this, &StopwatchPace::FollowScreen, Qt::UniqueConnection);
    }
    const QScreen* screen = display_.screen();
    timer_.setInterval(Interval(designed_, screen ? screen->refreshRate() : 0));
    timer_.start();
}

void StopwatchPace::Stop() { timer_.stop(); }

bool StopwatchPace::Running() const { return timer_.isActive(); }

void StopwatchPace::FollowScreen()
{
    if (!timer_.isActive()) {
        return;  // the next start looks at the screen
    }
    const QScreen* screen = display_.screen();
    const int interval = Interval(designed_, screen ? screen->refreshRate() : 0);
    // Between screens of equal pace nothing is set, so the pending tick isn't put off.
    if (interval != timer_.interval()) {
        timer_.setInterval(interval);  // restarts the interval in progress
    }
}

}  // namespace quirindo
