// SPDX-License-Identifier: GPL-3.0-or-later
// WindowDesign: the main window's controls as data, one row per control in
// the order the window creates them. The order decides the stacking: of one
// parent, later controls lie above earlier ones, and every windowed control
// (button, digit field, panel, static text) above every picture and label.
// What each control is for (a digit field of row 2, the legend, the level
// button) is said once, by its id, in game/Controls.h; the window that holds
// the controls under their design names (TfmZahl) binds each id to its member
// and its handler.
#pragma once

#include "game/Controls.h"

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QString>

#include <array>

class QObject;
class QWidget;

namespace quirindo {

// The pictures of the window, each loaded once with it.
enum class Picture { None, QuestionMark, LightBulb, RedCross, OkDisc, Win, Loss, Legend, Cover };

// The full-window pictures shown over the board: win, loss, legend.
constexpr bool IsOverlay(Picture picture)
{
    return picture == Picture::Win || picture == Picture::Loss || picture == Picture::Legend;
}

// The pictures the window decodes only when their control is first shown:
// the overlays and the cover, which many runs of the program never show.
constexpr bool DecodedWhenShown(Picture picture) { return IsOverlay(picture) || picture == Picture::Cover; }

// The fonts of the window's font table.
enum class FontRole { None, Window, Heading, Secret, Button, SmallButton, Digit };

// Enabled column: buttons, digit fields and panels take input or not;
// pictures and labels take none; timers run or not.
enum class Input { Enabled, Disabled, None };

struct ControlDesign {
    ControlId id;
    int parentPanel;               // 0: the window's client area; else the mark panel Panel<n>
    int left, top, width, height;  // pixels; marks relative to the panel's inner area
    const char* text;              // caption or field text (UTF-8); empty for none
    Picture picture;
    FontRole font;
    bool visible;
    Input input;
    int tabOrder;  // position among the windowed controls; -1: none
    int interval;  // timers: milliseconds; 0 for every other control
    // What assistive technology is told the control is: a picture, the
    // heading, a text display, the stopwatch's status bar, a digit field;
    // Qt's own roles for the buttons and panels; none for a timer.
    QAccessible::Role role;
};

constexpr int ControlCount = 76;

// All controls in creation order.
extern const std::array<ControlDesign, ControlCount> WindowDesign;

// The row of `id` in WindowDesign.
const ControlDesign& DesignOf(ControlId id);

// A window built from WindowDesign. It tells which row of the design each of
// its controls was made from, also while the control is being made (a screen
// reader may ask for it then); null for anything else, such as a part of a
// control (a digit field's list).
class DesignedWindow {
public:
    virtual const ControlDesign* designOf(const QObject* control) const = 0;

protected:
    ~DesignedWindow() = default;
};

// The window's client area, in pixels.
constexpr int ClientWidth = 616;
constexpr int ClientHeight = 487;

// "Quirindo", 105 blanks, "Marlwick".
QString WindowCaption();

// Typeface, pixel height, weight and colour of a font of the font table.
// The typefaces list the system's font first and the embedded stand-in
// second: {"Comic Sans MS", "Comic Neue"}, {"Arial", "Liberation Sans"}.
QFont DesignFont(FontRole role);
QColor DesignColour(FontRole role);

// Gives `widget` the font of `role` and, where the role has a colour of its
// own (clBlue, clRed), that colour for the text of its enabled states (a disabled control
// keeps the palette's grey text).
void ApplyDesignFont(QWidget& widget, FontRole role);

// The window's colours, the same under any desktop palette: the light
// palette Qt shows without a desktop theme (button face and window 239 grey,
// white fields, black text, the grey text of disabled controls).
QPalette DesignPalette();

// The resource path of a picture, e.g. ":/pictures/question-mark.bmp".
QString PicturePath(Picture picture);

// A picture for a screen of the given device pixel ratio, covering the same
// device-independent pixels at any ratio. At 1 it is the file itself; above
// 1 it is the picture drawn with twice the pixels ("question-mark@2x.bmp",
// which Qt's image reader gives a device pixel ratio of 2 by its name),
// smoothly scaled to the ratio when that is not 2.
QPixmap LoadPicture(Picture picture, qreal devicePixelRatio);

// The embedded fonts, registered with Qt once per program.
void LoadEmbeddedFonts();

}  // namespace quirindo
