// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AtSpiKeys.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGlobal>

namespace quirindo {

namespace {

// Asks the AT-SPI registry, over a bus connection of its own, whether a key listener takes a key.
// Activate connects, subscribes to the registry's listener signals and starts ReadListeners; from
// then on the signals keep the count of listeners per client current. KeysNow decides from this
// state alone, without waiting on the bus, and Ask sends one key and passes the answer to a
// callback. A failed Ask turns asking off, and an answered Ping turns it on again and reads the
// list anew.
const QString Registry = QStringLiteral("org.a11y.atspi.Registry");
const QString Controller = QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller");
const QString ControllerInterface = QStringLiteral("org.a11y.atspi.DeviceEventController");
const QString ListenerInterface = QStringLiteral("org.a11y.atspi.DeviceEventListener");

// The name AT-SPI gives a key: the X11 key name for the keys that type no
// text (as Qt names them), else the text typed.
QString KeyName(const QKeyEvent& key)
{
    // Qt gives a keypad key with a navigation function the same key code as its twin in the main
    // block, so only this modifier tells them apart: Key_Left is "KP_Left" with it and "Left"
    // without.
    const bool keypad = key.modifiers() & Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Tab: return QStringLiteral("Tab");
    case Qt::Key_Backtab: return QStringLiteral("Backtab");
    case Qt::Key_Control: return QStringLiteral("Control_L");
    case Qt::Key_Left: return keypad ? QStringLiteral("KP_Left") : QStringLiteral("Left");
    case Qt::Key_Right: return keypad ? QStringLiteral("KP_Right") : QStringLiteral("Right");
    case Qt::Key_Up: return keypad ? QStringLiteral("KP_Up") : QStringLiteral("Up");
    case Qt::Key_Down: return keypad ? QStringLiteral("KP_Down") : QStringLiteral("Down");
    case Qt::Key_Enter:
    case Qt::Key_Return: return QStringLiteral("Return");
    case Qt::Key_Backspace: return QStringLiteral("BackSpace");
    case Qt::Key_Delete: return QStringLiteral("Delete");
    case Qt::Key_PageUp: return keypad ? QStringLiteral("KP_Page_Up") : QStringLiteral("Page_Up");
    case Qt::Key_PageDown: return keypad ? QStringLiteral("KP_Page_Down") : QStringLiteral("Page_Down");
    case Qt::Key_Home: return keypad ? QStringLiteral("KP_Home") : QStringLiteral("Home");
    case Qt::Key_End: return keypad ? QStringLiteral("KP_End") : QStringLiteral("End");
    case Qt::Key_Clear: return keypad ? QStringLiteral("KP_Begin") : key.text();
    case Qt::Key_Escape: return QStringLiteral("Escape");
    case Qt::Key_Space: return QStringLiteral("space");
    case Qt::Key_CapsLock: return QStringLiteral("Caps_Lock");
    case Qt::Key_NumLock: return QStringLiteral("Num_Lock");
    case Qt::Key_Insert: return QStringLiteral("Insert");
    // Letters and digits are named by their text. A key without text gets an empty name here,
    // which DeviceEvent reports as false in its last field.
    default: return key.text();
    }
}

// The AT-SPI modifier bits (atspi-constants.h: ATSPI_MODIFIER_*).
int Modifiers(const QKeyEvent& key)
{
    // A modifier key's own event leaves out its own bit, so the bits name only what is held
    // besides the key. Ctrl+Shift+A gives 1 | 4 = 5, while pressing Control itself with Shift held
    // gives 1.
    int bits = 0;
    const Qt::KeyboardModifiers held = key.modifiers();
    if ((held & Qt::ShiftModifier) && key.key() != Qt::Key_Shift) {
        bits |= 1 << 0;  // SHIFT
    }
    // Native modifiers mean something different on each platform, so the X11 mask is tested on xcb
    // alone.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && (key.nativeModifiers() & 0x2)) {
        bits |= 1 << 1;  // SHIFTLOCK: X11's LockMask
    }
    if ((held & Qt::ControlModifier) && key.key() != Qt::Key_Control) {
        bits |= 1 << 2;  // CONTROL
    }
    if ((held & Qt::AltModifier) && key.key() != Qt::Key_Alt) {
        bits |= 1 << 3;  // ALT
    }
    if ((held & Qt::MetaModifier) && key.key() != Qt::Key_Meta) {
        bits |= 1 << 4;  // META
    }
    return bits;
}

