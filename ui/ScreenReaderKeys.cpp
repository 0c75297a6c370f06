// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ScreenReaderKeys.h"

#ifdef QUIRINDO_HAVE_ATSPI
#include "ui/AtSpiKeys.h"
#endif

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace quirindo {

namespace {

bool IsKey(const QEvent& event) { return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease; }

bool IsMouseButton(const QEvent& event)
{
    return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonRelease ||
           event.type() == QEvent::MouseButtonDblClick;
}

// Delivers a copy of `event` now. QCoreApplication::sendEvent() marks it as
// not spontaneous, so Qt's AT-SPI filter lets it pass.
void DeliverCopy(QObject* receiver, QEvent& event)
{
    const std::unique_ptr<QEvent> copy(event.clone());
    QCoreApplication::sendEvent(receiver, copy.get());
    event.setAccepted(copy->isAccepted());
}

}  // namespace

KeyRouting::KeyRouting(ScreenReaderLink& link) : link_(link) {}

bool KeyRouting::Route(QObject* receiver, QEvent* event)
{
    if (!event->spontaneous()) {
        return false;  // sent by the program, or handed on from here
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Qt looks up a key's shortcut (F1 "Hilfe", F2, Ctrl+Q) before the
        // key is delivered at all, with this event first: accepted, it makes
        // the key an ordinary one. A key that waits (for the screen reader,
        // or behind keys that wait) then reaches its shortcut only when it
        // is handed on, where Qt looks it up once more: in its turn, and not
        // when the screen reader takes it.
        if (!held_.empty() || link_.KeysNow() == ScreenReaderLink::Keys::Asked) {
            event->accept();
            return true;
        }
        return false;
    }
    const bool key = IsKey(*event);
    if (!key && !IsMouseButton(*event)) {
        return false;
    }
    const ScreenReaderLink::Keys keys = link_.KeysNow();
    if (held_.empty()) {
        if (!key || keys == ScreenReaderLink::Keys::Untouched) {
            return false;
        }
        if (keys == ScreenReaderLink::Keys::Straight) {
            DeliverCopy(receiver, *event);
            return true;
        }
    }
    // A click behind a key that waits waits as well, so that keys and
    // clicks reach the window in the order the player gave them.
    Hold(receiver, *event, key && keys == ScreenReaderLink::Keys::Asked);
    return true;
}

void KeyRouting::Hold(QObject* receiver, const QEvent& event, bool ask)
{
    const std::uint64_t serial = nextSerial_++;
    held_.push_back(
        Held{serial, receiver, std::unique_ptr<QEvent>(event.clone()), ask ? Turn::Awaited : Turn::Deliver});
    if (!ask) {
        return;
    }
    link_.Ask(static_cast<const QKeyEvent&>(event),
              [routing = QPointer<KeyRouting>(this), serial](ScreenReaderLink::Answer answer) {
                  if (!routing) {
                      return;
                  }
                  const auto asked = std::find_if(routing->held_.begin(), routing->held_.end(),
                                                  [serial](const Held& held) { return held.serial == serial; });
                  if (asked == routing->held_.end()) {
                      return;
                  }
                  asked->turn = answer == ScreenReaderLink::Answer::Taken ? Turn::Drop : Turn::Deliver;
                  routing->HandOn();
              });
}

// Hands on the answered events at the front. Each leaves the queue before it
// is delivered: its delivery may run an event loop of its own (an error box
// opened by a key), in which the next events are to be handed on as they
// come, or the player could not even close that box.
void KeyRouting::HandOn()
{
    while (!held_.empty() && held_.front().turn != Turn::Awaited) {
        Held next = std::move(held_.front());
        held_.pop_front();
        if (next.turn == Turn::Drop || !next.receiver) {
            continue;
        }
        if (!held_.empty()) {
            QMetaObject::invokeMethod(this, &KeyRouting::HandOn, Qt::QueuedConnection);
        }
        QCoreApplication::sendEvent(next.receiver, next.event.get());
    }
}

// Watches, behind every other application event filter, for a key from the
// window system that did not come through ScreenReaderApplication::notify():
// a Qt that delivers keys another way would leave them to its own AT-SPI
// filter again, with its short wait.
class BypassWatch : public QObject {
public:
    const QEvent* offered = nullptr;  // the last key notify() saw from the window system

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->spontaneous() && IsKey(*event) && event != offered && !warned_) {
            warned_ = true;
            qWarning("ScreenReaderKeys: a key from the window system reached the program without passing "
                     "QApplication::notify(); keys may wait for a screen reader as Qt alone makes them wait "
                     "(checked on Qt 6.4, see docs/qt-internals.md)");
        }
        return false;
    }

private:
    bool warned_ = false;
};

namespace {

std::unique_ptr<ScreenReaderLink> PlatformLink()
{
#ifdef QUIRINDO_HAVE_ATSPI
    return std::make_unique<AtSpiKeys>();
#else
    return nullptr;
#endif
}

}  // namespace

ScreenReaderApplication::ScreenReaderApplication(int& argc, char** argv)
    : ScreenReaderApplication(argc, argv, PlatformLink())
{
}

ScreenReaderApplication::ScreenReaderApplication(int& argc, char** argv, std::unique_ptr<ScreenReaderLink> link)
    : QApplication(argc, argv), link_(std::move(link))
{
    if (link_) {
        routing_ = std::make_unique<KeyRouting>(*link_);
        bypassWatch_ = new BypassWatch;
        bypassWatch_->setParent(this);
        installEventFilter(bypassWatch_);
        activeWindow_ = std::make_unique<AccessibleActiveWindow>();
    }
}

ScreenReaderApplication::~ScreenReaderApplication() = default;

bool ScreenReaderApplication::notify(QObject* receiver, QEvent* event)
{
    // Called on every thread: only the window system's events (on the GUI
    // thread) are routed.
    if (routing_ && event->spontaneous()) {
        if (IsKey(*event)) {
            bypassWatch_->offered = event;
        }
        if (routing_->Route(receiver, event)) {
            return true;
        }
    }
    return QApplication::notify(receiver, event);
}

}  // namespace quirindo
