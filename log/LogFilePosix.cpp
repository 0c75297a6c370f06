// SPDX-License-Identifier: GPL-3.0-or-later
// LogFile on Linux and other Unix systems.
#include "log/LogFile.h"

#include "log/LogErrors.h"
#include "log/LogLines.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
// its target is replaced.
std::string ReplacedPath(const std::string& path)
{
    if (!IsSymbolicLink(path)) {
        return path;
    }
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        ThrowCreateError(path);
    }
    return resolved;
}

// The new content while it is written: an unnamed file in the log's folder
// where the system offers one (nothing is left behind if the program dies),
// else a hidden file with a unique name. Removed unless committed.
class NewFile {
public:
    NewFile(const std::string& folder, const std::string& logPath) : folder_(folder)
    {
#ifdef O_TMPFILE
        if (access("/proc/self/fd", X_OK) == 0) {
            fd_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        }
#endif
        if (fd_ < 0) {
            std::string pattern = folder + "/.Kolvane.log.XXXXXX";
            fd_ = mkostemp(pattern.data(), O_CLOEXEC);
            if (fd_ < 0) {
                ThrowCreateError(logPath);
            }
            name_ = pattern;
        }
    }
    ~NewFile()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
        if (!name_.empty()) {
            unlink(name_.c_str());
        }
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int Fd() const { return fd_; }

    // Closes the file (an error there is a write error) and renames it to
    // `target`, replacing what was there in one step.
    void Commit(const std::string& target, const std::string& logPath)
    {
        const int fd = fd_;
        fd_ = -1;
        if (name_.empty()) {
            // An unnamed file gets a name first; the name exists only until
            // the rename right after.
            const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
            for (int attempt = 0; attempt < 16 && name_.empty(); ++attempt) {
                std::string candidate = folder_ + "/.Kolvane.log." + std::to_string(getpid()) + "." +
                                        std::to_string(fd) + "." + std::to_string(attempt);
                if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                    name_ = std::move(candidate);
                } else if (errno != EEXIST) {
                    break;
                }
            }
        }
        if (close(fd) != 0) {
            ThrowWriteError();
        }
        if (name_.empty() || rename(name_.c_str(), target.c_str()) != 0) {
            ThrowCreateError(logPath);
        }
        name_.clear();
    }

private:
    std::string folder_;
    std::string name_;  // empty while the file has no name
    int fd_ = -1;
};

void WriteAll(int fd, std::string_view bytes, const LogWriteFunction& write)
{
    while (!bytes.empty()) {
        const std::ptrdiff_t written =
            write ? write(fd, bytes.data(), bytes.size()) : ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            ThrowWriteError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

struct LogFile::State {
    enum class Found { file, noFile, folder };

    explicit State(std::string logPath) : path(std::move(logPath)) {}
    ~State()
    {
        // An empty file made only to hold the lock goes again, while the
        // lock still keeps other writers out.
        if (createdHere) {
            unlink(path.c_str());
        }
        if (fd >= 0) {
            close(fd);
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    std::string path;
    Found found = Found::noFile;
    int fd = -1;               // the log, open for reading and locked
    struct stat info {};       // of the log
    bool createdHere = false;  // the log is the empty file this write made
};

LogFile::LogFile(std::string path) : path_(std::move(path)), state_(std::make_unique<State>(path_))
{
    State& state = *state_;
    // Open, lock, and check that the path still names the locked file: a
    // writer that held the lock meanwhile has put a new file in its place.
    for (int attempt = 0;; ++attempt) {
        if (attempt == 1000) {
            ThrowOpenError(path_);
        }
        bool created = false;
        int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT) {
            fd = open(path_.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd < 0 && errno == EEXIST && !IsSymbolicLink(path_)) {
                continue;  // another writer created it just now
            }
            if (fd < 0) {
                return;  // cannot be created: Replace reports it
            }
            created = true;
        } else if (fd < 0 && errno == ENOTDIR) {
            return;  // a part of the path is no folder: no file
        } else if (fd < 0) {
            ThrowOpenError(path_);
        }

        struct stat info {};
        if (fstat(fd, &info) != 0) {
            close(fd);
            ThrowOpenError(path_);
        }
        if (S_ISDIR(info.st_mode)) {
            close(fd);
            state.found = State::Found::folder;
            return;
        }
        // The permission bits decide even for root, who may read anything.
        if (!S_ISREG(info.st_mode) || (!created && (info.st_mode & 0444) == 0)) {
            close(fd);
            ThrowOpenError(path_);
        }
        // Where the file system offers no lock (some network shares), the
        // write goes ahead without one.
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {}
        struct stat now {};
        if (stat(path_.c_str(), &now) != 0 || !SameFile(now, info)) {
            close(fd);
            continue;
        }
        state.fd = fd;
        state.info = info;
        state.createdHere = created;
        state.found = State::Found::file;
        break;
    }

    content_.resize(static_cast<std::size_t>(state.info.st_size));
    std::size_t loaded = 0;
    for (;;) {
        if (loaded == content_.size()) {
            content_.resize(content_.size() + 4096);  // the file has grown
        }
        const ssize_t n = read(state.fd, content_.data() + loaded, content_.size() - loaded);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n < 0) {
            ThrowOpenError(path_);
        }
        if (n == 0) {
            break;
        }
        loaded += static_cast<std::size_t>(n);
    }
    content_.resize(loaded);
}

LogFile::~LogFile() = default;

void LogFile::Replace(std::string_view line, const LogWriteFunction& write)
{
    State& state = *state_;
    if (state.found != State::Found::file) {
        ThrowCreateError(path_);
    }
    if (!state.createdHere) {
        // The kernel lets root replace anything, and a rename needs only the
        // folder's permission: without a write permission bit, or where the
        // user may not write the file, the log counts as read-only.
        if ((state.info.st_mode & 0222) == 0 || faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) {
            ThrowCreateError(path_);
        }
    }
    const std::string target = ReplacedPath(path_);

    NewFile file(FolderOf(target), path_);
    if (fchmod(file.Fd(), state.info.st_mode & 07777) != 0) {
        ThrowCreateError(path_);
    }
    if (state.info.st_uid != geteuid() || state.info.st_gid != getegid()) {
        // Keeps the owner where the system allows it (root writing a
        // user's log); otherwise the new file belongs to the writer.
        [[maybe_unused]] const int ignored = fchown(file.Fd(), state.info.st_uid, state.info.st_gid);
    }

    const std::string ending = std::string(line) + "\r\n";
    if (HasCrLfLines(content_)) {
        WriteAll(file.Fd(), content_, write);
    } else {
        WriteAll(file.Fd(), WithCrLfLines(content_), write);
    }
    WriteAll(file.Fd(), ending, write);
    if (fsync(file.Fd()) != 0) {
        ThrowWriteError();
    }
    file.Commit(target, path_);
    state.createdHere = false;
}

}  // namespace quirindo
