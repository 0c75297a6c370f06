// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FocusGuide.h"

#include "ui/Accessibility.h"

#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>

#include <utility>

namespace quirindo {

namespace {

// Can take the keyboard focus now: shown, enabled, in the window.
bool CanTakeFocus(const QWidget* widget, const QWidget* window)
{
    return widget && widget->isVisibleTo(window) && widget->isEnabled();
}

}  // namespace

FocusGuide::FocusGuide(QWidget& window, std::function<QWidget*(ControlId)> controls, std::function<void()> tabOn)
    : window_(window), controls_(std::move(controls)), tabOn_(std::move(tabOn))
{
}

void FocusGuide::CheckBegins() { checking_ = true; }

// The first field of the next row is where Qt itself would put the keyboard
// after a click on the check button (the next field in tab order that is
// not locked), entered as Tab enters it, so the board looks the same as ever.
// A check that ends the game has handed the keyboard to the picture over
// the board.
void FocusGuide::CheckEnded(int k, int lastRow)
{
    checking_ = false;
    if (k < lastRow && controls_(Row(k + 1).checkButton)->isEnabled()) {
        QStringList marks;
        for (ControlId mark : Row(k).marks) {
            marks << controls_(mark)->accessibleName();
        }
        MoveTelling(result_, controls_(Row(k + 1).fields.front()), RowResultDescription(k, marks));
        return;
    }
    if (const QWidget* focused = window_.focusWidget(); focused && !focused->isEnabled()) {
        tabOn_();
    }
    End(result_);
}

void FocusGuide::ForgetRowResult() { End(result_); }

void FocusGuide::AfterRestart(bool hard)
{
    QWidget* first = controls_(Row(1).checkButton);
    if (!first->isEnabled() || controls_(WinPicture)->isVisible() || controls_(LossPicture)->isVisible()) {
        return;  // the new game did not begin
    }
    const QString told = NewGameAnnouncement(hard);
    if (first->hasFocus()) {
        Announce(&window_, told);
    } else {
        MoveTelling(newGame_, first, told);
    }
}

void FocusGuide::AfterLevelSwitch(bool wasHard, bool hard)
{
    if (hard != wasHard) {
        Announce(&window_, LevelAnnouncement(hard));
    }
}

// The keyboard goes to the picture, so that no hidden control takes keys,
// and a screen reader reads the picture out.
void FocusGuide::PictureShown(ControlId picture)
{
    QWidget* shown = controls_(picture);
    if (window_.focusWidget() != shown) {
        focusBeforePicture_ = window_.focusWidget();
    }
    shown->setFocus(Qt::OtherFocusReason);
}

// The board is shown before its picture goes.
void FocusGuide::PictureHiding(ControlId picture)
{
    if (window_.focusWidget() != controls_(picture)) {
        return;
    }
    QWidget* next = picture == LegendPicture ? focusBeforePicture_.data() : controls_(RestartButton);
    if (!CanTakeFocus(next, &window_)) {
        next = nullptr;
        for (QWidget* w = window_.nextInFocusChain(); w != &window_; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && CanTakeFocus(w, &window_)) {
                next = w;
                break;
            }
        }
    }
    if (next) {
        next->setFocus(Qt::TabFocusReason);  // as Tab would: a field's digit selected, ready to be typed over
    }
}

// `to` is described before the keyboard arrives, so that a screen reader
// tells both at once. What `slot` told before goes once the keyboard has
// left it (a screen reader tells a change of the focused control's
// description at once), and also where the keyboard could not leave it: an
// inactive window.
void FocusGuide::MoveTelling(Told& slot, QWidget* to, const QString& text)
{
    const Told earlier = std::exchange(slot, Told{to, to == slot.at ? slot.own : to->accessibleDescription()});
    to->installEventFilter(this);
    to->setAccessibleDescription(text);
    to->setFocus(Qt::TabFocusReason);  // as Tab enters it: a field's digit selected, ready to be typed over
    if (earlier.at && earlier.at != to) {
        earlier.at->setAccessibleDescription(earlier.own);
    }
}

void FocusGuide::End(Told& slot)
{
    const Told ending = std::exchange(slot, Told{});
    if (ending.at) {
        ending.at->setAccessibleDescription(ending.own);
    }
}

bool FocusGuide::LeftForWindow(const QObject* control) const
{
    const QWidget* now = QApplication::focusWidget();
    return now && now != control && now->window() == &window_;
}

bool FocusGuide::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && LeftForWindow(watched)) {
        if (watched == newGame_.at) {
            End(newGame_);
        }
        if (watched == result_.at) {
            End(result_);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quirindo
