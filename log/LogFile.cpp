// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogFile.h"

#include "log/LogErrors.h"
#include "log/LogLines.h"

#include <algorithm>
#include <limits>

namespace quirindo {

namespace {

constexpr std::string_view kNewFilePrefix = ".Kolvane.log.";
constexpr std::string_view kOldLogSuffix = ".old";

// ReadThrough's size for all of the file, however long.
constexpr std::uint64_t kWhole = std::numeric_limits<std::uint64_t>::max();

bool IsDecimal(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string NewFileName(std::uint64_t a, std::uint64_t b, std::uint64_t c)
{
    return std::string(kNewFilePrefix) + std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
}

bool IsNewFileName(std::string_view name)
{
    if (!name.starts_with(kNewFilePrefix)) {
        return false;
    }
    name.remove_prefix(kNewFilePrefix.size());
    for (int part = 0; part < 2; ++part) {
        const std::size_t dot = name.find('.');
        if (dot == std::string_view::npos || !IsDecimal(name.substr(0, dot))) {
            return false;
        }
        name.remove_prefix(dot + 1);
    }
    return IsDecimal(name);
}

std::string OldLogName(std::uint64_t a, std::uint64_t b, std::uint64_t c)
{
    return NewFileName(a, b, c) + std::string(kOldLogSuffix);
}

bool IsOldLogName(std::string_view name)
{
    return name.ends_with(kOldLogSuffix) && IsNewFileName(name.substr(0, name.size() - kOldLogSuffix.size()));
}

LogFile::LogFile(std::string path, const LogFileSeams& seams)
    : path_(std::move(path)), seams_(seams), log_(path_, std::chrono::steady_clock::now() + seams.lockWait, seams)
{
    const LockedLog::Found found = log_.What();
    if (found == LockedLog::Found::unreadable || found == LockedLog::Found::busy) {
        ThrowOpenError(path_);
    }
    if (found != LockedLog::Found::file) {
        return;
    }
    // One pass that keeps only the length and whether the line ends are
    // saved: memory stays one block, whatever the size of the log.
    CrLfCheck check;
    ReadThrough(kWhole, [&](std::string_view block) { check.Add(block); });
    size_ = check.Size();
    saved_ = check.Saved();
    ends_ = check.EndsLine();
}

void LogFile::Add(std::string_view line)
{
    if (log_.What() != LockedLog::Found::file || !log_.Writable()) {
        ThrowCreateError(path_);
    }
    log_.RemoveLeftovers();
    const std::string bytes = std::string(line) + "\r\n";
    if (!log_.Locked()) {
        AppendUnlocked(bytes);
    } else if (saved_ && !seams_.alwaysReplace) {
        Append(bytes);
    } else {
        Replace(bytes, size_);
    }
    log_.Keep();
}

void LogFile::Append(std::string_view bytes)
{
    try {
        if (!log_.Seek(size_)) {
            ThrowWriteError();
        }
        WriteAll(log_.Handle(), bytes);
        if (!log_.Flush()) {
            ThrowWriteError();
        }
    } catch (const EWriteError&) {
        TakeBack();
        throw;
    }
}

void LogFile::TakeBack()
{
    if (log_.CutBack(size_)) {
        return;
    }
    // What went in of the line cannot be cut off: a copy of the old content
    // takes the file's place instead. Where that fails too, the part stays.
    try {
        Replace({}, size_);
    } catch (const Exception&) {
    }
}

void LogFile::AppendUnlocked(std::string_view bytes)
{
    // Replacing the file, or cutting it back, could drop a line that another
    // copy adds at the same time: the line goes to the end in one step,
    // whatever the old line ends, and what fails stays. A last old line
    // without an end gets one first, as it would in the saved form.
    const std::string line = ends_ ? std::string(bytes) : "\r\n" + std::string(bytes);
    if (!log_.AppendAtEnd()) {
        ThrowWriteError();
    }
    WriteAll(log_.Handle(), line);
    if (!log_.Flush()) {
        ThrowWriteError();
    }
}

void LogFile::Replace(std::string_view bytes, std::uint64_t oldSize)
{
    NewLogFile file(log_, seams_);
    if (!file.Made()) {
        ThrowCreateError(path_);
    }
    std::string saved;
    saved.reserve(2 * BlockSize());
    CrLfLines lines;
    ReadThrough(oldSize, [&](std::string_view block) {
        saved.clear();
        lines.Add(block, saved);
        WriteAll(file.Handle(), saved);
    });
    saved.clear();
    lines.Finish(saved);
    saved.append(bytes);
    WriteAll(file.Handle(), saved);
    if (!file.Flush()) {
        ThrowWriteError();
    }
    switch (file.PutInPlace()) {
    case NewLogFile::Commit::done: break;
    case NewLogFile::Commit::notClosed: ThrowWriteError();
    case NewLogFile::Commit::notReplaced: ThrowCreateError(path_);
    }
}

std::size_t LogFile::BlockSize() const { return std::max<std::size_t>(seams_.blockSize, 1); }

void LogFile::ReadThrough(std::uint64_t size, const std::function<void(std::string_view block)>& take)
{
    std::string block(BlockSize(), '\0');
    for (std::uint64_t offset = 0; offset < size;) {
        const std::size_t most = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), size - offset));
        const std::ptrdiff_t n = log_.ReadAt(offset, block.data(), most);
        if (n < 0) {
            ThrowOpenError(path_);
        }
        if (n == 0) {
            return;
        }
        offset += static_cast<std::uint64_t>(n);
        take(std::string_view(block.data(), static_cast<std::size_t>(n)));
    }
}

void LogFile::WriteAll(LogFileHandle file, std::string_view bytes) const
{
    while (!bytes.empty()) {
        // errno is not read here: SystemWrite retries an interrupted call
        // itself, and a writer that fails has failed.
        const std::ptrdiff_t written = seams_.write ? seams_.write(file, bytes.data(), bytes.size())
                                                    : SystemWrite(file, bytes.data(), bytes.size());
        if (written <= 0 || static_cast<std::size_t>(written) > bytes.size()) {
            ThrowWriteError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace quirindo
