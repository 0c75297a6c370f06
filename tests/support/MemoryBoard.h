// SPDX-License-Identifier: GPL-3.0-or-later
// MemoryBoard: the window as plain data, for tests. It implements the control
// operations on an in-memory record of every control, starts in the state
// the window shows at program start, and logs each operation in order, so
// whole games run and are checked without a window toolkit. Asking it about a
// control the window does not have throws std::logic_error.
#pragma once

#include "game/Evaluation.h"
#include "game/GameWindow.h"

#include <map>
#include <string>
#include <vector>

namespace quirindo {

struct ControlState {
    bool visible = true;
    bool enabled = true;
    std::string text;
    ControlId picture{ControlKind::Image, 0};  // marks: the template whose picture it holds

    bool operator==(const ControlState&) const = default;
};

class MemoryBoard : public GameWindow {
public:
    MemoryBoard();  // the start state of the window

    void SetEnabled(ControlId id, bool enabled) override;
    void SetVisible(ControlId id, bool visible) override;
    std::string Text(ControlId field) const override;
    void SetText(ControlId id, const std::string& text) override;
    void CopyPicture(ControlId target, ControlId source) override;

    const ControlState& State(ControlId id) const;
    bool Visible(ControlId id) const { return State(id).visible; }
    bool Enabled(ControlId id) const { return State(id).enabled; }
    // The kind whose template picture `mark` holds; throws std::logic_error
    // when it holds no template's picture (an overlay, the cover).
    TMarkKind Mark(ControlId mark) const;
    std::array<TMarkKind, 4> RowMarks(int k) const;

    // Every control of the window, in a fixed order (timers last).
    std::vector<ControlId> AllControls() const;

    // What a player types or picks into a digit field.
    void Type(ControlId field, const std::string& text) { SetText(field, text); }

    // Each operation as "SetVisible ComboBox3 0", in the order they came.
    std::vector<std::string> operations;

private:
    std::map<ControlId, ControlState> controls_;
};

}  // namespace quirindo
