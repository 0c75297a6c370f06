// SPDX-License-Identifier: GPL-3.0-or-later
// ProgramIcon: the program's icon, a blue globe held between two hands, at
// every size it is drawn in, 16 to 256 pixels (assets/icon, compiled into
// the program). A size is decoded only when a pixmap of it is asked for, and
// is not kept: the platform takes the sizes it shows (Windows two, X11 all of
// them for the window manager) and nothing else is read.
#pragma once

#include <QIcon>

class QWidget;

#include <array>

namespace quirindo {

// The sizes of the drawn icon, in pixels; each is square.
inline constexpr std::array<int, 8> ProgramIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon with every size of ProgramIconSizes. A pixmap of another size is
// the next larger drawing scaled down; above 256 pixels it stays 256.
QIcon ProgramIcon();

// Makes ProgramIcon the application's icon, and so the icon of every window
// that has none of its own, once `window` has drawn its first frame. On X11
// a window's icon goes to the window manager in every size at once (about a
// third of a megabyte of pixels); that waits until the window is on screen.
void SetProgramIconAfterFirstFrame(QWidget& window);

}  // namespace quirindo
