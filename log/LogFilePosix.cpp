// SPDX-License-Identifier: GPL-3.0-or-later
// The log's file work on Linux and other Unix systems: an advisory lock
// (flock) that two writers take in turn, and a new file that replaces the log
// by rename.
#include "log/LogFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quirindo {

namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool IsSymbolicLink(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The file the log's name stands for: a symbolic link at the path is kept and
// its target written. Empty when the link leads nowhere.
std::string TargetOf(const std::string& path)
{
    if (!IsSymbolicLink(path)) {
        return path;
    }
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

std::string ProcPathOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

enum class Lock { taken, busy, unsupported };

// Waits in the system's queue for the lock on `fd` on behalf of the calling
// process: flock locks belong to the open file, which a child process
// shares, so the lock the child gets is the caller's. The child tells by a
// pipe and is ended when no longer needed.
class LockWaiter {
public:
    explicit LockWaiter(int fd)
    {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) {
            return;
        }
        child_ = fork();
        if (child_ == 0) {
            // Only calls that are safe after a fork of a program with threads.
            // The program's signal handlers are not the child's to run, and
            // the child does not outlive the program.
            sigset_t all;
            sigfillset(&all);
            sigprocmask(SIG_SETMASK, &all, nullptr);
#ifdef __linux__
            prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
            close(ready[0]);
            while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {}
            [[maybe_unused]] const ssize_t ignored = write(ready[1], "L", 1);
            _exit(0);
        }
        close(ready[1]);
        if (child_ < 0) {
            close(ready[0]);
            return;
        }
        ready_ = ready[0];
    }
    ~LockWaiter()
    {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {}
        }
        if (ready_ >= 0) {
            close(ready_);
        }
    }
    LockWaiter(const LockWaiter&) = delete;
    LockWaiter& operator=(const LockWaiter&) = delete;

    // Sleeps until the child has the lock or `most` has passed; without a
    // child, a millisecond at most.
    void Wait(std::chrono::milliseconds most)
    {
        if (ready_ < 0) {
            most = std::min(most, std::chrono::milliseconds(1));
        }
        pollfd ready{ready_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(most.count())) > 0 && (ready.revents & POLLIN) == 0) {
            close(ready_);  // the child is gone without the lock
            ready_ = -1;
        }
    }

private:
    pid_t child_ = -1;
    int ready_ = -1;  // readable once the child has the lock
};

// Takes the lock, waiting for its holder until `deadline` at most. flock
// alone would wait without bound for a program that keeps the log locked;
// polling alone would let a copy that adds line after line take the lock
// again and again before a sleeping one looks.
Lock TakeLock(int fd, std::chrono::steady_clock::time_point deadline, const LogFileSeams& seams)
{
    if (seams.Refuses(LogStep::lock)) {
        return Lock::unsupported;
    }
    std::unique_ptr<LockWaiter> waiter;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return Lock::taken;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return Lock::unsupported;  // some network shares
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return Lock::busy;
        }
        if (!waiter) {
            waiter = std::make_unique<LockWaiter>(fd);
        }
        waiter->Wait(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
    }
}

// Flushes the entries of `folder` to the disk (LogStep::folderFlush), so
// that a name made or changed in it is there after a crash. A folder that
// cannot be flushed at all counts as flushed: one that may not be read, and
// one whose file system has no such flush (some network shares).
bool FlushFolder(const std::string& folder, const LogFileSeams& seams)
{
    if (seams.Refuses(LogStep::folderFlush)) {
        return false;
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno == EACCES;
    }
    int flushed = 0;
    while ((flushed = fsync(fd)) != 0 && errno == EINTR) {}
    const bool done = flushed == 0 || errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP;
    close(fd);
    return done;
}

}  // namespace

std::ptrdiff_t SystemWrite(LogFileHandle file, const char* data, std::size_t size)
{
    for (;;) {
        const ssize_t written = ::write(file, data, size);
        if (written >= 0 || errno != EINTR) {
            return written;
        }
    }
}

