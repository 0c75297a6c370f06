// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AtSpiVisible.h"

#ifdef QUIRINDO_HAVE_ATSPI

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>

namespace quirindo {

namespace {

// An AT-SPI object reference, "(so)": the bus name of the program's
// accessibility connection and an object path.
QDBusArgument Reference(const QString& bus, const QString& path)
{
    QDBusArgument reference;
    reference.beginStructure();
    reference << bus << QDBusObjectPath(path);
    reference.endStructure();
    return reference;
}

void Tell(const QDBusConnection& bus, QWidget* control, bool visible)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible) {
        return;
    }
    // Qt's path for the object, on the connection Qt answers for it.
    const QString path =
        QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(accessible));
    QDBusMessage changed =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    changed.setArguments(
        {QStringLiteral("visible"), visible ? 1 : 0, 0,
         QVariant::fromValue(QDBusVariant(QVariant::fromValue(Reference(bus.baseService(), path)))),
         QVariant::fromValue(Reference(bus.baseService(), QStringLiteral("/org/a11y/atspi/accessible/root")))});
    bus.send(changed);
    for (QWidget* inside : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (inside->isVisibleTo(control)) {
            Tell(bus, inside, visible);
        }
    }
}

}  // namespace

void TellVisible(QWidget* control, bool visible)
{
    if (!QAccessible::isActive()) {
        return;
    }
    // Qt's own connection to the accessibility bus, by the name Qt gives it.
    const QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        return;
    }
    Tell(bus, control, visible);
}

}  // namespace quirindo

#else

namespace quirindo {

void TellVisible(QWidget*, bool) {}

}  // namespace quirindo

#endif
