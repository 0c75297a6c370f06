// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/X11.h"

#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb) && defined(QUIRINDO_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace quirindo {

#if QT_CONFIG(xcb) && defined(QUIRINDO_HAVE_XCB)

namespace {

// The X server's connection: on Qt's xcb platform only. The offscreen
// platform offers the X11 interface too, with no connection.
xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace

void PublishDesktopFileName(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return;
    }
    const xcb_atom_t property = Atom(connection, "_KDE_NET_WM_DESKTOP_FILE");
    const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    if (property == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) {
        return;
    }
    const QByteArray name = QGuiApplication::desktopFileName().toUtf8();
    // Checked: an error comes back as the request's reply, not as an event
    // for Qt's own handler.
    const xcb_void_cookie_t cookie =
        xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                                    property, utf8, 8, static_cast<std::uint32_t>(name.size()), name.constData());
    std::free(xcb_request_check(connection, cookie));
}

int XServerSocket()
{
    xcb_connection_t* connection = Connection();
    return connection != nullptr ? xcb_get_file_descriptor(connection) : -1;
}

#else

void PublishDesktopFileName(QWidget&) {}
int XServerSocket() { return -1; }

#endif

}  // namespace quirindo
