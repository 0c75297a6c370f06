// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AtSpiVisible.h"

#include <QAccessible>

namespace quirindo {

// Tells the accessibility bus that a control, and the controls inside it, became visible or
// hidden. TellVisible is the gate: accessibility must be active, the control must have an
// accessible interface, and the accessibility connection must answer on its path. Only then does
// Tell walk down the widget tree, sending a signal for each widget it reaches. Built without
// QUIRINDO_HAVE_ATSPI, TellVisible does nothing.
QString AtSpiObjectPath(QAccessibleInterface* accessible)
{
    return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(accessible));
}

}  // namespace quirindo

#ifdef QUIRINDO_HAVE_ATSPI

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QWidget>
#include <QtDebug>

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
    // A widget without an accessible interface ends its branch here, so its children are not told
    // either.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible) {
        return;
    }
    const QString path = AtSpiObjectPath(accessible);
    QDBusMessage changed =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    // The body has the signature siiv(so). Showing a control sends "visible", 1, 0, the control's
    // own reference inside a variant, then the root's reference bare.
    changed.setArguments(
        {QStringLiteral("visible"), visible ? 1 : 0, 0,
         QVariant::fromValue(QDBusVariant(QVariant::fromValue(Reference(bus.baseService(), path)))),
         QVariant::fromValue(Reference(bus.baseService(), QStringLiteral("/org/a11y/atspi/accessible/root")))});
    bus.send(changed);
    for (QWidget* inside : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Asks whether the child would show if `control` did, so the walk also works once
        // `control` is hidden, when isVisible() is false for every child. A child hidden on its
        // own is skipped with all it contains.
        if (inside->isVisibleTo(control)) {
            Tell(bus, inside, visible);
        }
    }
}

// Qt's accessibility goes over AT-SPI on these platforms; elsewhere (the
// offscreen platform of the tests) it may be active with no bus at all.
bool SpeaksAtSpi()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

void WarnOnce()
{
    static bool warned = false;
    if (!warned) {
        warned = true;
        qWarning("Quirindo: Qt's accessibility is active, but its connection \"%s\" to the accessibility bus, "
                 "answering on /org/a11y/atspi/accessible/<id>, is not there: a screen reader is not told "
                 "when a control is shown again (this program was checked with Qt 6.4.2)",
                 QtAccessibilityConnection.data());
    }
}

}  // namespace

void TellVisible(QWidget* control, bool visible)
{
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible) {
        return;
    }
    // Looks up an existing connection by name and opens none; if the name is unknown,
    // isConnected() is false.
    const QDBusConnection bus(QtAccessibilityConnection);
    if (!bus.isConnected() || !bus.objectRegisteredAt(AtSpiObjectPath(accessible))) {
        if (SpeaksAtSpi()) {
            WarnOnce();
        }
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
