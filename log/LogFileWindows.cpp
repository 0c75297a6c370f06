// SPDX-License-Identifier: GPL-3.0-or-later
// LogFile on Windows.
#include "log/LogFile.h"

#include "log/LogErrors.h"
#include "log/LogLines.h"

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

class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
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

// The new content while it is written: a file beside the log whose name
// begins with a dot, deleted unless it has replaced the log.
class NewFile {
public:
    NewFile(const std::string& folder, const std::string& logPath)
    {
        for (int attempt = 0; attempt < 16 && !file_.Valid(); ++attempt) {
            name_ = folder + "\\.Kolvane.log." + std::to_string(GetCurrentProcessId()) + "." +
                    std::to_string(GetTickCount64()) + "." + std::to_string(attempt);
            HANDLE handle =
                CreateFileA(name_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle != INVALID_HANDLE_VALUE) {
                file_.Reset(handle);
            } else if (GetLastError() != ERROR_FILE_EXISTS) {
                break;
            }
        }
        if (!file_.Valid()) {
            name_.clear();
            ThrowCreateError(logPath);
        }
    }
    ~NewFile()
    {
        file_.Close();
        if (!name_.empty()) {
            DeleteFileA(name_.c_str());
        }
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    HANDLE Get() const { return file_.Get(); }

    // Closes the file and puts it in the log's place: ReplaceFile keeps the
    // old log's permissions and attributes.
    void Commit(const std::string& logPath, bool replaceExisting)
    {
        if (!file_.Close()) {
            ThrowWriteError();
        }
        const BOOL moved = replaceExisting ? ReplaceFileA(logPath.c_str(), name_.c_str(), nullptr,
                                                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                                           : MoveFileExA(name_.c_str(), logPath.c_str(), MOVEFILE_WRITE_THROUGH);
        if (!moved) {
            ThrowCreateError(logPath);
        }
        name_.clear();
    }

private:
    Handle file_;
    std::string name_;
};

std::ptrdiff_t SystemWrite(LogFileHandle file, const char* data, std::size_t size)
{
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!WriteFile(file, data, chunk, &written, nullptr)) {
        return -1;
    }
    return static_cast<std::ptrdiff_t>(written);
}

void WriteAll(HANDLE file, std::string_view bytes, const LogWriteFunction& write)
{
    while (!bytes.empty()) {
        const std::ptrdiff_t written =
            write ? write(file, bytes.data(), bytes.size()) : SystemWrite(file, bytes.data(), bytes.size());
        if (written <= 0) {
            ThrowWriteError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

struct LogFile::State {
    enum class Found { file, noFile, folder };

    ~State()
    {
        if (mutex.Valid()) {
            ReleaseMutex(mutex.Get());
        }
    }

    // Two copies of the program take turns on one log: a mutex of the
    // session named after the log's path.
    Handle mutex;
    Found found = Found::noFile;
    bool readOnly = false;
};

LogFile::LogFile(std::string path) : path_(std::move(path)), state_(std::make_unique<State>())
{
    State& state = *state_;
    const std::string mutexName = "Local\\Quirindo.Kolvane.log." + std::to_string(std::hash<std::string>{}(path_));
    HANDLE mutex = CreateMutexA(nullptr, FALSE, mutexName.c_str());
    if (mutex != nullptr) {
        const DWORD waited = WaitForSingleObject(mutex, INFINITE);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            state.mutex.Reset(mutex);
        } else {
            CloseHandle(mutex);
        }
    }

    const DWORD attributes = GetFileAttributesA(path_.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return;
        }
        ThrowOpenError(path_);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        state.found = State::Found::folder;
        return;
    }
    state.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;

    // Others may read while the log is loaded; nobody may write.
    const Handle file(CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        ThrowOpenError(path_);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) {
        ThrowOpenError(path_);
    }
    content_.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t loaded = 0;
    while (loaded < content_.size()) {
        DWORD read = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content_.size() - loaded, 1u << 30));
        if (!ReadFile(file.Get(), content_.data() + loaded, chunk, &read, nullptr)) {
            ThrowOpenError(path_);
        }
        if (read == 0) {
            break;
        }
        loaded += read;
    }
    content_.resize(loaded);
    state.found = State::Found::file;
}

LogFile::~LogFile() = default;

void LogFile::Replace(std::string_view line, const LogWriteFunction& write)
{
    const State& state = *state_;
    if (state.found == State::Found::folder || state.readOnly) {
        ThrowCreateError(path_);
    }
    NewFile file(FolderOf(path_), path_);
    if (HasCrLfLines(content_)) {
        WriteAll(file.Get(), content_, write);
    } else {
        WriteAll(file.Get(), WithCrLfLines(content_), write);
    }
    WriteAll(file.Get(), std::string(line) + "\r\n", write);
    if (!FlushFileBuffers(file.Get())) {
        ThrowWriteError();
    }
    file.Commit(path_, state.found == State::Found::file);
}

}  // namespace quirindo
