// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogLines.h"

#include "platform/Texts.h"

#include <cstddef>

namespace quirindo {

std::string ComposeLogLine(const std::string& date, const std::string& time, const std::string& message)
{
    return Texts::LogLine(date, time, message);
}

void CrLfCheck::Add(std::string_view piece)
{
    if (piece.empty()) {
        return;
    }
    // Saved form means: a CR exactly where an LF follows, so every CR is
    // followed by LF and every LF is preceded by CR. The byte before the
    // piece joins it. Branch-free over runs of a fixed length, which
    // compilers turn into vector instructions at their usual optimisation:
    // the log is read through at every line, so this is its cost.
    const char* bytes = piece.data();
    const std::size_t size = piece.size();
    unsigned char mismatch = static_cast<unsigned char>((last_ == '\r') != (bytes[0] == '\n'));
    constexpr std::size_t kRun = 64;
    std::size_t i = 0;
    for (; i + kRun < size; i += kRun) {
        unsigned char run = 0;
        for (std::size_t k = i; k < i + kRun; ++k) {
            run |= static_cast<unsigned char>((bytes[k] == '\r') != (bytes[k + 1] == '\n'));
        }
        mismatch |= run;
    }
    for (; i + 1 < size; ++i) {
        mismatch |= static_cast<unsigned char>((bytes[i] == '\r') != (bytes[i + 1] == '\n'));
    }
    mismatch_ = mismatch_ || mismatch != 0;
    last_ = bytes[size - 1];
    size_ += size;
}

void CrLfLines::Add(std::string_view piece, std::string& out)
{
    std::size_t start = 0;  // of the bytes not yet copied
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        out.append(piece.substr(start, i - start));
        start = i + 1;
        // An LF right after a CR ends the same line as the CR did.
        const char before = i > 0 ? piece[i - 1] : last_;
        if (c == '\r' || before != '\r') {
            out += "\r\n";
        }
    }
    out.append(piece.substr(start));
    if (!piece.empty()) {
        last_ = piece.back();
        started_ = true;
    }
}

void CrLfLines::Finish(std::string& out)
{
    if (started_ && last_ != '\r' && last_ != '\n') {
        out += "\r\n";
    }
    started_ = false;
    last_ = '\0';
}

bool HasCrLfLines(std::string_view text)
{
    CrLfCheck check;
    check.Add(text);
    return check.Saved();
}

std::string WithCrLfLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    CrLfLines lines;
    lines.Add(text, out);
    lines.Finish(out);
    return out;
}

}  // namespace quirindo
