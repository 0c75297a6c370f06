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
#pragma once

class QWidget;

namespace quirindo {

// `control` (and each control inside it) has been shown or hidden. Does
// nothing without AT-SPI or while no screen reader listens.
void TellVisible(QWidget* control, bool visible);

}  // namespace quirindo
