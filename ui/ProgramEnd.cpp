// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgramEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

#ifndef _WIN32
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#endif

#include <utility>

namespace quirindo {

#ifndef _WIN32

namespace {

constexpr int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the self-pipe, or -1. A signal handler may touch only
// lock-free atomics and volatile sig_atomic_t objects, so this one
// descriptor is a global atomic; it is set before the handlers are
// installed and cleared after they are removed.
std::atomic<int> signalPipeWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnEndSignal(int)
{
    // Only async-signal-safe calls here: one write, errno kept.
    const int savedErrno = errno;
    const int writeEnd = signalPipeWriteEnd.load();
    if (writeEnd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

// The self-pipe: the handler writes a byte, the notifier reads it on the GUI
// thread, where the window may be closed.
struct ProgramEnd::Signals {
    int pipe[2] = {-1, -1};  // [0] read by the notifier, [1] written by the handler
    std::unique_ptr<QSocketNotifier> notifier;
    std::vector<std::pair<int, struct sigaction>> replaced;  // signal, its earlier disposition

    ~Signals()
    {
        for (const auto& [signal, earlier] : replaced) {
            sigaction(signal, &earlier, nullptr);
        }
        signalPipeWriteEnd.store(-1);
        notifier.reset();
        for (int end : pipe) {
            if (end >= 0) {
                close(end);
            }
        }
    }
};

#else

struct ProgramEnd::Signals {};

#endif

ProgramEnd::ProgramEnd(QWidget& window, std::function<void()> closeUnattended)
    : window_(window), closeUnattended_(std::move(closeUnattended))
{
#ifndef _WIN32
    auto watched = std::make_unique<Signals>();
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, watched->pipe) == 0) {
        for (int end : watched->pipe) {
            fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
        }
        const int readEnd = watched->pipe[0];
        watched->notifier = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
        connect(watched->notifier.get(), &QSocketNotifier::activated, this, [this, readEnd] {
            char bytes[16];
            while (read(readEnd, bytes, sizeof bytes) > 0) {}
            EndNow();
        });
        signalPipeWriteEnd.store(watched->pipe[1]);

        // One signal ends the program along its closing path; the handler
        // then falls back to the default (SA_RESETHAND), so a second one
        // ends it at once should the closing ever hang.
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        for (int signal : EndSignals) {
            struct sigaction earlier {};
            // A signal ignored at start (SIGHUP under nohup) stays ignored.
            if (sigaction(signal, nullptr, &earlier) != 0 || earlier.sa_handler == SIG_IGN) {
                continue;
            }
            if (sigaction(signal, &action, nullptr) == 0) {
                watched->replaced.emplace_back(signal, earlier);
            }
        }
        signals_ = std::move(watched);
    }
#endif

    // The session's end closes the window as a signal does; a quit from
    // elsewhere closes it as its close box would. Either way the window runs
    // its close query once.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { EndNow(); });
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this] { window_.close(); });
}

ProgramEnd::~ProgramEnd() = default;

void ProgramEnd::EndNow()
{
    closeUnattended_();
    // An error box that was open when the end came runs an event loop of its
    // own; exit() ends it together with the program's loop.
    QCoreApplication::exit(0);
}

}  // namespace quirindo
