// SPDX-License-Identifier: GPL-3.0-or-later
// LogFile: the log file during one WriteLog: found, locked against the other
// copies of the program and read through once; then the new line is added.
// Where the old content is already in the saved form (every line ended by
// CR LF), the line is appended in place; otherwise the file is replaced by
// its saved form and the line, streamed block by block. Either way a failure
// leaves the old content byte for byte, and memory does not grow with the
// log. The same on every system; LogFileSystem.h holds the system's part.
#pragma once

#include "log/LogFileSystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quirindo {

class LogFile {
public:
    // Opens and locks the file at `path` and reads it through to learn its
    // length and whether its line ends are saved. A folder at the path counts
    // as no file. Waits about a second at most for another writer (and on
    // Windows for another program that holds the file open).
    // Throws EFOpenError when an existing file cannot be opened or read (no
    // read permission bit, or the system refuses), or when another program
    // holds the lock for longer.
    LogFile(std::string path, const LogFileSeams& seams);

    // Adds `line` and CR LF after the old content, whose line ends become
    // CR LF. Removes what killed writes left beside the log first. The line
    // is on the disk when this returns.
    // Throws EFCreateError when the file cannot be created or written (no
    // folder, a folder at the path, a file marked read-only or one the user
    // may not write, no room beside it for a file that replaces it), and
    // EWriteError when fewer bytes could be written than the text holds or
    // the disk did not take them. The file then holds its old content, byte
    // for byte, and no file has come into being. When the file cannot be read
    // a second time while it is replaced, EFOpenError.
    void Add(std::string_view line);

private:
    void Append(std::string_view bytes);
    void Replace(std::string_view bytes);
    std::size_t BlockSize() const;  // bytes read at a time
    // Reads the log from its start to its end, a block at a time, and hands
    // each block to `take`. Throws EFOpenError where the log cannot be read.
    void ReadThrough(const std::function<void(std::string_view block)>& take);
    void WriteAll(LogFileHandle file, std::string_view bytes) const;

    std::string path_;
    const LogFileSeams& seams_;
    LockedLog log_;
    std::uint64_t size_ = 0;  // of the old content
    bool saved_ = true;       // the old content is in the saved form
};

}  // namespace quirindo
