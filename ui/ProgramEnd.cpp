// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgramEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quirindo {

namespace {

constexpr int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the self-pipe. A signal handler can reach nothing but
// plain global data, so this one descriptor is global; it is set before the
// handlers are installed and cleared after they are removed.
int signalPipeWriteEnd = -1;

extern "C" void OnEndSignal(int)
{
    // Only async-signal-safe calls here: one write, errno kept.
    const int savedErrno = errno;
    const char byte = 1;
    if (signalPipeWriteEnd >= 0) {
        [[maybe_unused]] const ssize_t written = write(signalPipeWriteEnd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

ProgramEnd::ProgramEnd(QWidget& window) : QObject(&window), window_(window)
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipe_) == 0) {
        for (int end : pipe_) {
            fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
        }
        notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &ProgramEnd::SignalArrived);
        signalPipeWriteEnd = pipe_[1];

        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : EndSignals) {
            sigaction(signal, &action, nullptr);
        }
    }

    // A desktop session that ends, or a quit from elsewhere, closes the
    // window as its close box would; the window runs its close query once.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { window_.close(); });
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this] { window_.close(); });
}

ProgramEnd::~ProgramEnd()
{
    if (pipe_[0] >= 0) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        for (int signal : EndSignals) {
            sigaction(signal, &action, nullptr);
        }
        signalPipeWriteEnd = -1;
        close(pipe_[0]);
        close(pipe_[1]);
    }
}

void ProgramEnd::SignalArrived()
{
    char bytes[16];
    while (read(pipe_[0], bytes, sizeof bytes) > 0) {}
    window_.close();
}

}  // namespace quirindo
