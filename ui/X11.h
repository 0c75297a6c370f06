// SPDX-License-Identifier: GPL-3.0-or-later
// X11: what the program tells or asks an X server itself rather than
// through Qt. On X11 a task bar may match a window to its launcher by the
// desktop entry named on the window (_KDE_NET_WM_DESKTOP_FILE), which Qt
// sets only through KDE's own platform plugin; and the running stopwatch
// asks whether the server has read the frames sent to it. Everything else,
// the window's class included, goes through Qt on every platform.
#pragma once

class QWidget;

namespace quirindo {

// On an X server, names the desktop entry (QGuiApplication::desktopFileName)
// on the window. Creates the window's native handle; call before it is
// shown. Elsewhere (Wayland, Windows, Qt's offscreen and minimal platforms),
// or in a build without X11 support, it does nothing.
void PublishDesktopFileName(QWidget& window);

// Whether the X server has yet to read some of what the program sent it:
// bytes still waiting in the socket of Qt's connection to it (SIOCOUTQ).
// False elsewhere, and where the system cannot tell.
bool XServerBehind();

}  // namespace quirindo
