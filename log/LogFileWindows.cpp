// SPDX-License-Identifier: GPL-3.0-or-later
// The log's file work on Windows, through its wide calls (the path arrives in
// UTF-8): a mutex of the session per log that the copies of the program take
// in turn; sharing modes that keep other writers out while the log is open;
// a new file that takes the log's place through ReplaceFile. Another program
// that holds the log open in a way that keeps a step out (a viewer, a virus
// scanner, the search indexer) is waited for, briefly, at that step.
#include "log/LogFileWindows.h"

#include "log/LogFileSystem.h"
#include "platform/WideText.h"

#include <windows.h>

#include <algorithm>
#include <functional>

namespace quirindo {

namespace {

// How long one step (opening the log, putting the new file in its place)
// tries again while another program holds the log open.
constexpr std::chrono::milliseconds kHeldOpenWait{1000};
// The pauses between two tries: from the first, doubled up to the last.
constexpr std::chrono::milliseconds kFirstPause{1};
constexpr std::chrono::milliseconds kLongestPause{100};

// The errors of another program that holds the file open and may let go: a
// sharing violation; access denied, which is also what a file gives whose
// deletion waits for the last program to close it; ReplaceFile's "the
// replaced file could not be removed", and with a backup name "the
// replacement file could not be renamed" (both leave every file as it was).
bool HeldByAnother(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

// Tries a step again while another program holds the log, for
// kHeldOpenWait at most from the first try.
class HeldOpenRetry {
public:
    explicit HeldOpenRetry(const LogFileSeams& seams)
        : seams_(seams), deadline_(std::chrono::steady_clock::now() + kHeldOpenWait)
    {
    }

    // Whether the time is up: the next try is the last.
    bool Over() const { return std::chrono::steady_clock::now() >= deadline_; }

    // Pauses before the next try.
    void Pause()
    {
        if (seams_.pausing) {
            seams_.pausing();
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
        Sleep(static_cast<DWORD>(std::clamp(left, std::chrono::milliseconds(0), pause_).count()));
        pause_ = std::min(2 * pause_, kLongestPause);
    }

private:
    const LogFileSeams& seams_;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds pause_ = kFirstPause;
};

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

// Opens `path` as CreateFileW does; `error` gets the system's error when it
// cannot be opened.
HANDLE OpenFile(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD attributes, DWORD& error)
{
    const HANDLE file = CreateFileW(path.c_str(), access, share, nullptr, disposition, attributes, nullptr);
    error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    return file;
}

// Whether another program holds the file open without letting it be
// deleted or renamed, as ReplaceFile must; `error` gets the system's error.
bool HeldAgainstDeletion(const std::wstring& path, DWORD& error)
{
    OwnedHandle file(OpenFile(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, error));
    return !file.Valid() && HeldByAnother(error);
}

bool NoFileAt(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND;
}

std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring(L".") : path.substr(0, separator);
}

// The text a Windows call writes into a buffer whose size it names first
// (GetFullPathNameW, GetLongPathNameW); empty when the call fails.
std::wstring Filled(const std::function<DWORD(wchar_t* buffer, DWORD size)>& call)
{
    const DWORD size = call(nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::wstring text(size, L'\0');
    const DWORD length = call(text.data(), size);
    if (length == 0 || length >= size) {
        return {};
    }
    text.resize(length);
    return text;
}

// The path with the short names of what exists written out long: the whole
// path where the file exists, else its folder's.
std::wstring LongPath(const std::wstring& path)
{
    const auto longOf = [](const std::wstring& of) {
        return Filled([&](wchar_t* buffer, DWORD size) { return GetLongPathNameW(of.c_str(), buffer, size); });
    };
    std::wstring whole = longOf(path);
    if (!whole.empty()) {
        return whole;
    }
    const std::size_t separator = path.find_last_of(L'\\');
    if (separator == std::wstring::npos) {
        return path;
    }
    const std::wstring folder = longOf(path.substr(0, separator + 1));
    if (folder.empty()) {
        return path;
    }
    return (folder.ends_with(L'\\') ? folder : folder + L'\\') + path.substr(separator + 1);
}

std::wstring InCapitals(const std::wstring& text)
{
    const int size = static_cast<int>(text.size());
    const int length =
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), size, nullptr, 0, nullptr, nullptr, 0);
    if (length <= 0) {
        return text;
    }
    std::wstring capitals(static_cast<std::size_t>(length), L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), size, capitals.data(), length, nullptr, nullptr,
                  0);
    return capitals;
}

std::uint64_t Fnv1a64(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3u;
    }
    return hash;
}

