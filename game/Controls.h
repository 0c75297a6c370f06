// SPDX-License-Identifier: GPL-3.0-or-later
// Control ids: how the game names the window's controls. Every control is a
// kind and its number as the window's design numbers it (ComboBox(7),
// Image(21), Timer(2)); the board's rows are a table over these ids.
#pragma once

#include <array>
#include <cassert>
#include <compare>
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

}  // namespace quirindo
