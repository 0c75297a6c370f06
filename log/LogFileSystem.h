// SPDX-License-Identifier: GPL-3.0-or-later
// LogFileSystem: what each system gives the log writer, and no more: the log
// found, opened and locked; reading it, writing at its end, cutting it back
// and flushing it; a new file beside it that takes its place. None of it
// throws. What is read, which way a line goes, how line ends change and which
// error a failure raises are decided once for every system, in LogFile.cpp.
// One implementation per system: LogFilePosix.cpp, LogFileWindows.cpp.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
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

// Writes up to `size` bytes at the file's position and returns how many it
// wrote (more than 0), or -1 on failure. The seam for a failing disk.
using LogWriteFunction = std::function<std::ptrdiff_t(LogFileHandle file, const char* data, std::size_t size)>;

// The system's write, as above; it retries an interrupted call itself.
std::ptrdiff_t SystemWrite(LogFileHandle file, const char* data, std::size_t size);

// The steps of a write that a test can make the system refuse.
enum class LogStep {
    lock,         // locking the log: refused, as by a file system without locks (POSIX)
    unnamedFile,  // an unnamed new file (Linux): a named one is made instead
    nameFile,     // naming the unnamed file before it takes the log's place (Linux)
    flush,        // flushing a file to the disk
    folderFlush,  // flushing the folder after a name in it came or changed (POSIX)
    commit,       // putting the new file in the log's place
    cutBack,      // cutting the log back to its old content after a failed write
};

// How the file work is done; the defaults are the program's.
struct LogFileSeams {
    LogWriteFunction write;                // empty: SystemWrite
    std::function<bool(LogStep)> refuses;  // empty: the system refuses nothing
    bool alwaysReplace = false;            // replace the log even where appending would do
    std::size_t blockSize = 64 * 1024;     // bytes read at a time, at least 1
    // How long a write waits for another writer that holds the log: long
    // enough for a copy that writes at the same time, short enough that a
    // program holding the log does not freeze the window.
    std::chrono::milliseconds lockWait{1000};
    // Called before each pause while another program holds the log open in
    // a way that keeps a step out, before that step is tried again (Windows).
    std::function<void()> pausing;
    // Puts the new file `replacement` in the place of the log `log`, the log
    // going to the free name `backup` (all in UTF-8), as ReplaceFileW with
    // that backup name does, with what each of its failures leaves behind;
    // returns 0 when it did, else the system's error (Windows). Empty:
    // ReplaceFileW itself.
    std::function<std::uint32_t(const std::string& log, const std::string& replacement, const std::string& backup)>
        replace;

    bool Refuses(LogStep step) const { return refuses && refuses(step); }
};

// The hidden name of a new file beside the log: ".Kolvane.log.<a>.<b>.<c>",
// the three numbers in decimal, the first the process's id.
std::string NewFileName(std::uint64_t a, std::uint64_t b, std::uint64_t c);
// Whether `name` is such a name.
bool IsNewFileName(std::string_view name);
// The name under which a replace sets the old log aside until the new file
// has taken the log's name (Windows): NewFileName(a, b, c) and ".old". A
// file of this name is always a whole log, as it was before a write.
std::string OldLogName(std::uint64_t a, std::uint64_t b, std::uint64_t c);
// Whether `name` is such a name.
bool IsOldLogName(std::string_view name);

// The log at its path, opened and locked against the other copies of the
// program for the life of this object.
class LockedLog {
public:
    enum class Found {
        file,        // opened and locked
        none,        // no file, and none can be created (the folder is missing)
        folder,      // a folder stands at the path
        unreadable,  // a file that cannot be opened for reading
        busy,        // another writer held the lock until the deadline
    };

    // Opens the file at `path` for reading and, where the system allows, for
    // writing, and locks it, waiting for another writer until `deadline` at
    // most (on Windows, also for a while for another program that holds the
    // file open). Where the file system offers no lock (POSIX: some network
    // shares), the file is opened all the same, unlocked (see Locked).
    // Where no file exists but its folder does, creates an empty one to hold
    // the lock; while locked, that one is removed again unless Keep is
    // called. On Windows, where no file exists but an old log that a replace
    // set aside (OldLogName) does, the newest such file takes the log's name
    // first: a write that stopped after ReplaceFile had moved the log there
    // and before the new file took the log's name left the log there, whole.
    // Where it cannot take the name (another program holds it), the log
    // counts as held by another program; no new log is made beside it.
    LockedLog(const std::string& path, std::chrono::steady_clock::time_point deadline, const LogFileSeams& seams);
    ~LockedLog();
    LockedLog(const LockedLog&) = delete;
    LockedLog& operator=(const LockedLog&) = delete;

    Found What() const;
    // Whether the file may be written: opened for writing, and not marked
    // read-only (no write permission bit, or the read-only attribute), which
    // even an administrator's write respects here.
    bool Writable() const;
    LogFileHandle Handle() const;
    // Whether the lock is held, so that no other copy of the program writes
    // the file while this object lives. False only where the file system
    // offers no lock (POSIX).
    bool Locked() const;

    // Reads up to `size` bytes from `offset` on; returns how many (0 at the
    // end), or -1 on failure.
    std::ptrdiff_t ReadAt(std::uint64_t offset, char* data, std::size_t size);
    // Puts the file's position, where the next write goes, at `offset`.
    bool Seek(std::uint64_t offset);
    // From here on every write to the file goes to its end, wherever that is
    // then, in one step with the move there (O_APPEND): for a write without
    // the lock, beside which another copy may write.
    bool AppendAtEnd();
    // Cuts the file back to `size` bytes (LogStep::cutBack).
    bool CutBack(std::uint64_t size);
    // Flushes the file to the disk (LogStep::flush), and where this object
    // created it, its name in the folder too (POSIX: LogStep::folderFlush; a
    // folder that cannot be flushed at all fails nothing).
    bool Flush();
    // The file this object created to hold the lock has got content: it stays.
    void Keep();
    // While the lock is held: removes from the folder where new files are
    // made the regular files that NewFileName names (left behind by writes
    // killed before their commit) and, on Windows, those that OldLogName
    // names (the log is there, so an old one set aside is not the only copy
    // of anything), and nothing else.
    void RemoveLeftovers();

private:
    friend class NewLogFile;
    struct State;
    std::unique_ptr<State> state_;
};

// A new, empty file beside the log (beside the file that a symbolic link at
// the log's path stands for) with the log's permissions (on Windows: its
// attributes, and once in place its access list where the user may change
// it), and where the system allows its owner; removed unless committed.
class NewLogFile {
public:
    NewLogFile(LockedLog& log, const LogFileSeams& seams);
    ~NewLogFile();
    NewLogFile(const NewLogFile&) = delete;
    NewLogFile& operator=(const NewLogFile&) = delete;

    // Whether the file could be made.
    bool Made() const;
    LogFileHandle Handle() const;
    // Flushes the file to the disk (LogStep::flush).
    bool Flush();

    enum class Commit { done, notClosed, notReplaced };
    // Closes the file and puts it in the log's place in one step
    // (LogStep::nameFile, LogStep::commit). After `done` the log is the new
    // file, and its name is flushed to the disk (POSIX: LogStep::folderFlush;
    // where the folder cannot be flushed, the log is the new file all the
    // same). Otherwise the log keeps its old content and the new file goes;
    // on Windows, where ReplaceFile has set the old log aside (OldLogName)
    // and it cannot take its name back either, it stays there for the next
    // write to take up (see LockedLog).
    Commit PutInPlace();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quirindo