DWORD ChunkOf(std::size_t size) { return static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)); }

// Calls `take` with the full path and the find data of each regular file in
// `folder` whose name `named` accepts (IsNewFileName, IsOldLogName).
void ForEachFileIn(const std::wstring& folder, bool (*named)(std::string_view name),
                   const std::function<void(const std::wstring& path, const WIN32_FIND_DATAW& found)>& take)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\.Kolvane.log.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const DWORD notAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        if ((found.dwFileAttributes & notAFile) == 0 && named(Utf8FromWide(found.cFileName))) {
            take(folder + L"\\" + found.cFileName, found);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Puts `replacement` in the place of `log` as ReplaceFileW with the backup
// name `backup` does: 0, or the system's error.
DWORD Replace(const LogFileSeams& seams, const std::wstring& log, const std::wstring& replacement,
              const std::wstring& backup)
{
    if (seams.replace) {
        return seams.replace(Utf8FromWide(log), Utf8FromWide(replacement), Utf8FromWide(backup));
    }
    return ReplaceFileW(log.c_str(), replacement.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr)
               ? ERROR_SUCCESS
               : GetLastError();
}

// A name beside the log for an old log set aside (OldLogName) that no file
// has; empty when none was found.
std::wstring FreeOldLogName(const std::wstring& folder)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::wstring name = folder + L"\\" + WideFromUtf8(OldLogName(GetCurrentProcessId(), GetTickCount64(), attempt));
        if (NoFileAt(name)) {
            return name;
        }
    }
    return {};
}

}  // namespace

std::wstring LogMutexName(const std::string& path)
{
    const std::wstring wide = WideFromUtf8(path);
    std::wstring full =
        Filled([&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(wide.c_str(), size, buffer, nullptr); });
    if (full.empty()) {
        full = wide;
    }
    std::uint64_t hash = Fnv1a64(Utf8FromWide(InCapitals(LongPath(full))));
    std::wstring digits(16, L'0');
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, hash >>= 4) {
        *digit = L"0123456789abcdef"[hash & 0xf];
    }
    return L"Local\\Quirindo.Kolvane.log." + digits;
}

std::ptrdiff_t SystemWrite(LogFileHandle file, const char* data, std::size_t size)
{
    DWORD written = 0;
    if (!WriteFile(file, data, ChunkOf(size), &written, nullptr)) {
        return -1;
    }
    return static_cast<std::ptrdiff_t>(written);
}

