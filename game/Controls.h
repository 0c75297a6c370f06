// SPDX-License-Identifier: GPL-3.0-or-later
// Control ids: how the game names the window's controls, and the one place
// that says what each control is. Every control is a kind and its number as
// the window's design numbers it (ComboBox(7), Image(21), Timer(2)); the
// board's rows are a table over these ids (Row), the controls outside them
// are named below, and PlaceOf reads a row's control back to its row and
// position. The window's design (ui/WindowDesign.cpp) says how each control
// looks; what a screen reader hears of it (ui/Accessibility.cpp) follows
// from what it is here.
#pragma once

#include <array>
#include <cassert>
#include <compare>
#include <optional>
#include <string>

namespace quirindo {

enum class ControlKind { ComboBox, Image, Button, Panel, Label, StaticText, Timer };

struct ControlId {
    ControlKind kind;
    int number;  // as in the control's name: ComboBox 1..20, Image 1..28, ...

    auto operator<=>(const ControlId&) const = default;
};

constexpr ControlId ComboBox(int n) { return {ControlKind::ComboBox, n}; }
constexpr ControlId Image(int n) { return {ControlKind::Image, n}; }
constexpr ControlId Button(int n) { return {ControlKind::Button, n}; }
constexpr ControlId Panel(int n) { return {ControlKind::Panel, n}; }
constexpr ControlId Label(int n) { return {ControlKind::Label, n}; }
constexpr ControlId StaticText(int n) { return {ControlKind::StaticText, n}; }
constexpr ControlId Timer(int n) { return {ControlKind::Timer, n}; }

// The control's design name, e.g. "ComboBox7".
std::string Name(ControlId id);

// The board: rows 1 (bottom) to 5 (top), positions 1 (left, thousands) to 4.
constexpr int RowCount = 5;
constexpr int PositionCount = 4;

struct BoardRow {
    std::array<ControlId, PositionCount> fields;  // digit fields
    ControlId fieldPanel;                         // panel behind the fields
    ControlId markPanel;                          // panel holding the marks
    std::array<ControlId, PositionCount> marks;   // mark pictures
    ControlId checkButton;                        // "Prüfung k"
};

// Row k (1..5): ComboBox(4k-3..4k), Panel(2k-1), Panel(2k), Image(4k-3..4k), Button(k).
constexpr BoardRow Row(int k)
{
    assert(k >= 1 && k <= RowCount);
    const int first = 4 * (k - 1) + 1;
    return BoardRow{
        {ComboBox(first), ComboBox(first + 1), ComboBox(first + 2), ComboBox(first + 3)},
        Panel(2 * k - 1),
        Panel(2 * k),
        {Image(first), Image(first + 1), Image(first + 2), Image(first + 3)},
        Button(k),
    };
}

// What a control of a row is, and where it stands.
enum class RowPart { DigitField, FieldPanel, MarkPanel, Mark, CheckButton };

struct RowPlace {
    RowPart part;
    int row;       // 1..5
    int position;  // 1..4 for a digit field or a mark; 0 for the row's panels and check button

    bool operator==(const RowPlace&) const = default;
};

// The place of a control of Row(k); none for a control outside the rows.
constexpr std::optional<RowPlace> PlaceOf(ControlId id)
{
    for (int k = 1; k <= RowCount; ++k) {
        const BoardRow row = Row(k);
        for (int position = 1; position <= PositionCount; ++position) {
            if (id == row.fields[position - 1]) {
                return RowPlace{RowPart::DigitField, k, position};
            }
            if (id == row.marks[position - 1]) {
                return RowPlace{RowPart::Mark, k, position};
            }
        }
        if (id == row.fieldPanel) {
            return RowPlace{RowPart::FieldPanel, k, 0};
        }
        if (id == row.markPanel) {
            return RowPlace{RowPart::MarkPanel, k, 0};
        }
        if (id == row.checkButton) {
            return RowPlace{RowPart::CheckButton, k, 0};
        }
    }
    return std::nullopt;
}

// The controls outside the rows. (The mark templates, Image21-Image24, are
// named by the mark kind they show: TemplateOf in game/Evaluation.h.)
constexpr ControlId EndButton = Button(6);          // "ENDE": closes the window
constexpr ControlId RestartButton = Button(7);      // "Neustart": a new game
constexpr ControlId HelpButton = Button(8);         // "Hilfe": the legend over the board
constexpr ControlId LevelButton = Button(9);        // "Schwer" / "Leicht": the level it switches to
constexpr ControlId Heading = Label(6);             // "Quirindo"
constexpr ControlId SecretDisplay = StaticText(1);  // the secret, on view after a game
constexpr ControlId TimeDisplay = StaticText(2);    // the stopwatch's reading
constexpr ControlId WinPicture = Image(25);         // over the board after a won game
constexpr ControlId LossPicture = Image(26);        // over the board after a lost game
constexpr ControlId LegendPicture = Image(27);      // over the board after "Hilfe"
constexpr ControlId Cover = Image(28);              // over rows 4 and 5 on the hard level
constexpr ControlId OverlayTimer = Timer(1);        // ends a picture over the board
constexpr ControlId StopwatchTimer = Timer(2);      // brings TimeDisplay up to the stopwatch's clock

// The hidden labels that hold the secret's digit at `position` (1..4): Label2-Label5.
constexpr ControlId SecretDigit(int position)
{
    assert(position >= 1 && position <= PositionCount);
    return Label(position + 1);
}

// The buttons outside the rows, in the order the board shows and hides them.
constexpr std::array<ControlId, 4> CommandButtons = {EndButton, RestartButton, HelpButton, LevelButton};

}  // namespace quirindo
