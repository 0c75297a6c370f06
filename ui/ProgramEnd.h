// SPDX-License-Identifier: GPL-3.0-or-later
// ProgramEnd: ends the program from outside the window along the window's
// own closing path, so the close query writes the summary and end lines.
// Covers the desktop session ending (commitDataRequest), the application
// being told to quit (aboutToQuit), and the signals SIGTERM, SIGINT and
// SIGHUP. One instance per program, living as long as the window.
#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace quirindo {

class ProgramEnd : public QObject {
    Q_OBJECT
public:
    // Installs the signal handlers and binds every path to window.close().
    explicit ProgramEnd(QWidget& window);
    // Restores the default signal handlers.
    ~ProgramEnd() override;

private:
    void SignalArrived();

    QWidget& window_;
    int pipe_[2] = {-1, -1};  // [0] read by the notifier, [1] written by the signal handler
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quirindo
