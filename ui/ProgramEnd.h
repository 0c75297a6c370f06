// SPDX-License-Identifier: GPL-3.0-or-later
// ProgramEnd: ends the program when it is told to from outside the window:
// the desktop session ending (commitDataRequest) and, on POSIX systems, the
// signals SIGTERM, SIGINT and SIGHUP (Windows has no such signals; its
// session end comes through Qt). Each closes the window along its own
// closing path, so the close query writes the summary and end lines. Nobody
// may be there to press OK, so the window closes unattended (errors go to
// standard error), and an error box that happens to be open when the end
// comes is left as well. A quit from elsewhere (aboutToQuit) closes the
// window as its close box would.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace quirindo {

// One per program, owned by its creator (no QObject parent); it refers to
// the window and must not outlive it, so declare it after the window.
class ProgramEnd : public QObject {
    Q_OBJECT
public:
    // Binds every path to `closeUnattended`, which closes `window` with
    // nobody there to press OK (TfmZahl::CloseUnattended). A signal that was
    // ignored at start (SIGHUP under nohup) stays ignored.
    ProgramEnd(QWidget& window, std::function<void()> closeUnattended);
    // Gives the signals back the dispositions they had before.
    ~ProgramEnd() override;

    // Where the session's end and the signals arrive: closes the window
    // unattended and ends every running event loop, an open error box's
    // included, so the program's exec() returns.
    void EndNow();

private:
    struct Signals;  // POSIX: the self-pipe and the signals' earlier dispositions
    QWidget& window_;
    std::function<void()> closeUnattended_;
    std::unique_ptr<Signals> signals_;
};

}  // namespace quirindo
