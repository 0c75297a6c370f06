// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ScreenReaderKeys.h"

#ifdef QUIRINDO_HAVE_ATSPI

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>

namespace quirindo {

namespace {

// The name AT-SPI gives a key: the X11 key name for the keys that type no
// text (as Qt names them), else the text typed.
QString KeyName(const QKeyEvent& key)
{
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
    default: return key.text();
    }
}

// The AT-SPI modifier bits (atspi-constants.h: ATSPI_MODIFIER_*).
int Modifiers(const QKeyEvent& key)
{
    int bits = 0;
    const Qt::KeyboardModifiers held = key.modifiers();
    if ((held & Qt::ShiftModifier) && key.key() != Qt::Key_Shift) {
        bits |= 1 << 0;  // SHIFT
    }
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
    event << static_cast<uint>(key.type() == QEvent::KeyPress ? 0 : 1)  // KEY_PRESSED_EVENT, KEY_RELEASED_EVENT
          << static_cast<int>(key.nativeVirtualKey()) << static_cast<int>(key.nativeScanCode()) << Modifiers(key)
          << static_cast<int>(QDateTime::currentMSecsSinceEpoch()) << name << !name.isEmpty();
    event.endStructure();
    return event;
}

class KeyForwarder : public QObject {
public:
    KeyForwarder()
    {
        observer_.forwarder = this;
        QAccessible::installActivationObserver(&observer_);
        if (QAccessible::isActive()) {
            Activate(true);
        }
    }
    ~KeyForwarder() override { QAccessible::removeActivationObserver(&observer_); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        // A key this filter hands on is posted, not spontaneous: it passes.
        if (!event->spontaneous() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
            return false;
        }
        if (!bus_.isConnected()) {
            return false;
        }
        const auto& key = *static_cast<QKeyEvent*>(event);
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
            QStringLiteral("org.a11y.atspi.DeviceEventController"), QStringLiteral("NotifyListenersSync"));
        ask.setArguments({QVariant::fromValue(DeviceEvent(key))});
        keys_.push_back(Key{QPointer<QObject>(target),
                            std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                                                        key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                                        key.isAutoRepeat(), key.count()),
                            Answer::Awaited});
        Key* asked = &keys_.back();
        auto* answer = new QDBusPendingCallWatcher(bus_.asyncCall(ask, static_cast<int>(KeyAnswerWait.count())), this);
        connect(answer, &QDBusPendingCallWatcher::finished, this, [this, asked](QDBusPendingCallWatcher* call) {
            const QDBusPendingReply<bool> reply = *call;
            // A key the screen reader did not answer in time goes to the
            // window, as it would without a screen reader.
            asked->answer = reply.isValid() && reply.value() ? Answer::Taken : Answer::Left;
            call->deleteLater();
            HandOn();
        });
        return true;
    }

private:
    enum class Answer { Awaited, Taken, Left };
    struct Key {
        QPointer<QObject> target;
        std::unique_ptr<QKeyEvent> event;
        Answer answer;
    };

    // The answered keys at the front, in the order they were pressed.
    void HandOn()
    {
        while (!keys_.empty() && keys_.front().answer != Answer::Awaited) {
            Key& key = keys_.front();
            if (key.answer == Answer::Left && key.target) {
                QCoreApplication::postEvent(key.target, key.event.release());
            }
            keys_.pop_front();
        }
    }

    void Activate(bool active)
    {
        qApp->removeEventFilter(this);
        if (!active) {
            return;
        }
        if (!bus_.isConnected()) {
            const QDBusMessage address = QDBusConnection::sessionBus().call(
                QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                               QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
            if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty()) {
                return;  // Qt reaches no screen reader either
            }
            bus_ = QDBusConnection::connectToBus(address.arguments().constFirst().toString(),
                                                 QStringLiteral("quirindo-screen-reader-keys"));
        }
        // Qt's own filter, which waits 100 ms, is installed as Qt's
        // accessibility comes up; this one, installed after it, sees the
        // keys first and keeps them from it.
        QTimer::singleShot(0, this, [this] {
            if (QAccessible::isActive()) {
                qApp->removeEventFilter(this);
                qApp->installEventFilter(this);
            }
        });
    }

    struct Observer : QAccessible::ActivationObserver {
        KeyForwarder* forwarder = nullptr;
        void accessibilityActiveChanged(bool active) override { forwarder->Activate(active); }
    };

    Observer observer_;
    QDBusConnection bus_{QString()};
    std::deque<Key> keys_;  // pressed, not yet handed on
};

}  // namespace

void InstallScreenReaderKeys()
{
    static KeyForwarder* forwarder = [] {
        auto* made = new KeyForwarder;
        made->setParent(qApp);
        return made;
    }();
    (void)forwarder;
}

}  // namespace quirindo

#else

namespace quirindo {

void InstallScreenReaderKeys() {}

}  // namespace quirindo

#endif
