// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Evaluation.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace quirindo {
namespace {

using Marks = std::array<TMarkKind, 4>;

// Expects four digit characters; subtracting '0' turns "3459" into the numbers 3, 4, 5 and 9.
Digits DigitsOf(const std::string& four) { return {four[0] - '0', four[1] - '0', four[2] - '0', four[3] - '0'}; }

// A row as four field texts, with the marks it shows and every field read.
struct Fields {
    explicit Fields(std::array<std::string, 4> fieldTexts) : texts(std::move(fieldTexts)) {}

    std::array<std::string, 4> texts;
    // Starts at a kind that no stage sets, so a position Reset missed would show in the
    // comparison.
    Marks marks{mkUnchecked, mkUnchecked, mkUnchecked, mkUnchecked};
    std::vector<int> reads;

    RowEvaluation::ReadField Reader()
    {
        // The callback holds a pointer to this object, so the Fields must outlive the evaluation
        // and stay where it is.
        return [this](int position) {
            reads.push_back(position);
            return texts[position - 1];
        };
    }
    RowEvaluation::SetMark Marker()
    {
        return [this](int position, TMarkKind kind) { marks[position - 1] = kind; };
    }
};

struct Complete {
    std::string secret;
    std::string guess;
    Marks marks;
    bool wins;
};

void PrintTo(const Complete& c, std::ostream* os) { *os << "secret " << c.secret << ", guess " << c.guess; }

class CompleteEvaluation : public testing::TestWithParam<Complete> {};

TEST_P(CompleteEvaluation, GivesTheMarksAndTheWin)
{
    const Complete& c = GetParam();
    Fields row({c.guess.substr(0, 1), c.guess.substr(1, 1), c.guess.substr(2, 1), c.guess.substr(3, 1)});
    EXPECT_EQ(EvaluateRow(DigitsOf(c.secret), row.Reader(), row.Marker()), c.wins);
    EXPECT_EQ(row.marks, c.marks);
}

constexpr TMarkKind X = mkExact, E = mkElsewhere, A = mkAbsent;

// In 0009 against 9999, the single 9 of the secret earns a mark at all four positions: exact at
// position 4, elsewhere at the others. In 0007 against 7000 the middle zeros are exact, while the
// outer digits each match only at another position.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompleteEvaluation,
    testing::Values(Complete{"1234", "1234", {X, X, X, X}, true}, Complete{"0000", "0000", {X, X, X, X}, true},
                    Complete{"1234", "5678", {A, A, A, A}, false}, Complete{"1234", "4321", {E, E, E, E}, false},
                    Complete{"1234", "1111", {X, E, E, E}, false}, Complete{"0009", "9999", {E, E, E, X}, false},
                    Complete{"0007", "7000", {E, X, X, E}, false}, Complete{"1122", "1212", {X, E, E, X}, false},
                    Complete{"1122", "2211", {E, E, E, E}, false}));

struct Failing {
    std::array<std::string, 4> texts;
    // Counted from 1, like positions, hence the - 1 when it indexes texts.
    int failingField;
    Marks marksLeft;
};

void PrintTo(const Failing& f, std::ostream* os)
{
    *os << "fields '" << f.texts[0] << "' '" << f.texts[1] << "' '" << f.texts[2] << "' '" << f.texts[3] << "'";
}

class FailingEvaluation : public testing::TestWithParam<Failing> {};

TEST_P(FailingEvaluation, StopsAtTheFirstBadFieldWithTheMarksSoFar)
{
    const Failing& f = GetParam();
    Fields row(f.texts);
    try {
        EvaluateRow(DigitsOf("1234"), row.Reader(), row.Marker());
        // FAIL returns from the test, so the checks after the try block run only when the expected
        // exception was caught.
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.what(), "'" + f.texts[f.failingField - 1] + "' ist kein gültiger Integerwert");
    }
    // The last read is the failing one, which shows that no later field was touched.
    EXPECT_EQ(row.reads.back(), f.failingField);
    EXPECT_EQ(row.marks, f.marksLeft);
}

// The win test stops at the first difference, so where the failure happens depends on the digits
// before it. With 1, "", 3, 4 it fails in the win test, before any mark is drawn. With 2, x, 3, 4
// the win test ends at position 1, and ElsewhereMarks draws one mark before it reaches the x.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailingEvaluation,
    testing::Values(Failing{{"", "2", "3", "4"}, 1, {A, A, A, A}}, Failing{{"1", "", "3", "4"}, 2, {A, A, A, A}},
                    Failing{{"1", "2", "3", ""}, 4, {A, A, A, A}}, Failing{{"2", "x", "3", "4"}, 2, {E, A, A, A}},
                    Failing{{"2", "1", "x", ""}, 3, {E, E, A, A}}, Failing{{"5", "6", "7", ""}, 4, {A, A, A, A}}));

TEST(RowEvaluation, RunsItsStagesInOrderAndReadsEachFieldOnce)
{
    Fields row({"1", "2", "9", "4"});
    std::vector<std::string> changes;
    RowEvaluation evaluation(DigitsOf("1234"), row.Reader(), [&](int position, TMarkKind kind) {
        changes.push_back(std::to_string(position) + ":" + std::to_string(kind));
    });
    evaluation.Reset();
    EXPECT_FALSE(evaluation.WinTest());  // stops at position 3
    // Position 4 is still unread here; ElsewhereMarks reads it later and takes the other three
    // from the kept values.
    EXPECT_EQ(row.reads, (std::vector<int>{1, 2, 3}));
    evaluation.ElsewhereMarks();
    evaluation.ExactMarks();
    EXPECT_EQ(row.reads, (std::vector<int>{1, 2, 3, 4}));
    const std::string absent = std::to_string(mkAbsent), exact = std::to_string(mkExact);
    // Reset gives the first four entries. No digit of the guess belongs to another position, so
    // ElsewhereMarks adds nothing, and the 9 at position 3 keeps its mkAbsent.
    EXPECT_EQ(changes, (std::vector<std::string>{"1:" + absent, "2:" + absent, "3:" + absent, "4:" + absent,
                                                 "1:" + exact, "2:" + exact, "4:" + exact}));
}

}  // namespace
}  // namespace quirindo