struct LockedLog::State {
    State(const std::string& logPath, const LogFileSeams& fileSeams) : path(WideFromUtf8(logPath)), seams(fileSeams) {}
    ~State()
    {
        // The log is closed before the mutex is let go, so that the next
        // copy finds it free. An empty file made for the first line goes
        // again if it did not get it, while the mutex still keeps other
        // copies out.
        file.Close();
        if (created) {
            DeleteFileW(path.c_str());
        }
        if (mutex.Valid()) {
            ReleaseMutex(mutex.Get());
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Looks at the path once and opens what stands there. False, with
    // nothing open, when another program holds the file in a way that keeps
    // it out, unless `last`: then it takes what it can get.
    bool Open(bool last)
    {
        DWORD error = ERROR_SUCCESS;
        DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) {
            // Never a new log beside an old one that waits to be taken up.
            error = TakeUpOldLog();
            if (error != ERROR_SUCCESS) {
                if (HeldByAnother(error) && !last) {
                    return false;
                }
                found = Found::unreadable;
                return true;
            }
            attributes = GetFileAttributesW(path.c_str());
        }
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND) {
                file.Reset(OpenFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, error));
                if (file.Valid()) {
                    found = Found::file;
                    writable = true;
                    created = true;
                }
                return file.Valid() || error != ERROR_FILE_EXISTS || last;  // none: it cannot be created
            }
            if (error == ERROR_PATH_NOT_FOUND) {
                return true;  // no folder: none
            }
            if (HeldByAnother(error) && !last) {
                return false;
            }
            found = Found::unreadable;
            return true;
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            found = Found::folder;
            return true;
        }
        // Others may read while the log is open; nobody else may write. A
        // file marked read-only is opened for reading alone.
        if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) {
            file.Reset(OpenFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, error));
            if (!file.Valid() && HeldByAnother(error) && !last) {
                return false;
            }
            writable = file.Valid();
        }
        if (!file.Valid()) {
            file.Reset(OpenFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, error));
            if (!file.Valid() && HeldByAnother(error) && !last) {
                return false;
            }
        }
        found = file.Valid() ? Found::file : Found::unreadable;
        return true;
    }

    // Where the log is missing, while the mutex is held: the newest old log
    // that a replace set aside takes the log's name. Such a file is left
    // where a write stopped (or failed to put it back) after ReplaceFile had
    // moved the log to it and before the new file took the log's name; it is
    // the log as it was before that write, whole. Returns the system's error
    // where it cannot take the name, else ERROR_SUCCESS.
    DWORD TakeUpOldLog()
    {
        if (!mutex.Valid()) {
            return ERROR_SUCCESS;
        }
        std::wstring newest;
        FILETIME newestTime{};
        ForEachFileIn(FolderOf(path), IsOldLogName, [&](const std::wstring& name, const WIN32_FIND_DATAW& found) {
            if (newest.empty() || CompareFileTime(&found.ftLastWriteTime, &newestTime) > 0) {
                newest = name;
                newestTime = found.ftLastWriteTime;
            }
        });
        if (newest.empty() || MoveFileExW(newest.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
            return ERROR_SUCCESS;
        }
        return GetLastError();
    }

    std::wstring path;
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
    // The copies of the program take turns on one log: a mutex of the
    // session, named after the log's path however it is spelt.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, LogMutexName(path).c_str());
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

    HeldOpenRetry retry(seams);
    while (!state.Open(retry.Over())) {
        retry.Pause();
    }
}

LockedLog::~LockedLog() = default;

LockedLog::Found LockedLog::What() const { return state_->found; }

bool LockedLog::Writable() const { return state_->writable; }

LogFileHandle LockedLog::Handle() const { return state_->file.Get(); }

// The copies take turns by the mutex; where none could be made, the sharing
// of the open log keeps other writers out all the same.
bool LockedLog::Locked() const { return true; }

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

bool LockedLog::AppendAtEnd()
{
    const LARGE_INTEGER none{};
    return SetFilePointerEx(state_->file.Get(), none, nullptr, FILE_END) != 0;
}

bool LockedLog::CutBack(std::uint64_t size)
{
    if (state_->seams.Refuses(LogStep::cutBack)) {
        return false;
    }
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return SetFileInformationByHandle(state_->file.Get(), FileEndOfFileInfo, &end, sizeof end) != 0;
}

bool LockedLog::Flush() { return !state_->seams.Refuses(LogStep::flush) && FlushFileBuffers(state_->file.Get()) != 0; }

void LockedLog::Keep() { state_->created = false; }

void LockedLog::RemoveLeftovers()
{
    if (!state_->mutex.Valid()) {
        return;
    }
    // The log is there (a missing one was taken up from an old log set
    // aside when it was opened), so none of them is the only copy of
    // anything.
    const auto remove = [](const std::wstring& name, const WIN32_FIND_DATAW&) { DeleteFileW(name.c_str()); };
    ForEachFileIn(FolderOf(state_->path), IsNewFileName, remove);
    ForEachFileIn(FolderOf(state_->path), IsOldLogName, remove);
}

