// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ErrorDisplay.h"

#include "platform/Exception.h"
#include "platform/Texts.h"
#include "ui/WindowDesign.h"

#include <QMessageBox>
#include <QWidget>

#include <exception>
#include <iostream>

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

namespace {

// Runs the handler and passes the message of whatever it throws to report.
void Catching(const std::function<void()>& handler, const std::function<void(const std::string&)>& report) noexcept
{
    // Reporting may itself fail (out of memory); then the error is dropped
    // rather than thrown into Qt.
    try {
        try {
            handler();
        } catch (const Exception& error) {
            report(error.Message());
        } catch (const std::exception& error) {
            report(error.what());
        } catch (...) {
            report(std::string(Texts::UnknownError));
        }
    } catch (...) {
    }
}

}  // namespace

void RunHandler(QWidget* owner, const std::function<void()>& handler) noexcept
{
    Catching(handler, [owner](const std::string& message) { ShowErrorBox(owner, message); });
}

void RunUnattended(const std::function<void()>& handler) noexcept
{
    Catching(handler, [](const std::string& message) {
        std::cerr << ApplicationTitle << ": " << ErrorBoxText(QString::fromStdString(message)).toStdString()
                  << std::endl;
    });
}

}  // namespace quirindo
