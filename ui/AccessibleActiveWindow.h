// SPDX-License-Identifier: GPL-3.0-or-later
// AccessibleActiveWindow: tells a screen reader which window is active and
// which control has the keyboard when the program's accessibility comes up
// while the program runs.
//
// Qt's AT-SPI bridge (Linux) comes up when the accessibility bus appears,
// which can be long after the window was activated (a desktop switching a
// screen reader on starts the bus then). A screen reader that started first
// looked for the active window before the program had joined and found
// none; Qt tells a window's activation only as it happens, so without this
// the screen reader would hear nothing of the program until the player
// switched windows.
#pragma once

#include <QAccessible>

namespace quirindo {

// Tells it each time the accessibility comes up while this lives. Does
// nothing where there is no AT-SPI (Windows: a screen reader there asks for
// the focus itself as it connects).
class AccessibleActiveWindow {
public:
    AccessibleActiveWindow();
    ~AccessibleActiveWindow();
    AccessibleActiveWindow(const AccessibleActiveWindow&) = delete;
    AccessibleActiveWindow& operator=(const AccessibleActiveWindow&) = delete;

private:
    struct Observer : QAccessible::ActivationObserver {
        void accessibilityActiveChanged(bool active) override;
    };
    Observer observer_;
};

}  // namespace quirindo
