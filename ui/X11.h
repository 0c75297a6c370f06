// SPDX-License-Identifier: GPL-3.0-or-later
// X11: what the program tells or asks an X server itself rather than
// through Qt. On X11 a task bar may match a window to its launcher by the
// desktop entry named on the window (_KDE_NET_WM_DESKTOP_FILE), which Qt
// sets only through KDE's own platform plugin; and the socket of Qt's
// connection, whose sending of frames FrameTransport.h tunes. Everything
// else, the window's class included, goes through Qt on every platform.
#pragma once

class QWidget;

namespace quirindo {

// On an X server, names the desktop entry (QGuiApplication::desktopFileName)
// on the window. Creates the window's native handle; call before it is
// shown. Elsewhere (Wayland, Windows, Qt's offscreen and minimal platforms),
// or in a build without X11 support, it does nothing.
void PublishDesktopFileName(QWidget& window);

// The socket of Qt's connection to the X server; -1 elsewhere (Wayland,
// Windows, Qt's offscreen and minimal platforms, a build without X11).
int XServerSocket();

}  // namespace quirindo
