// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AccessibleActiveWindow.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quirindo {

namespace {

// What Qt tells as a window is activated and a control takes the keyboard:
// the window's activation (AT-SPI "window:activate" with its
// "state-changed:active"), then the focus ("focus:").
void TellActiveWindow(QWidget* window)
{
    QAccessible::State active;
    active.active = true;
    QAccessibleStateChangeEvent activated(window, active);
    QAccessible::updateAccessibility(&activated);
    if (QWidget* focus = QApplication::focusWidget()) {
        QAccessibleEvent focused(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

}  // namespace

AccessibleActiveWindow::AccessibleActiveWindow()
{
#ifdef QUIRINDO_HAVE_ATSPI
    QAccessible::installActivationObserver(&observer_);
#endif
}

AccessibleActiveWindow::~AccessibleActiveWindow() { QAccessible::removeActivationObserver(&observer_); }

void AccessibleActiveWindow::Observer::accessibilityActiveChanged(bool active)
{
    // A window activated from now on is told by Qt itself as it comes; one
    // active already never was. Qt tells its observers before its bridge has
    // joined the registry and read which events the screen reader listens
    // for; the bridge does both before the program's event loop runs again.
    if (!active || !QApplication::activeWindow()) {
        return;
    }
    QTimer::singleShot(0, qApp, [window = QPointer<QWidget>(QApplication::activeWindow())] {
        if (QAccessible::isActive() && window && window == QApplication::activeWindow()) {
            TellActiveWindow(window);
        }
    });
}

}  // namespace quirindo