struct NewLogFile::State {
    State(LockedLog::State& lockedLog, const LogFileSeams& fileSeams) : log(lockedLog), seams(fileSeams) {}
    ~State()
    {
        file.Close();
        if (!name.empty()) {
            DeleteFileW(name.c_str());
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    LockedLog::State& log;
    const LogFileSeams& seams;
    OwnedHandle file;
    std::wstring name;  // empty once it is the log
};

NewLogFile::NewLogFile(LockedLog& log, const LogFileSeams& seams) : state_(std::make_unique<State>(*log.state_, seams))
{
    State& state = *state_;
    // What ReplaceFile is documented to keep of the log (its creation time,
    // short name, access list, encryption, compression, streams) names no
    // attributes, and Wine's drops them: the new file is made with them.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(state.log.file.Get(), &info)) {
        return;
    }
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = (info.dwFileAttributes & kept) != 0 ? info.dwFileAttributes & kept : FILE_ATTRIBUTE_NORMAL;
    const std::wstring folder = FolderOf(state.log.path);
    for (int attempt = 0; attempt < 16 && !state.file.Valid(); ++attempt) {
        state.name = folder + L"\\" + WideFromUtf8(NewFileName(GetCurrentProcessId(), GetTickCount64(), attempt));
        DWORD error = ERROR_SUCCESS;
        state.file.Reset(OpenFile(state.name, GENERIC_WRITE, 0, CREATE_NEW, attributes, error));
        if (!state.file.Valid() && error != ERROR_FILE_EXISTS) {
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
    // ReplaceFile needs the log closed; the mutex still keeps other copies
    // out. It carries the log's access list over to the new file where the
    // user may change it (the log's owner may), and its creation time;
    // without the access list (a disk without any) it still replaces. It
    // moves the log to a name of ours first, so that whichever of its steps
    // fails, the old log is found again.
    state.log.file.Close();
    const std::wstring& log = state.log.path;
    const std::wstring oldLog = FreeOldLogName(FolderOf(log));
    if (oldLog.empty()) {
        return Commit::notReplaced;
    }
    HeldOpenRetry retry(state.seams);
    for (;;) {
        // Whether another program holds the log is asked first, so that the
        // wait does not hang on how ReplaceFile fails (Wine's leaves a
        // temporary file behind at each try).
        // A log that is not there is not replaced: the new file takes its
        // name below.
        DWORD error = ERROR_SUCCESS;
        if (!state.seams.Refuses(LogStep::commit) && !HeldAgainstDeletion(log, error) &&
            error != ERROR_FILE_NOT_FOUND) {
            error = Replace(state.seams, log, state.name, oldLog);
            if (error == ERROR_SUCCESS) {
                state.name.clear();
                DeleteFileW(oldLog.c_str());  // where another program holds it, the next write removes it
                return Commit::done;
            }
        }
        // ReplaceFile may give up after it has moved the log to the old log's
        // name (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2); or the log went while it
        // was closed. Then the new file, which holds all of the log and the
        // line, takes the log's name.
        if (NoFileAt(log)) {
            if (MoveFileExW(state.name.c_str(), log.c_str(), MOVEFILE_WRITE_THROUGH)) {
                state.name.clear();
                DeleteFileW(oldLog.c_str());
                return Commit::done;
            }
            error = GetLastError();
            if (!HeldByAnother(error) || retry.Over()) {
                // The line does not go in, and the new file goes: the old log
                // takes its name back. Where that fails too, it stays under
                // the old log's name, and the next write takes it up.
                MoveFileExW(oldLog.c_str(), log.c_str(), MOVEFILE_WRITE_THROUGH);
                return Commit::notReplaced;
            }
        } else if (!HeldByAnother(error) || retry.Over()) {
            return Commit::notReplaced;
        }
        retry.Pause();
    }
}

}  // namespace quirindo
