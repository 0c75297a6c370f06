// SPDX-License-Identifier: GPL-3.0-or-later
// ScreenReaderKeys: hands each key the player presses to a screen reader
// first, while one listens for keys, and to the window only when the screen
// reader leaves it; the program's application object routes every key and
// mouse button through it before any event filter sees them.
//
// Qt does this itself over AT-SPI (Linux), with an application event
// filter, but waits only 100 ms for the screen reader's answer; a screen
// reader busy with the window's other news (Orca, written in Python, on a
// loaded machine) often answers later. Qt then gives the key to the window
// as well, so the screen reader's own commands (Insert+KP_Enter, the
// keypad's review keys) reach the game as Return or arrow keys, and a late
// answer is taken for the next key, which is then lost or given twice. Qt
// prints "QSpiApplication::keyEventError ... NoReply" each time. Qt also
// puts its filter in front of every other one again whenever any AT-SPI
// client comes or goes, and asks about every key, with no screen reader
// listening for keys as well. Here the wait is long (KeyAnswerWait), each
// answer belongs to its own key, keys and clicks reach the window in the
// order they came, a key goes straight to the window while no screen
// reader listens for keys, and Qt's filter never sees a key from the
// window system: QApplication::notify() comes before every event filter.
#pragma once

#include "ui/AccessibleActiveWindow.h"

#include <QApplication>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class QEvent;
class QKeyEvent;

namespace quirindo {

// How long a key waits for the screen reader's answer before it goes to the
// window all the same. A screen reader (or registry) that let a key wait so
// long is not waited for again until it answers again.
inline constexpr std::chrono::milliseconds KeyAnswerWait{3000};

// The screen reader's side of the keys.
class ScreenReaderLink {
public:
    enum class Keys {
        Untouched,  // no accessibility bridge: keys go their usual way
        Straight,   // no screen reader listens for keys, or it stopped answering: to the window at once
        Asked,      // a screen reader listens: each key waits for its answer
    };
    enum class Answer {
        Taken,  // the screen reader used the key: the window never gets it
        Left,   // the window gets it (also when no answer came within KeyAnswerWait)
    };

    virtual ~ScreenReaderLink() = default;
    // What becomes of a key pressed now.
    virtual Keys KeysNow() = 0;
    // Asks the screen reader about `key`. `answered` is called exactly once,
    // later, from the event loop (never from within Ask).
    virtual void Ask(const QKeyEvent& key, std::function<void(Answer)> answered) = 0;
};

// Holds the keys and mouse buttons from the window system for the screen
// reader's answers and hands them on in the order they came. Runs on the GUI
// thread, where the window system's events arrive.
class KeyRouting : public QObject {
public:
    explicit KeyRouting(ScreenReaderLink& link);

    // Called for every event before it is delivered. Returns true when it
    // has taken `event`: delivered at once as a copy that is not
    // spontaneous (Qt's AT-SPI filter acts only on spontaneous keys), or
    // held, to be delivered (or dropped, when the screen reader takes the
    // key) once every key before it is answered. Events that do not come
    // from the window system are never taken.
    bool Route(QObject* receiver, QEvent* event);

private:
    enum class Turn { Awaited, Deliver, Drop };
    struct Held {
        std::uint64_t serial;
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
        Turn turn;
    };

    void Hold(QObject* receiver, const QEvent& event, bool ask);
    void HandOn();

    ScreenReaderLink& link_;
    std::deque<Held> held_;  // in the order the events came
    std::uint64_t nextSerial_ = 0;
};

class BypassWatch;

// The program's application object: QApplication with every event first
// offered to KeyRouting, and the active window told to a screen reader when
// the accessibility comes up late (AccessibleActiveWindow). Where the
// platform has no screen reader link (Windows: Qt's UI Automation bridge
// holds no keys), it is QApplication.
class ScreenReaderApplication : public QApplication {
public:
    ScreenReaderApplication(int& argc, char** argv);
    // With a given link instead of the platform's (tests).
    ScreenReaderApplication(int& argc, char** argv, std::unique_ptr<ScreenReaderLink> link);
    ~ScreenReaderApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::unique_ptr<ScreenReaderLink> link_;
    std::unique_ptr<KeyRouting> routing_;
    BypassWatch* bypassWatch_ = nullptr;  // a child of the application
    std::unique_ptr<AccessibleActiveWindow> activeWindow_;
};

}  // namespace quirindo
