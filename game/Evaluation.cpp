// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Evaluation.h"

#include "platform/StrToInt.h"

namespace quirindo {

// Judges the four fields of a row against the secret and reports marks through a callback.
// EvaluateRow runs the stages on one RowEvaluation, whose values_ carries converted fields from
// stage to stage, so a field is normally read once. Later stages overwrite the marks of earlier
// ones, which makes their order part of the result.
bool IsOwnDigit(std::int32_t value, int position, const Digits& secret) { return secret[position - 1] == value; }

bool IsOtherPositionsDigit(std::int32_t value, int position, const Digits& secret)
{
    for (int other = 1; other <= PositionCount; ++other) {
        if (other != position && IsOwnDigit(value, other, secret)) {
            return true;
        }
    }
    return false;
}

RowEvaluation::RowEvaluation(const Digits& secret, ReadField readField, SetMark setMark)
    : secret_(secret), readField_(std::move(readField)), setMark_(std::move(setMark))
{
}

std::int32_t RowEvaluation::Value(int position)
{
    auto& value = values_[position - 1];
    // If StrToInt throws, the slot stays empty and a later call reads the field again.
    if (!value) {
        value = StrToInt(readField_(position));
    }
    return *value;
}

void RowEvaluation::Reset()
{
    for (int position = 1; position <= PositionCount; ++position) {
        setMark_(position, mkAbsent);
    }
}

bool RowEvaluation::WinTest()
{
    for (int position = 1; position <= PositionCount; ++position) {
        if (!IsOwnDigit(Value(position), position, secret_)) {
            return false;
        }
    }
    return true;
}

void RowEvaluation::ElsewhereMarks()
{
    for (int position = 1; position <= PositionCount; ++position) {
        if (IsOtherPositionsDigit(Value(position), position, secret_)) {
            setMark_(position, mkElsewhere);
        }
    }
}

void RowEvaluation::ExactMarks()
{
    for (int position = 1; position <= PositionCount; ++position) {
        if (IsOwnDigit(Value(position), position, secret_)) {
            setMark_(position, mkExact);
        }
    }
}

bool EvaluateRow(const Digits& secret, RowEvaluation::ReadField readField, RowEvaluation::SetMark setMark)
{
    RowEvaluation evaluation(secret, std::move(readField), std::move(setMark));
    evaluation.Reset();
    const bool wins = evaluation.WinTest();
    evaluation.ElsewhereMarks();
    // Must follow ElsewhereMarks: with secret 1122 and guess 1212, position 1 matches both its own
    // digit and position 2's, and the later mark stays.
    evaluation.ExactMarks();
    return wins;
}

}  // namespace quirindo
