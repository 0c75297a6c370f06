// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FrameTransport.h"

#include "ui/X11.h"

#include <QByteArray>
#include <QtGlobal>
#include <QtGui/qtguiglobal.h>

#ifdef __linux__
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#endif

namespace quirindo {

void ChooseFrameTransport()
{
#if QT_CONFIG(xcb)
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
#endif
}

void GiveFramesRoom()
{
#ifdef __linux__
    const int socket = XServerSocket();
    int size = 0;
    socklen_t length = sizeof size;
    if (socket < 0 || getsockopt(socket, SOL_SOCKET, SO_SNDBUF, &size, &length) != 0 || size >= FrameSocketBytes) {
        return;
    }
    // A failure leaves the buffer as it was: frames still go, at one more
    // wake-up now and then.
    setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &FrameSocketBytes, sizeof FrameSocketBytes);
#endif
}

bool XServerBehind()
{
#ifdef __linux__
    const int socket = XServerSocket();
    // Bytes sent that the server has not read yet (on a local socket), or
    // not yet had acknowledged (over TCP).
    int unread = 0;
    return socket >= 0 && ioctl(socket, SIOCOUTQ, &unread) == 0 && unread > 0;
#else
    return false;
#endif
}

}  // namespace quirindo
