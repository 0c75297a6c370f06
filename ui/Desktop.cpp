// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Desktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

#if QT_CONFIG(xcb) && defined(QUIRINDO_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace quirindo {

const char* const ApplicationId = QUIRINDO_APP_ID;

void SetApplicationId()
{
    const QString id = QString::fromLatin1(ApplicationId);
    QCoreApplication::setApplicationName(id);
    QGuiApplication::setDesktopFileName(id);
}

#if QT_CONFIG(xcb) && defined(QUIRINDO_HAVE_XCB)

namespace {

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
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t property = Atom(connection, "_KDE_NET_WM_DESKTOP_FILE");
    const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    if (property == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) {
        return;
    }
    const QByteArray name = QGuiApplication::desktopFileName().toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), property, utf8, 8,
                        static_cast<std::uint32_t>(name.size()), name.constData());
    xcb_flush(connection);
}

#else

void PublishDesktopFileName(QWidget&) {}

#endif

bool LoadQtTranslations(QTranslator& translator)
{
    return translator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
           QCoreApplication::installTranslator(&translator);
}

}  // namespace quirindo
