// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/MemoryBoard.h"

#include <optional>
#include <stdexcept>

namespace quirindo {

MemoryBoard::MemoryBoard()
{
    for (int n = 1; n <= 20; ++n) controls_[ComboBox(n)] = {true, true, "0", {}};
    for (int n = 1; n <= 20; ++n) controls_[Image(n)] = {true, true, "", TemplateOf(mkUnchecked)};
    // Images 21 to 28 hold their own id as picture, so a picture copied from one of them still
    // tells its source.
    for (int n = 21; n <= 24; ++n) controls_[Image(n)] = {false, true, "", Image(n)};
    for (int n = 25; n <= 28; ++n) controls_[Image(n)] = {false, true, "", Image(n)};
    const char* captions[] = {"Prüfung 1", "Prüfung 2", "Prüfung 3", "Prüfung 4", "Prüfung 5",
                              "ENDE",      "Neustart",  "Hilfe",     "Schwer"};
    for (int n = 1; n <= 9; ++n) controls_[Button(n)] = {true, true, captions[n - 1], {}};
    // These two steps must follow the button loop, which assigns whole records and would enable
    // the buttons again. Row 1 keeps its check button enabled.
    for (int k = 2; k <= RowCount; ++k) controls_[Row(k).checkButton].enabled = false;
    controls_[RestartButton].enabled = false;
    for (int n = 1; n <= 10; ++n) controls_[Panel(n)] = {true, true, "", {}};
    for (int n = 2; n <= 5; ++n) controls_[Label(n)] = {false, true, "Label" + std::to_string(n), {}};
    controls_[Heading] = {true, true, "Quirindo", {}};
    controls_[SecretDisplay] = {false, true, "8888", {}};
    controls_[TimeDisplay] = {true, true, "0,00 s", {}};
    controls_[OverlayTimer] = {false, false, "", {}};
    controls_[StopwatchTimer] = {false, false, "", {}};
}

namespace {

// The record of control `id`, const or not as `controls` is.
template <typename Controls>
auto& Find(Controls& controls, ControlId id)
{
    // Looks up with find, not operator[], so an id the constructor did not set up throws instead
    // of quietly adding a control.
    auto found = controls.find(id);
    if (found == controls.end()) {
        throw std::logic_error("no control " + Name(id));
    }
    return found->second;
}

}  // namespace

const ControlState& MemoryBoard::State(ControlId id) const { return Find(controls_, id); }

// Each setter logs the call before it looks up the control, even when the value stays the same, so
// a test can compare the exact order of calls. Reading leaves no entry.
void MemoryBoard::SetEnabled(ControlId id, bool enabled)
{
    operations.push_back("SetEnabled " + Name(id) + (enabled ? " 1" : " 0"));
    Find(controls_, id).enabled = enabled;
}

void MemoryBoard::SetVisible(ControlId id, bool visible)
{
    // Checked before the call is logged, so a refused call leaves no trace in operations.
    if (id.kind == ControlKind::Timer) {
        throw std::logic_error("a timer has no visibility");
    }
    operations.push_back("SetVisible " + Name(id) + (visible ? " 1" : " 0"));
    Find(controls_, id).visible = visible;
}

std::string MemoryBoard::Text(ControlId field) const { return State(field).text; }

void MemoryBoard::SetText(ControlId id, const std::string& text)
{
    operations.push_back("SetText " + Name(id) + " " + text);
    Find(controls_, id).text = text;
}

// Copies the picture the source holds at this moment; later changes to the source do not reach the
// target. The log names the target first, like the parameters.
void MemoryBoard::CopyPicture(ControlId target, ControlId source)
{
    operations.push_back("CopyPicture " + Name(target) + " " + Name(source));
    Find(controls_, target).picture = State(source).picture;
}

// The mark is not stored on its own but worked out from the picture, so it follows each
// CopyPicture to that image. A picture that is no mark's template throws.
TMarkKind MemoryBoard::Mark(ControlId mark) const
{
    if (const std::optional<TMarkKind> kind = KindOfTemplate(State(mark).picture)) {
        return *kind;
    }
    throw std::logic_error(Name(mark) + " holds no mark");
}

// Throws if even one of the row's four images holds no mark.
std::array<TMarkKind, 4> MemoryBoard::RowMarks(int k) const
{
    const BoardRow row = Row(k);
    return {Mark(row.marks[0]), Mark(row.marks[1]), Mark(row.marks[2]), Mark(row.marks[3])};
}

// Lists hidden and disabled controls too, in the order of the container.
std::vector<ControlId> MemoryBoard::AllControls() const
{
    std::vector<ControlId> ids;
    for (const auto& [id, state] : controls_) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace quirindo