// The device event of AT-SPI's DeviceEventController, "(uiiiisb)".
QDBusArgument DeviceEvent(const QKeyEvent& key)
{
    const QString name = KeyName(key);
    QDBusArgument event;
    event.beginStructure();
    // The C++ types choose the D-Bus types: uint becomes "u" and int "i", so the casts and the
    // order of the fields together make the signature. The time keeps only the low 32 bits of the
    // milliseconds.
    event << static_cast<uint>(key.type() == QEvent::KeyPress ? 0 : 1)  // KEY_PRESSED_EVENT, KEY_RELEASED_EVENT
          << static_cast<int>(key.nativeVirtualKey()) << static_cast<int>(key.nativeScanCode()) << Modifiers(key)
          << static_cast<int>(QDateTime::currentMSecsSinceEpoch()) << name << !name.isEmpty();
    event.endStructure();
    return event;
}

// The client (its bus name) of a key listener "(souua(iisi)u(bbb))".
QString ClientOf(const QDBusArgument& listener)
{
    // Only the first field is read. Leaving the structure skips the rest, so the loop in
    // ReadListeners goes on at the next listener.
    QString client;
    listener.beginStructure();
    listener >> client;
    listener.endStructure();
    return client;
}

// The bus address Qt's AT-SPI bridge uses as well; empty when there is none.
QString AccessibilityBusAddress()
{
    const QString given = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (!given.isEmpty()) {
        return given;
    }
    // This call blocks until the session bus answers. An error or an empty reply gives an empty
    // address, on which Activate stops before connecting.
    const QDBusMessage address = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty()) {
        return {};
    }
    return address.arguments().constFirst().toString();
}

}  // namespace

AtSpiKeys::AtSpiKeys()
{
    // Set before the observer is installed, since the observer calls through this pointer without
    // testing it.
    observer_.keys = this;
    QAccessible::installActivationObserver(&observer_);
    // The observer hears only of changes, so accessibility that is already on has to be picked up
    // here.
    if (QAccessible::isActive()) {
        Activate(true);
    }
}

// Calls still out are children of this object and go with it, so a callback given to Ask is not
// run after destruction.
AtSpiKeys::~AtSpiKeys() { QAccessible::removeActivationObserver(&observer_); }

ScreenReaderLink::Keys AtSpiKeys::KeysNow()
{
    if (!QAccessible::isActive() || !bus_.isConnected()) {
        return Keys::Untouched;  // Qt's bridge is off, or this program reaches no registry either
    }
    // While the registry is silent, keys go straight on, and each one sends a new ping unless one
    // is still out.
    if (!answering_) {
        Ping();
        return Keys::Straight;
    }
    // Until the list is read, an empty map doesn't mean that nobody listens, so keys are asked
    // about.
    if (!listenersKnown_) {
        return Keys::Asked;
    }
    for (const auto& [client, count] : listeners_) {
        if (count > 0) {
            return Keys::Asked;
        }
    }
    return Keys::Straight;
}

void AtSpiKeys::Ask(const QKeyEvent& key, std::function<void(Answer)> answered)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(Registry, Controller, ControllerInterface,
                                                      QStringLiteral("NotifyListenersSync"));
    ask.setArguments({QVariant::fromValue(DeviceEvent(key))});
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(ask, static_cast<int>(KeyAnswerWait.count())), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, answered = std::move(answered)](QDBusPendingCallWatcher* call) {
                const QDBusPendingReply<bool> reply = *call;
                call->deleteLater();
                // This covers a wait longer than KeyAnswerWait as well as an error reply.
                // NotAnswering comes before the callback, so a callback that calls KeysNow already
                // finds asking turned off.
                if (reply.isError()) {
                    // The key goes to the window, as it would without a
                    // screen reader.
                    NotAnswering();
                    answered(Answer::Left);
                    return;
                }
                answered(reply.value() ? Answer::Taken : Answer::Left);
            });
}

void AtSpiKeys::ListenerCame(const QDBusMessage& signal)
{
    if (signal.arguments().isEmpty()) {
        return;
    }
    const QString client = ClientOf(signal.arguments().constFirst().value<QDBusArgument>());
    // One client may register several listeners, so they are counted: after two registrations and
    // one departure the count is 1 and keys are still asked about.
    ++listeners_[client];
    clientsGone_->addWatchedService(client);
}

