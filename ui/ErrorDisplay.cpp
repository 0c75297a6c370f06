// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ErrorDisplay.h"

#include "platform/Exception.h"
#include "ui/WindowDesign.h"

#include <QMessageBox>
#include <QWidget>

#include <exception>

namespace quirindo {

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.') {
        return message + u'.';
    }
    return message;
}

void ShowErrorBox(QWidget* owner, const std::string& message)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle),
                    ErrorBoxText(QString::fromStdString(message)), QMessageBox::Ok, owner);
    box.exec();
    // The window that was active is active again, also where no window
    // manager hands the activation back.
    if (owner && owner->isVisible()) {
        owner->activateWindow();
    }
}

void RunHandler(QWidget* owner, const std::function<void()>& handler) noexcept
{
    // Showing the box may itself fail (out of memory); then the error is
    // dropped rather than thrown into Qt.
    try {
        try {
            handler();
        } catch (const Exception& error) {
            ShowErrorBox(owner, error.Message());
        } catch (const std::exception& error) {
            ShowErrorBox(owner, error.what());
        } catch (...) {
            ShowErrorBox(owner, "Unbekannter Fehler");
        }
    } catch (...) {
    }
}

}  // namespace quirindo
