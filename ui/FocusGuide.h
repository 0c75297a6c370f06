// SPDX-License-Identifier: GPL-3.0-or-later
// FocusGuide: where the keyboard goes when the board changes under the
// player, and what a screen reader is told with it.
//
// - A row's check: while it runs the keyboard stays where it is. When the
//   game goes on, it goes to the first field of the next row, which tells
//   the checked row's result ("Zeile 1: Zahl gefunden, ..."); after a check
//   that failed, it moves on from a locked control as Tab would.
// - A restart that begins a new game: the keyboard goes to "Prüfung 1",
//   which tells "Neues Spiel" with the level; where the keyboard is there
//   already, the window tells it as a notification.
// - A level switch: the window tells the new level as a notification.
// - A picture over the board takes the keyboard; when the board returns,
//   the keyboard goes to "Neustart" after a result, back where it was after
//   the legend, or else to the first control in tab order that can take it.
//
// A text told with a control is its accessible description while the
// keyboard arrives, so a screen reader tells it with the control's name and
// role, once. It goes when the keyboard leaves the control for another
// control of the window (not for the control's own list or another window),
// and the control's own description comes back. A row's result also goes
// with the next row's result and when a restart or level switch begins.
#pragma once

#include "game/Controls.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace quirindo {

class FocusGuide : public QObject {
    Q_OBJECT
public:
    // `window` is the main window; `controls` finds its controls by id (each
    // a widget of the window); `tabOn` moves the keyboard on from the focused
    // control as Tab would. The guide must not outlive the window.
    FocusGuide(QWidget& window, std::function<QWidget*(ControlId)> controls, std::function<void()> tabOn);

    // A row's check runs between these two: CheckBegins holds the keyboard
    // where it is (Qt would move it on as soon as the check locks the focused
    // control, before the row's marks are set); CheckEnded places it. `k` is
    // the row checked (1..5), `lastRow` the level's last row.
    void CheckBegins();
    void CheckEnded(int k, int lastRow);
    // Whether a check holds the keyboard now: the window then moves it
    // nowhere.
    bool HoldsKeyboard() const { return checking_; }

    // A restart or a level switch begins: a row's result told no longer holds.
    void ForgetRowResult();
    // After a restart's handler: tells a new game with its level when one
    // began (Prüfung 1 enabled, no result over the board); else nothing.
    void AfterRestart(bool hard);
    // After a level switch's handler: tells the level when it changed.
    void AfterLevelSwitch(bool wasHard, bool hard);

    // `picture` (WinPicture, LossPicture or LegendPicture) now covers the board.
    void PictureShown(ControlId picture);
    // `picture` is about to go; the board is on view again.
    void PictureHiding(ControlId picture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A text told with a control, and the control's own description, which
    // comes back when the text ends.
    struct Told {
        QPointer<QWidget> at;
        QString own;
    };
    // The keyboard goes to `to`, which tells `text` as it arrives, in place
    // of what `slot` told before.
    void MoveTelling(Told& slot, QWidget* to, const QString& text);
    void End(Told& slot);
    // Whether the keyboard has left `control` for another control of the window.
    bool LeftForWindow(const QObject* control) const;

    QWidget& window_;
    std::function<QWidget*(ControlId)> controls_;
    std::function<void()> tabOn_;
    bool checking_ = false;                 // a row's check holds the keyboard
    Told result_;                           // a checked row's result, told with the next row's first field
    Told newGame_;                          // "Neues Spiel", told with "Prüfung 1"
    QPointer<QWidget> focusBeforePicture_;  // where the keyboard was when a picture covered the board
};

}  // namespace quirindo
