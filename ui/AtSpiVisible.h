// SPDX-License-Identifier: GPL-3.0-or-later
// AtSpiVisible: tells AT-SPI (Linux) that a control was shown or hidden,
// "visible" as well as the "showing" that Qt tells.
//
// A screen reader's AT-SPI library keeps each object's states once it has
// read them and updates them from the events it gets. Qt tells a control's
// "showing" when it is shown or hidden, but reports "showing" and "visible"
// together and never tells "visible". A control whose states were read
// while it was hidden (a picture over the board hides nearly every control
// for three seconds; the hard level hides rows 4 and 5) would stay "not
// visible" for the screen reader after it is shown again: Orca's flat review
// and its status bar command then pass it over.
//
// The event goes out on Qt's own connection to the accessibility bus, from
// the object path on which Qt answers for the control: neither is Qt's
// documented interface (docs/qt-internals.md). Where they are not as this
// program expects, it warns once and tells nothing.
#pragma once

#include <QLatin1StringView>
#include <QString>

class QAccessibleInterface;
class QWidget;

namespace quirindo {

// `control` (and each control inside it) has been shown or hidden. Does
// nothing without AT-SPI or while no screen reader listens.
void TellVisible(QWidget* control, bool visible);

// The name Qt gives its connection to the accessibility bus.
inline constexpr QLatin1StringView QtAccessibilityConnection{"a11y"};

// The object path on which Qt answers for `accessible` over AT-SPI.
QString AtSpiObjectPath(QAccessibleInterface* accessible);

}  // namespace quirindo