struct LockedLog::State {
    explicit State(std::string logPath, const LogFileSeams& fileSeams) : path(std::move(logPath)), seams(fileSeams) {}
    ~State()
    {
        // An empty file made only to hold the lock goes again, while the
        // lock still keeps other writers out (without it, another writer may
        // have written to it since).
        if (created && locked) {
            unlink(path.c_str());
        }
        if (fd >= 0) {
            // Unlocked before the close: a child of a LockWaiter elsewhere in
            // this program may share the open file.
            flock(fd, LOCK_UN);
            close(fd);
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    std::string path;
    const LogFileSeams& seams;
    Found found = Found::none;
    int fd = -1;            // the log, open and locked
    struct stat info {};    // of the log
    bool writable = false;  // opened for writing
    bool locked = false;    // false where the file system offers no lock
    bool created = false;   // the log is the empty file this write made
};

LockedLog::LockedLog(const std::string& path, std::chrono::steady_clock::time_point deadline, const LogFileSeams& seams)
    : state_(std::make_unique<State>(path, seams))
{
    State& state = *state_;
    // Open, lock, and check that the path still names the locked file: a
    // writer that held the lock meanwhile may have put a new file in its
    // place.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        bool created = false;
        bool writable = true;
        int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY)) {
            writable = false;
            fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        }
        if (fd < 0 && errno == ENOENT) {
            fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd < 0 && errno == EEXIST && !IsSymbolicLink(path)) {
                continue;  // another writer created it just now
            }
            if (fd < 0) {
                return;  // cannot be created
            }
            created = true;
        } else if (fd < 0 && errno == EISDIR) {
            state.found = Found::folder;
            return;
        } else if (fd < 0 && errno == ENOTDIR) {
            return;  // a part of the path is no folder: no file
        } else if (fd < 0) {
            state.found = Found::unreadable;
            return;
        }

        struct stat info {};
        if (fstat(fd, &info) != 0) {
            close(fd);
            state.found = Found::unreadable;
            return;
        }
        if (S_ISDIR(info.st_mode)) {
            close(fd);
            state.found = Found::folder;
            return;
        }
        // The permission bits decide even for root, who may read anything.
        if (!S_ISREG(info.st_mode) || (!created && (info.st_mode & 0444) == 0)) {
            close(fd);
            state.found = Found::unreadable;
            return;
        }
        const Lock lock = TakeLock(fd, deadline, seams);
        if (lock == Lock::busy) {
            // Even a file made here just now belongs to the holder now.
            close(fd);
            state.found = Found::busy;
            return;
        }
        struct stat now {};
        if (stat(path.c_str(), &now) != 0 || !SameFile(now, info) || fstat(fd, &info) != 0) {
            flock(fd, LOCK_UN);
            close(fd);
            continue;
        }
        state.fd = fd;
        state.info = info;
        state.writable = writable;
        state.locked = lock == Lock::taken;
        // Another writer may have locked the new file first and written to
        // it: then it is no longer this write's to remove.
        state.created = created && info.st_size == 0;
        state.found = Found::file;
        return;
    }
    state.found = Found::unreadable;
}

LockedLog::~LockedLog() = default;

LockedLog::Found LockedLog::What() const { return state_->found; }

bool LockedLog::Writable() const
{
    // The kernel lets root write anything: without a write permission bit
    // the log counts as read-only all the same.
    return state_->writable && (state_->created || (state_->info.st_mode & 0222) != 0);
}

LogFileHandle LockedLog::Handle() const { return state_->fd; }

bool LockedLog::Locked() const { return state_->locked; }

std::ptrdiff_t LockedLog::ReadAt(std::uint64_t offset, char* data, std::size_t size)
{
    for (;;) {
        const ssize_t n = pread(state_->fd, data, size, static_cast<off_t>(offset));
        if (n >= 0 || (errno != EINTR && errno != EAGAIN)) {
            return n;
        }
    }
}

