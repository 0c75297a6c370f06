// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ErrorDisplay.h"

#include "platform/Exception.h"
#include "platform/Texts.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>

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

namespace {

// Keeps the box within the screen. Its label wraps only between words, so
// one long run of letters (a path) would widen the box to the screen's edge
// and cut off the rest, and a long text would make it taller than the
// screen. Such a message goes into a read-only text view in the label's
// place instead: at most half the screen wide and half as high, it wraps
// anywhere, scrolls what does not fit, and keeps the whole text selectable.
void KeepWithinScreen(QMessageBox& box)
{
    // Qt names the box's label so; should that ever change, the box stays
    // as Qt lays it out.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int labelAt = grid && label ? grid->indexOf(label) : -1;
    if (labelAt < 0) {
        return;
    }
    const QRect screen = box.screen()->availableGeometry();
    const int maxWidth = std::min(screen.width() / 2, 640);
    const int maxHeight = screen.height() / 2;
    const QRect needed =
        QFontMetrics(label->font()).boundingRect(QRect(0, 0, maxWidth, 0), Qt::TextWordWrap, label->text());
    if (needed.width() <= maxWidth && needed.height() <= maxHeight) {
        return;
    }

    auto* view = new QTextEdit(&box);
    view->setPlainText(label->text());
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));  // reads as the box's text
    view->setPalette(palette);
    view->setFont(label->font());
    view->document()->setTextWidth(maxWidth);
    const int height = static_cast<int>(std::ceil(view->document()->size().height()));
    const int scrollBar = height > maxHeight ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    view->setFixedSize(maxWidth + scrollBar, std::min(height, maxHeight));

    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(labelAt, &row, &column, &rowSpan, &columnSpan);
    label->hide();
    grid->addWidget(view, row, column, rowSpan, columnSpan);
}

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

void ShowErrorBox(QWidget* owner, const std::string& message)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(Texts::ApplicationTitle),
                    ErrorBoxText(QString::fromStdString(message)), QMessageBox::Ok, owner);
    KeepWithinScreen(box);
    box.exec();
    // The window that was active is active again, also where no window
    // manager hands the activation back.
    if (owner && owner->isVisible()) {
        owner->activateWindow();
    }
}

void RunHandler(QWidget* owner, const std::function<void()>& handler) noexcept
{
    Catching(handler, [owner](const std::string& message) { ShowErrorBox(owner, message); });
}

void RunUnattended(const std::function<void()>& handler) noexcept
{
    Catching(handler, [](const std::string& message) {
        std::cerr << Texts::ApplicationTitle << ": " << ErrorBoxText(QString::fromStdString(message)).toStdString()
                  << std::endl;
    });
}

}  // namespace quirindo
