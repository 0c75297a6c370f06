// SPDX-License-Identifier: GPL-3.0-or-later
// The log's file work on Windows: a mutex of the session per log that two
// copies of the program take in turn, sharing modes that keep other writers
// out while the log is open, and a new file that replaces the log through
// ReplaceFile, which keeps the log's permissions and attributes.
#include "log/LogFileSystem.h"

#include <windows.h>

#include <algorithm>
#include <functional>

namespace quirindo {

namespace {

std::string FolderOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~OwnedHandle() { Close(); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    void Reset(HANDLE handle)
    {
        Close();
        handle_ = handle;
    }
    bool Close()
    {
        const bool closed = !Valid() || CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

DWORD ChunkOf(std::size_t size) { return static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)); }

}  // namespace

std::ptrdiff_t SystemWrite(LogFileHandle file, const char* data, std::size_t size)
{
    DWORD written = 0;
    if (!WriteFile(file, data, ChunkOf(size), &written, nullptr)) {
        return -1;
    }
    return static_cast<std::ptrdiff_t>(written);
}

struct LockedLog::State {
    State(std::string logPath, const LogFileSeams& fileSeams) : path(std::move(logPath)), seams(fileSeams) {}
    ~State()
    {
        // An empty file made for the first line goes again if it did not
        // get it, while the mutex still keeps other copies out.
        if (created) {
            file.Close();
            DeleteFileA(path.c_str());
        }
        if (mutex.Valid()) {
            ReleaseMutex(mutex.Get());
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    std::string path;
    const LogFileSeams& seams;
    OwnedHandle mutex;  // owned while valid
    OwnedHandle file;
    Found found = Found::none;
    bool writable = false;
    bool created = false;
};

LockedLog::LockedLog(const std::string& path, std::chrono::steady_clock::time_point deadline, const LogFileSeams& seams)
    : state_(std::make_unique<State>(path, seams))
{
    State& state = *state_;
    // Two copies of the program take turns on one log: a mutex of the
    // session named after the log's path.
    const std::string mutexName = "Local\\Quirindo.Kolvane.log." + std::to_string(std::hash<std::string>{}(path));
    HANDLE mutex = CreateMutexA(nullptr, FALSE, mutexName.c_str());
    if (mutex != nullptr) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const DWORD waited = WaitForSingleObject(mutex, static_cast<DWORD>(std::max<std::int64_t>(left.count(), 0)));
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            state.mutex.Reset(mutex);
        } else {
            CloseHandle(mutex);
            if (waited == WAIT_TIMEOUT) {
                state.found = Found::busy;
                return;
            }
        }
    }

    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            state.file.Reset(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (state.file.Valid()) {
                state.found = Found::file;
                state.writable = true;
                state.created = true;
            }
        } else if (error != ERROR_PATH_NOT_FOUND) {
            state.found = Found::unreadable;
        }
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        state.found = Found::folder;
        return;
    }
    // Others may read while the log is open; nobody else may write.
    if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) {
        state.file.Reset(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        state.writable = state.file.Valid();
    }
    if (!state.file.Valid()) {
        state.file.Reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    state.found = state.file.Valid() ? Found::file : Found::unreadable;
}

LockedLog::~LockedLog() = default;

LockedLog::Found LockedLog::What() const { return state_->found; }

bool LockedLog::Writable() const { return state_->writable; }

LogFileHandle LockedLog::Handle() const { return state_->file.Get(); }

std::ptrdiff_t LockedLog::ReadAt(std::uint64_t offset, char* data, std::size_t size)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    if (!ReadFile(state_->file.Get(), data, ChunkOf(size), &read, &at)) {
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }
    return static_cast<std::ptrdiff_t>(read);
}

bool LockedLog::Seek(std::uint64_t offset)
{
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(state_->file.Get(), to, nullptr, FILE_BEGIN) != 0;
}

bool LockedLog::CutBack(std::uint64_t size) { return Seek(size) && SetEndOfFile(state_->file.Get()) != 0; }

bool LockedLog::Flush() { return !state_->seams.Refuses(LogStep::flush) && FlushFileBuffers(state_->file.Get()) != 0; }

void LockedLog::Keep() { state_->created = false; }

void LockedLog::RemoveLeftovers()
{
    if (!state_->mutex.Valid()) {
        return;
    }
    const std::string folder = FolderOf(state_->path);
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((folder + "\\.Kolvane.log.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const DWORD notAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        if ((found.dwFileAttributes & notAFile) == 0 && IsNewFileName(found.cFileName)) {
            DeleteFileA((folder + "\\" + found.cFileName).c_str());
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

struct NewLogFile::State {
    State(LockedLog::State& lockedLog, const LogFileSeams& fileSeams) : log(lockedLog), seams(fileSeams) {}
    ~State()
    {
        file.Close();
        if (!name.empty()) {
            DeleteFileA(name.c_str());
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    LockedLog::State& log;
    const LogFileSeams& seams;
    OwnedHandle file;
    std::string name;  // empty once it is the log
};

NewLogFile::NewLogFile(LockedLog& log, const LogFileSeams& seams) : state_(std::make_unique<State>(*log.state_, seams))
{
    State& state = *state_;
    const std::string folder = FolderOf(state.log.path);
    for (int attempt = 0; attempt < 16 && !state.file.Valid(); ++attempt) {
        state.name = folder + "\\" + NewFileName(GetCurrentProcessId(), GetTickCount64(), attempt);
        state.file.Reset(
            CreateFileA(state.name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!state.file.Valid() && GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (!state.file.Valid()) {
        state.name.clear();
    }
}

NewLogFile::~NewLogFile() = default;

bool NewLogFile::Made() const { return state_->file.Valid(); }

LogFileHandle NewLogFile::Handle() const { return state_->file.Get(); }

bool NewLogFile::Flush() { return !state_->seams.Refuses(LogStep::flush) && FlushFileBuffers(state_->file.Get()) != 0; }

NewLogFile::Commit NewLogFile::PutInPlace()
{
    State& state = *state_;
    if (!state.file.Close()) {
        return Commit::notClosed;
    }
    // ReplaceFile needs the log closed; the mutex still keeps other copies out.
    state.log.file.Close();
    if (state.seams.Refuses(LogStep::commit) || !ReplaceFileA(state.log.path.c_str(), state.name.c_str(), nullptr,
                                                              REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        return Commit::notReplaced;
    }
    state.name.clear();
    return Commit::done;
}

}  // namespace quirindo
