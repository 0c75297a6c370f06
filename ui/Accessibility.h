// SPDX-License-Identifier: GPL-3.0-or-later
// Accessibility: what a screen reader (Qt's accessibility, read over AT-SPI
// on Linux) and the keyboard get of the main window. The German names and
// descriptions of the controls, the names of the marks by their meaning,
// the result of a checked row, the texts told after a restart and after a
// level switch, the keys that press the buttons, and the accessible
// interfaces that Qt's own do not give. Each control is known by what it is
// (game/Controls.h); its accessible role stands in the window's design.
// Where the keyboard goes and when these texts are told is FocusGuide's.
#pragma once

#include "game/Controls.h"
#include "game/Evaluation.h"

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace quirindo {

// Installs the interfaces of a window built from the window's design
// (DesignedWindow: a frame named by its caption), of its digit fields (leaf drop-downs with their digit as value
// and text), its pictures, heading and text displays (the role from the
// window's design table), and of the stopwatch (a status bar "Stoppuhr"
// whose one item is its reading, read on request and never told); once per
// program, after the application object exists.
void InstallAccessibleInterfaces();

// Tells a screen reader `text` at once, as a notification of `window` (the
// main window), whatever has the keyboard.
void Announce(QWidget* window, const QString& text);

// Makes assistive technology's view of `object` anew, for an object that was
// made outside the window and joined it later (a digit field's edit part).
void RenewAccessibleInterface(QObject* object);

// The accessible name a control starts with; empty where the control's own
// caption or text names it (the buttons, the heading). Digit fields
// "Zeile k, Stelle n"; marks "noch nicht geprüft"; "Stoppuhr"; ...
QString AccessibleName(ControlId id);

// The accessible description of a control whose caption or text is
// `text`; empty for none. The level button's names the level its caption
// names ("Schaltet auf Level Schwer um"); a mark's is its place.
QString AccessibleDescription(ControlId id, const QString& text);

// The name of a mark showing the picture of `kind`, by its meaning: "noch
// nicht geprüft", "Zahl vorhanden, aber an falscher Stelle", "Zahl nicht
// vorhanden", "Zahl gefunden".
QString MarkName(TMarkKind kind);

// The description of the field where the next guess begins once row `row`
// is checked: the row's result, its marks' names from left to right.
QString RowResultDescription(int row, const QStringList& marks);

// The description of "Neustart" while the secret shows on the board.
QString RestartDescription(const QString& secret);

// What a screen reader is told after a level switch ("Level Schwer",
// "Level Leicht") and after a restart ("Neues Spiel, Level Leicht").
QString LevelAnnouncement(bool hard);
QString NewGameAnnouncement(bool hard);

// The key that presses a button, as a click would: F1 "Hilfe", F2
// "Neustart", Ctrl+Q "ENDE"; empty for the other buttons.
QKeySequence ButtonShortcut(ControlId button);

}  // namespace quirindo
