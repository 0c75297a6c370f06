// SPDX-License-Identifier: GPL-3.0-or-later
// AtSpiKeys: the screen reader's side of the keys over AT-SPI (Linux). A
// screen reader listens for keys through the registry's device event
// controller, which tells on the accessibility bus as each key listener
// comes and goes (KeystrokeListenerRegistered, KeystrokeListenerDeregistered);
// a key is asked about with NotifyListenersSync, whose answer says whether a
// listener took it.
//
// Keys are asked about only while a key listener exists. A registry that
// lets a key go unanswered for KeyAnswerWait (stopped, hung) is not asked
// again until it answers a ping, so it delays one key, not every key.
// (A screen reader that hangs while the registry runs costs the registry's
// own wait of 3 s for one key; the registry then stops waiting for it until
// it answers again.)
#pragma once

#include "ui/ScreenReaderKeys.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <map>

class QDBusMessage;
class QDBusServiceWatcher;

namespace quirindo {

class AtSpiKeys : public QObject, public ScreenReaderLink {
    Q_OBJECT

public:
    AtSpiKeys();
    ~AtSpiKeys() override;

    Keys KeysNow() override;
    void Ask(const QKeyEvent& key, std::function<void(Answer)> answered) override;

private slots:
    // QtDBus 6.4 connects D-Bus signals only to slots named by string.
    void ListenerCame(const QDBusMessage& signal);
    void ListenerLeft(const QDBusMessage& signal);

private:
    void Activate(bool active);
    void ReadListeners();
    void NotAnswering();
    void Ping();

    struct Observer : QAccessible::ActivationObserver {
        AtSpiKeys* keys = nullptr;
        void accessibilityActiveChanged(bool active) override { keys->Activate(active); }
    };

    Observer observer_;
    QDBusConnection bus_{QString()};
    QDBusServiceWatcher* clientsGone_ = nullptr;
    std::map<QString, int> listeners_;  // key listeners registered, by their client's bus name
    bool listenersKnown_ = false;       // read from the registry since connecting
    bool answering_ = true;             // false from a key left unanswered until a ping is answered
    bool pinging_ = false;
};

}  // namespace quirindo
