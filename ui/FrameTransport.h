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
//
// In the request, a frame's pixels go through the connection's socket, and
// libxcb waits until the socket may be written before each request. A local
// socket may be written only while less than a quarter of its send buffer
// waits for the server: with the system's default buffer (208 KiB) that is
// 52 KiB, and the stopwatch's frame at twice the scale (46 KiB) leaves the
// request after it waiting, the program asleep, until the server has read
// the frame. So the socket gets a larger buffer (GiveFramesRoom), and a
// frame waits for the next tick while the server has not yet read the one
// before (XServerBehind), instead of queueing behind it.
#pragma once

namespace quirindo {

// Call before the QApplication exists. With Qt's X11 support and an X
// display named (DISPLAY), sets QT_XCB_NO_MITSHM=1 for this process, unless
// QT_XCB_NO_MITSHM is set at all (even empty): then the player's setting
// stands, as Qt reads it. Elsewhere (Windows, no X display) it does nothing.
void ChooseFrameTransport();

// Call once the QApplication exists. On an X server, asks for a send buffer
// of FrameSocketBytes for the socket of Qt's connection, unless it has one as
// large; the system caps the request at net.core.wmem_max and then doubles
// it (416 KiB with Debian's default cap). Elsewhere it does nothing.
void GiveFramesRoom();
inline constexpr int FrameSocketBytes = 512 * 1024;

// Whether the X server has yet to read some of what the program sent it:
// bytes still waiting in the socket of Qt's connection (SIOCOUTQ). False
// elsewhere, and where the system cannot tell.
bool XServerBehind();

}  // namespace quirindo