void AtSpiKeys::ListenerLeft(const QDBusMessage& signal)
{
    if (signal.arguments().isEmpty()) {
        return;
    }
    const QString client = ClientOf(signal.arguments().constFirst().value<QDBusArgument>());
    const auto known = listeners_.find(client);
    // A client not in the map is passed over, for instance one already forgotten because it left
    // the bus. The last departure takes the count from 1 to 0 and ends the watch on the client's
    // name.
    if (known != listeners_.end() && --known->second <= 0) {
        listeners_.erase(known);
        clientsGone_->removeWatchedService(client);
    }
}

void AtSpiKeys::Activate(bool active)
{
    if (!active) {
        return;  // KeysNow() leaves keys untouched while Qt's bridge is off
    }
    if (!bus_.isConnected()) {
        const QString address = AccessibilityBusAddress();
        if (address.isEmpty()) {
            return;
        }
        bus_ = QDBusConnection::connectToBus(address, QStringLiteral("quirindo-screen-reader-keys"));
        if (!bus_.isConnected()) {
            return;
        }
        // The registry forgets the key listeners of a client that leaves
        // without deregistering them only if that client was an accessible
        // application itself (a plain AT-SPI client is not): this side
        // forgets them as the client leaves the bus.
        clientsGone_ = new QDBusServiceWatcher(QString(), bus_, QDBusServiceWatcher::WatchForUnregistration, this);
        // A client that leaves the bus loses its whole entry at once, whatever its count.
        connect(clientsGone_, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& client) {
            listeners_.erase(client);
            clientsGone_->removeWatchedService(client);
        });
        // Subscribed before ReadListeners asks for the list; the other way round, a listener
        // registering in between would be in neither. The watcher is made earlier still, since
        // ListenerCame uses it untested.
        bus_.connect(Registry, Controller, ListenerInterface, QStringLiteral("KeystrokeListenerRegistered"), this,
                     SLOT(ListenerCame(QDBusMessage)));
        bus_.connect(Registry, Controller, ListenerInterface, QStringLiteral("KeystrokeListenerDeregistered"), this,
                     SLOT(ListenerLeft(QDBusMessage)));
    }
    ReadListeners();
}

// The registry's key listeners as they are now. The signals that come
// before the answer are in it already: the registry sends both in order.
void AtSpiKeys::ReadListeners()
{
    auto* call = new QDBusPendingCallWatcher(
        bus_.asyncCall(QDBusMessage::createMethodCall(Registry, Controller, ControllerInterface,
                                                      QStringLiteral("GetKeystrokeListeners"))),
        this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusMessage reply = call->reply();
        call->deleteLater();
        // A failed read changes nothing: if no list was ever read, listenersKnown_ stays false and
        // KeysNow goes on asking.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return;
        }
        // Counts from earlier signals must go, as the answer contains them. Otherwise a listener
        // signalled before the answer would count 2, and its departure would leave 1, so keys
        // would be asked about with nobody listening.
        listeners_.clear();
        const auto all = reply.arguments().constFirst().value<QDBusArgument>();
        all.beginArray();
        while (!all.atEnd()) {
            const QString client = ClientOf(all);
            ++listeners_[client];
            clientsGone_->addWatchedService(client);
        }
        all.endArray();
        listenersKnown_ = true;
    });
}

void AtSpiKeys::NotAnswering()
{
    answering_ = false;
    Ping();
}

// Asks the registry for a sign of life: once it answers, keys are asked
// about again.
void AtSpiKeys::Ping()
{
    // KeysNow comes here for each key while the registry is silent; the flag keeps it to one ping
    // at a time.
    if (pinging_) {
        return;
    }
    pinging_ = true;
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(QDBusMessage::createMethodCall(
                                                 Registry, QStringLiteral("/org/a11y/atspi/registry"),
                                                 QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"))),
                                             this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const bool answered = !call->isError();
        call->deleteLater();
        // Cleared on failure too, so the next key can send another ping. No timer repeats it.
        pinging_ = false;
        if (answered) {
            answering_ = true;
            // The list may have changed during the silence, for instance if the registry was
            // restarted, so it is read again. Until the answer comes, KeysNow uses the old counts.
            ReadListeners();
        }
    });
}

}  // namespace quirindo
