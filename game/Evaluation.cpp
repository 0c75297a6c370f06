// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Evaluation.h"

#include "platform/StrToInt.h"

namespace quirindo {

namespace {

bool IsOtherPositionsDigit(std::int32_t value, int index, const Digits& secret)
{
    for (int other = 0; other < PositionCount; ++other) {
        if (other != index && secret[other] == value) {
            return true;
        }
    }
    return false;
}

}  // namespace

TMarkKind MarkOf(std::int32_t value, int position, const Digits& secret)
{
    if (secret[position] == value) {
        return mkExact;
    }
    return IsOtherPositionsDigit(value, position, secret) ? mkElsewhere : mkAbsent;
}

RowEvaluation::RowEvaluation(const Digits& secret, ReadField readField, SetMark setMark)
    : secret_(secret), readField_(std::move(readField)), setMark_(std::move(setMark))
{
}

std::int32_t RowEvaluation::Value(int position)
{
    auto& value = values_[position - 1];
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
        if (Value(position) != secret_[position - 1]) {
            return false;
        }
    }
    return true;
}

void RowEvaluation::ElsewhereMarks()
{
    for (int position = 1; position <= PositionCount; ++position) {
        if (IsOtherPositionsDigit(Value(position), position - 1, secret_)) {
            setMark_(position, mkElsewhere);
        }
    }
}

void RowEvaluation::ExactMarks()
{
    for (int position = 1; position <= PositionCount; ++position) {
        if (Value(position) == secret_[position - 1]) {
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
    evaluation.ExactMarks();
    return wins;
}

}  // namespace quirindo
