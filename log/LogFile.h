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
    // is on the disk when this returns, and where this write created the
    // file or replaced it, so is the file's name (POSIX: its folder is
    // flushed; a folder that cannot be flushed at all, one the user may not
    // read or one on a file system without such a flush, fails nothing, and
    // nor does a failed flush of the folder after a replace, since the log
    // is the new file either way).
    // Throws EFCreateError when the file cannot be created or written (no
    // folder, a folder at the path, a file marked read-only or one the user
    // may not write, no room beside it for a file that replaces it), and
    // EWriteError when fewer bytes could be written than the text holds or
    // the disk did not take them. The file then holds its old content, byte
    // for byte, and no file has come into being. (Part of the line that went
    // in is cut off again; where the file cannot be cut back, a copy of its
    // old content takes its place; only where that fails too does the part
    // stay after the old content.) When the file cannot be read a second
    // time while it is replaced, EFOpenError.
    // Where the file system offers no lock (POSIX: some network shares),
    // another copy of the program may write at the same time, and nothing of
    // its lines may be lost: the line then goes to the file's end in one
    // step (O_APPEND), after CR LF where the last old line has no end; the
    // old line ends stay as they are; and after a failure nothing is cut
    // back, replaced or removed: the part of the line that went in stays,
    // and so does a file made for it.
    void Add(std::string_view line);

private:
    void Append(std::string_view bytes);
    // After a failed append: cuts the log back to its old content, or where
    // it cannot be cut back, puts a copy of its old content in its place.
    void TakeBack();
    void AppendUnlocked(std::string_view bytes);
    // Puts a new file in the log's place: the log's first `oldSize` bytes in
    // the saved form, then `bytes`.
    void Replace(std::string_view bytes, std::uint64_t oldSize);
    std::size_t BlockSize() const;  // bytes read at a time
    // Reads the log from its start to its end, `size` bytes at most, a block
    // at a time, and hands each block to `take`. Throws EFOpenError where
    // the log cannot be read.
    void ReadThrough(std::uint64_t size, const std::function<void(std::string_view block)>& take);
    void WriteAll(LogFileHandle file, std::string_view bytes) const;

    std::string path_;
    const LogFileSeams& seams_;
    LockedLog log_;
    std::uint64_t size_ = 0;  // of the old content
    bool saved_ = true;       // the old content is in the saved form
    bool ends_ = true;        // the old content is empty or ends with CR or LF
};

}  // namespace quirindo
