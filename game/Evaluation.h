// SPDX-License-Identifier: GPL-3.0-or-later
// Guess evaluation: the rule of the game. Each position of a row is judged
// by itself against the secret's four digits; nothing is counted.
#pragma once

#include "game/Controls.h"
#include "game/Secret.h"

#include <functional>
#include <optional>
#include <string>

namespace quirindo {

enum TMarkKind { mkUnchecked, mkElsewhere, mkAbsent, mkExact };

// The hidden template picture of each mark: Image21..Image24.
constexpr ControlId TemplateOf(TMarkKind kind) { return Image(21 + static_cast<int>(kind)); }

// The kind whose template `image` is; none for every other control.
constexpr std::optional<TMarkKind> KindOfTemplate(ControlId image)
{
    for (TMarkKind kind : {mkUnchecked, mkElsewhere, mkAbsent, mkExact}) {
        if (TemplateOf(kind) == image) {
            return kind;
        }
    }
    return std::nullopt;
}

// The rule, for position i (1..4) of a row holding `value`: it is exact when
// `value` is Digit i (IsOwnDigit), elsewhere when it is the digit of any other
// position (IsOtherPositionsDigit), absent otherwise. Each position is judged
// by itself and nothing is counted, so one digit of the secret can earn marks
// at several positions.
bool IsOwnDigit(std::int32_t value, int position, const Digits& secret);
bool IsOtherPositionsDigit(std::int32_t value, int position, const Digits& secret);

// One evaluation of a row in its four stages, which the game flow runs in
// order and between which it acts: Reset, WinTest, ElsewhereMarks,
// ExactMarks. Every mark change goes straight to `setMark`, so after a
// failed conversion the row shows the marks as far as the evaluation got.
//
// A field is read (through `readField`) and converted at its first use and
// that value kept: the fields cannot change during an evaluation, so only
// the first conversion of a field can fail. A failure throws EConvertError
// with the field's text.
class RowEvaluation {
public:
    using ReadField = std::function<std::string(int position)>;         // position 1..4
    using SetMark = std::function<void(int position, TMarkKind kind)>;  // position 1..4

    RowEvaluation(const Digits& secret, ReadField readField, SetMark setMark);

    void Reset();           // all four marks mkAbsent
    bool WinTest();         // compares positions 1..4 in turn, stops at the first difference; sets no mark
    void ElsewhereMarks();  // positions 1..4: mkElsewhere where the value is another position's digit
    void ExactMarks();      // positions 1..4: mkExact where the value is the position's own digit

private:
    std::int32_t Value(int position);

    Digits secret_;
    ReadField readField_;
    SetMark setMark_;
    std::array<std::optional<std::int32_t>, 4> values_;
};

// All four stages; returns whether the row wins (all four marks mkExact).
bool EvaluateRow(const Digits& secret, RowEvaluation::ReadField readField, RowEvaluation::SetMark setMark);

}  // namespace quirindo
