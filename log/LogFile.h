// SPDX-License-Identifier: GPL-3.0-or-later
// LogFile: the log file during one WriteLog: found, locked against other
// copies of the program and loaded; then replaced as a whole, so that a
// failure leaves either the old content or the new one, never less.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quirindo {

#ifdef _WIN32
using LogFileHandle = void*;  // a HANDLE
#else
using LogFileHandle = int;  // a file descriptor
#endif

// Writes up to `size` bytes to the file and returns how many it wrote, or -1
// on failure, as the system's write does. The seam for a failing disk.
using LogWriteFunction = std::function<std::ptrdiff_t(LogFileHandle file, const char* data, std::size_t size)>;

class LogFile {
public:
    // Finds the file at `path` and loads all its bytes. A folder at the path
    // counts as no file. On Linux an advisory lock (flock) on the file is held
    // from here to the end of this object, so that two writers take turns;
    // where no file exists yet an empty one is created to hold the lock, and
    // removed again unless Replace fills it.
    // Throws EFOpenError when an existing file cannot be opened for reading
    // (no read permission bit is set, or the system refuses).
    explicit LogFile(std::string path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // The bytes loaded; empty when there was no file.
    const std::string& Content() const { return content_; }

    // Saves the loaded lines and then `line`, each followed by CR LF: writes
    // a temporary file beside the log (with the log's permissions and owner),
    // makes sure it reached the disk and renames it over the log.
    // Throws EFCreateError when the file cannot be created or replaced (no
    // folder, a folder at the path, a file without write permission bits or
    // one the user may not write), EWriteError when fewer bytes could be
    // written than the text holds. The log and its folder are then as before.
    // `write` replaces the system's write when it is set.
    void Replace(std::string_view line, const LogWriteFunction& write);

private:
    struct State;  // the platform's handles and what was found at the path
    std::string path_;
    std::string content_;
    std::unique_ptr<State> state_;
};

}  // namespace quirindo
