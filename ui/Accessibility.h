// SPDX-License-Identifier: GPL-3.0-or-later
// Accessibility: what a screen reader (Qt's accessibility, read over AT-SPI
// on Linux) and the keyboard get of the main window. The German names and
// descriptions of the controls, the names of the marks by their meaning,
// the result of a checked row, the texts told when a picture covers the
// board, the keys that press the buttons, and the accessible interfaces that
// Qt's own do not give: a digit field named by its place with its digit as
// value, and a text display named by its role with its text as value.
#pragma once

#include "game/Controls.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

namespace quirindo {

// Installs the interfaces of the digit fields and the text displays
// (StaticText1, StaticText2, the heading Label6) for every main window;
// once per program, after the application object exists.
void InstallAccessibleInterfaces();

// The accessible name a control starts with; empty where the control's own
// caption or text names it (the buttons, the heading). Digit fields
// "Zeile k, Stelle n"; marks "noch nicht geprüft"; "Stoppuhr"; ...
QString AccessibleName(ControlId id);

// The accessible description a control starts with; empty for none.
QString AccessibleDescription(ControlId id);

// The name of a mark showing the picture of template Image21-Image24, by
// its meaning: "noch nicht geprüft", "Zahl vorhanden, aber an falscher
// Stelle", "Zahl nicht vorhanden", "Zahl gefunden".
QString MarkName(ControlId markTemplate);

// The description of the field where the next guess begins once row `row`
// is checked: the row's result, its marks' names from left to right.
QString RowResultDescription(int row, const QStringList& marks);

// The description of the level button for its caption ("Schwer", "Leicht").
QString LevelButtonDescription(const QString& caption);

// The description of "Neustart" while the secret shows on the board.
QString RestartDescription(const QString& secret);

// The key that presses a button, as a click would: F1 "Hilfe", F2
// "Neustart", Ctrl+Q "ENDE"; empty for the other buttons.
QKeySequence ButtonShortcut(ControlId button);

}  // namespace quirindo
