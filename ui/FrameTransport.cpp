// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FrameTransport.h"

#include <QByteArray>
#include <QtGlobal>
#include <QtGui/qtguiglobal.h>

namespace quirindo {

// Records the choice only in the process environment, which child processes inherit by default.
void ChooseFrameTransport()
{
#if QT_CONFIG(xcb)
    // A DISPLAY that is set but empty still passes.
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
#endif
}

}  // namespace quirindo