bool LockedLog::Seek(std::uint64_t offset)
{
    return lseek(state_->fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool LockedLog::AppendAtEnd()
{
    const int flags = fcntl(state_->fd, F_GETFL);
    return flags >= 0 && fcntl(state_->fd, F_SETFL, flags | O_APPEND) == 0;
}

bool LockedLog::CutBack(std::uint64_t size)
{
    if (state_->seams.Refuses(LogStep::cutBack)) {
        return false;
    }
    for (;;) {
        if (ftruncate(state_->fd, static_cast<off_t>(size)) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

bool LockedLog::Flush()
{
    const State& state = *state_;
    if (state.seams.Refuses(LogStep::flush) || fsync(state.fd) != 0) {
        return false;
    }
    // A file made by this write is on the disk only once its name is.
    return !state.created || FlushFolder(FolderOf(state.path), state.seams);
}

void LockedLog::Keep() { state_->created = false; }

void LockedLog::RemoveLeftovers()
{
    const State& state = *state_;
    if (!state.locked) {
        return;
    }
    const std::string target = TargetOf(state.path);
    if (target.empty()) {
        return;
    }
    DIR* folder = opendir(FolderOf(target).c_str());
    if (folder == nullptr) {
        return;
    }
    const int folderFd = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        struct stat info {};
        if (IsNewFileName(entry->d_name) && fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            unlinkat(folderFd, entry->d_name, 0);
        }
    }
    closedir(folder);
}

struct NewLogFile::State {
    State(LockedLog::State& lockedLog, const LogFileSeams& fileSeams) : log(lockedLog), seams(fileSeams) {}
    ~State()
    {
        if (fd >= 0) {
            close(fd);
        }
        if (!name.empty()) {
            unlink(name.c_str());
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // A hidden name beside the log that nothing has yet.
    std::string FreeName(int attempt) const
    {
        return folder + "/" +
               NewFileName(static_cast<std::uint64_t>(getpid()),
                           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
                           static_cast<std::uint64_t>(attempt));
    }

    LockedLog::State& log;
    const LogFileSeams& seams;
    std::string target;  // the file the log's name stands for
    std::string folder;  // the folder of the target
    std::string name;    // empty while the file has no name
    int fd = -1;
};

NewLogFile::NewLogFile(LockedLog& log, const LogFileSeams& seams) : state_(std::make_unique<State>(*log.state_, seams))
{
    State& state = *state_;
    state.target = TargetOf(state.log.path);
    if (state.target.empty()) {
        return;
    }
    state.folder = FolderOf(state.target);
    // An unnamed file where the system offers one: nothing is left behind
    // if the program dies while it writes.
#ifdef O_TMPFILE
    if (!seams.Refuses(LogStep::unnamedFile) && access("/proc/self/fd", X_OK) == 0) {
        state.fd = open(state.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    }
#endif
    for (int attempt = 0; state.fd < 0 && attempt < 16; ++attempt) {
        std::string name = state.FreeName(attempt);
        state.fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (state.fd >= 0) {
            state.name = std::move(name);
        } else if (errno != EEXIST) {
            return;
        }
    }
    if (state.fd < 0) {
        return;
    }
    const struct stat& info = state.log.info;
    if (fchmod(state.fd, info.st_mode & 07777) != 0) {
        close(state.fd);
        state.fd = -1;
        return;
    }
    if (info.st_uid != geteuid() || info.st_gid != getegid()) {
        // Keeps the owner where the system allows it (root writing a
        // user's log); otherwise the new file belongs to the writer.
        [[maybe_unused]] const int ignored = fchown(state.fd, info.st_uid, info.st_gid);
    }
}

NewLogFile::~NewLogFile() = default;

bool NewLogFile::Made() const { return state_->fd >= 0; }

LogFileHandle NewLogFile::Handle() const { return state_->fd; }

bool NewLogFile::Flush() { return !state_->seams.Refuses(LogStep::flush) && fsync(state_->fd) == 0; }

NewLogFile::Commit NewLogFile::PutInPlace()
{
    State& state = *state_;
    if (state.name.empty() && !state.seams.Refuses(LogStep::nameFile)) {
        // An unnamed file gets a name first; the name exists only until the
        // rename right after.
        const std::string procPath = ProcPathOf(state.fd);
        for (int attempt = 0; attempt < 16 && state.name.empty(); ++attempt) {
            std::string candidate = state.FreeName(attempt);
            if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                state.name = std::move(candidate);
            } else if (errno != EEXIST) {
                break;
            }
        }
    }
    const int fd = state.fd;
    state.fd = -1;
    if (close(fd) != 0) {
        return Commit::notClosed;
    }
    if (state.name.empty() || state.seams.Refuses(LogStep::commit) ||
        rename(state.name.c_str(), state.target.c_str()) != 0) {
        return Commit::notReplaced;
    }
    state.name.clear();
    // The new name is on the disk only once the folder is: then the line
    // is, as it is when appended. The log is the new file either way, so a
    // folder that cannot be flushed fails nothing.
    [[maybe_unused]] const bool flushed = FlushFolder(state.folder, state.seams);
    return Commit::done;
}

}  // namespace quirindo
