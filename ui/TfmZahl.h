// SPDX-License-Identifier: GPL-3.0-or-later
// TfmZahl: the main window. It holds the 76 controls of the window's design
// under their design names, implements the control operations through which
// the game reaches them and the log through which it writes, owns the Game,
// and binds the controls' events to the game's handlers. Every handler runs
// through the one error boundary (ErrorDisplay.h); where the keyboard goes
// after a handler, and what a screen reader is told with it, is the
// FocusGuide's.
#pragma once

#include "game/Game.h"
#include "game/GameLog.h"
#include "game/GameWindow.h"
#include "ui/WindowDesign.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace quirindo {

class BevelPanel;
class FocusGuide;
class StopwatchDisplay;
class StopwatchPace;

// The calendar time in whole seconds since 1970-01-01 00:00:00 UTC.
inline std::int64_t SystemSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// The system's monotonic clock (CLOCK_MONOTONIC on Linux), which times the
// stopwatch: it never jumps with the calendar time.
inline std::chrono::nanoseconds SystemMonotonic() { return std::chrono::steady_clock::now().time_since_epoch(); }

class TfmZahl : public QWidget, public GameWindow, public GameLog, public DesignedWindow {
    Q_OBJECT
public:
    // Builds the window from its design and fixes LogFileName in the user's
    // application-data folder; draws no secret and writes nothing. `clock`
    // seeds the secrets, `elapsed` times the stopwatch (tests pass clocks of
    // their own).
    explicit TfmZahl(SecondsClock clock = SystemSeconds, MonotonicClock elapsed = SystemMonotonic,
                     QWidget* parent = nullptr);
    // The same with the log under `appDataFolder` (UTF-8) in place of the
    // user's application-data folder: tests pass a temporary folder, which
    // works alike on every system.
    TfmZahl(const std::string& appDataFolder, SecondsClock clock, MonotonicClock elapsed = SystemMonotonic,
            QWidget* parent = nullptr);
    ~TfmZahl() override;

    // The control operations (GameWindow).
    void SetEnabled(ControlId id, bool enabled) override;
    void SetVisible(ControlId id, bool visible) override;
    std::string Text(ControlId field) const override;
    void SetText(ControlId id, const std::string& text) override;
    void CopyPicture(ControlId target, ControlId source) override;

    // Appends LogText as a dated line to LogFileName (GameLog). Throws
    // EFOpenError, EFCreateError or EWriteError.
    void WriteLog() override;
    std::string LogFileName;  // <application data>/Marlwick/Kolvane.log

    // The handlers, each through the error boundary.
    void FormActivate();
    void FormCloseQuery();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();  // "ENDE": closes the window
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Timer1Timer();
    void Timer2Timer();

    // Closes the window because the program is told to end from outside (a
    // signal, the session's end): nobody may be there to press OK, so from
    // here on a handler's error goes to standard error, never into a box.
    void CloseUnattended();

    const Game& game() const { return game_; }

    // The control with this id: a QWidget, or a QTimer for Timer1/Timer2.
    QObject* control(ControlId id) const;

    // The picture an image control holds; an overlay or the cover not yet
    // shown is decoded for it.
    QPixmap heldPicture(ControlId image);
    QWidget* widget(ControlId id) const;

    // The design of a control of the window's design, while it is made too;
    // null for anything else (a part of a control, such as a field's list).
    const ControlDesign* designOf(const QObject* control) const override;

    // The text of a label or static text, also while it is hidden: a hidden
    // display holds its text aside and shows (and tells a screen reader)
    // nothing, so the secret is readable only once it is on the board.
    QString displayText(ControlId id) const;

    // The controls, in the order the window's design declares them.
    QPushButton* Button1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QComboBox* ComboBox4;
    BevelPanel* Panel1;
    BevelPanel* Panel2;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QLabel* Image4;
    QPushButton* Button2;
    QComboBox* ComboBox5;
    QComboBox* ComboBox6;
    QComboBox* ComboBox7;
    QComboBox* ComboBox8;
    BevelPanel* Panel3;
    BevelPanel* Panel4;
    QLabel* Image5;
    QLabel* Image6;
    QLabel* Image7;
    QLabel* Image8;
    QPushButton* Button3;
    QComboBox* ComboBox9;
    QComboBox* ComboBox10;
    QComboBox* ComboBox11;
    QComboBox* ComboBox12;
    BevelPanel* Panel5;
    BevelPanel* Panel6;
    QLabel* Image9;
    QLabel* Image10;
    QLabel* Image11;
    QLabel* Image12;
    QPushButton* Button4;
    QComboBox* ComboBox13;
    QComboBox* ComboBox14;
    QComboBox* ComboBox15;
    QComboBox* ComboBox16;
    BevelPanel* Panel7;
    BevelPanel* Panel8;
    QLabel* Image13;
    QLabel* Image14;
    QLabel* Image15;
    QLabel* Image16;
    QPushButton* Button5;
    QComboBox* ComboBox17;
    QComboBox* ComboBox18;
    QComboBox* ComboBox19;
    QComboBox* ComboBox20;
    BevelPanel* Panel9;
    BevelPanel* Panel10;
    QLabel* Image17;
    QLabel* Image18;
    QLabel* Image19;
    QLabel* Image20;
    QPushButton* Button6;
    QPushButton* Button7;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* StaticText1;
    QLabel* Image21;
    QLabel* Image22;
    QLabel* Image23;
    QLabel* Image24;
    QLabel* Image25;
    QLabel* Image26;
    QTimer* Timer1;
    QLabel* Image27;
    QPushButton* Button8;
    QTimer* Timer2;
    StopwatchDisplay* StaticText2;
    QPushButton* Button9;
    QLabel* Image28;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Build();
    void Configure(const ControlDesign& design, QObject* control, void (TfmZahl::*handler)());
    void Run(void (Game::*handler)());
    void Check(int k, void (Game::*handler)());
    void ShowDisplayText(ControlId id, bool visible);
    void UpdateRestartDescription();
    void DecodeWhenShown(ControlId id);  // an overlay's or the cover's picture, at its first showing

    Game game_;
    std::map<ControlId, QObject*> controls_;
    std::map<const QObject*, const ControlDesign*> designs_;
    const ControlDesign* creating_ = nullptr;       // the design of the control being made
    std::unique_ptr<StopwatchPace> stopwatchPace_;  // runs Timer2
    std::unique_ptr<FocusGuide> guide_;             // the keyboard and what a screen reader is told with it

    std::map<Picture, QPixmap> pictures_;        // the marks' pictures
    std::map<ControlId, Picture> undecoded_;     // overlays and cover not yet shown
    std::map<ControlId, QString> displayTexts_;  // labels and static texts: the text shown, or held while hidden
    bool activated_ = false;                     // FormActivate has run
    bool closeQueried_ = false;                  // FormCloseQuery has run
    bool unattended_ = false;                    // CloseUnattended has begun
};

// The one main window of the program.
extern TfmZahl* fmZahl;

}  // namespace quirindo
