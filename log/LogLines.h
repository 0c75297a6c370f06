// SPDX-License-Identifier: GPL-3.0-or-later
// LogLines: the text of the activity log: one dated line, and the line ends
// the log is saved with. The log is bytes: nothing here decodes, transcodes
// or drops a byte; only line ends change. Both checks work on the log in
// pieces of any size, so that a log of any length is read in blocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quirindo {

// "Am " + date + " um " + time + " " + message.
std::string ComposeLogLine(const std::string& date, const std::string& time, const std::string& message);

// Whether a text given in pieces is already in the saved form: empty, or
// every line ended by CR LF with no CR or LF anywhere else.
class CrLfCheck {
public:
    void Add(std::string_view piece);
    bool Saved() const { return !mismatch_ && (size_ == 0 || last_ == '\n'); }
    // Whether the text is empty or its last line has an end (CR or LF).
    bool EndsLine() const { return size_ == 0 || last_ == '\r' || last_ == '\n'; }
    // The bytes added so far.
    std::uint64_t Size() const { return size_; }

private:
    std::uint64_t size_ = 0;
    char last_ = '\0';  // the last byte added; none counts as no line end
    bool mismatch_ = false;
};

// The saved form of a text given in pieces: it is cut into lines at CR LF, at
// a lone CR and at a lone LF (the empty text between two ends is an empty
// line, a last line without an end is a line too), and every line is
// followed by CR LF.
class CrLfLines {
public:
    // Appends the saved form of `piece` to `out`.
    void Add(std::string_view piece, std::string& out);
    // Appends the end of a last line that has none.
    void Finish(std::string& out);

private:
    bool started_ = false;  // a byte has been added
    char last_ = '\0';      // the last byte added
};

// Both of the above on a whole text.
bool HasCrLfLines(std::string_view text);
std::string WithCrLfLines(std::string_view text);

}  // namespace quirindo
