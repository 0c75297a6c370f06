// SPDX-License-Identifier: GPL-3.0-or-later
// FrameTransport: how the window's frames reach an X server.
//
// Qt's xcb plug-in hands a frame's pixels to the X server in shared memory
// (MIT-SHM), and before it paints again where the server may still be
// reading, it makes a round trip to the server: for each frame of the
// running stopwatch the reply wakes Qt's event reader thread, which wakes
// the waiting GUI thread, three wake-ups a frame instead of one. With
// QT_XCB_NO_MITSHM set, Qt sends the pixels in the request itself and
// keeps a copy on the server, and a frame costs one wake-up; a full-window
// repaint then goes through the X connection (what that costs is measured
// by ./benchmark, docs/performance.md). Qt reads the setting once, when it
// opens its connection, and only on X11 (docs/qt-internals.md).
#pragma once

namespace quirindo {

// Call before the QApplication exists. With Qt's X11 support and an X
// display named (DISPLAY), sets QT_XCB_NO_MITSHM=1 for this process, unless
// QT_XCB_NO_MITSHM is set at all (even empty): then the player's setting
// stands, as Qt reads it. Elsewhere (Windows, no X display) it does nothing.
void ChooseFrameTransport();

}  // namespace quirindo
