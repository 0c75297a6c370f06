// SPDX-License-Identifier: GPL-3.0-or-later
// The log writer on Windows, on real files through Windows' own calls: the
// byte-exact table shared with the POSIX tests, another program that holds
// the log open, the name of the copies' mutex, and two writers at once. Every
// log lies in a folder whose name holds a letter outside the ANSI code page
// (Ł) and one inside it (ü); ./check runs these tests under Wine as the user
// "Łukasz Jürgen", whose temporary folder holds them too.
#include "log/LogFileWindows.h"
#include "log/ActivityLog.h"
#include "log/LogFileCases.h"

#include "platform/WideText.h"
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sddl.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quirindo {
namespace {

std::wstring Wide(const std::string& path) { return WideFromUtf8(path); }

// The file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path)
{
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string bytes;
    if (file == INVALID_HANDLE_VALUE) {
        return bytes;
    }
    char block[4096];
    DWORD read = 0;
    while (ReadFile(file, block, sizeof block, &read, nullptr) && read > 0) {
        bytes.append(block, read);
    }
    CloseHandle(file);
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    const HANDLE file =
        CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    EXPECT_EQ(written, bytes.size());
    CloseHandle(file);
}

bool Exists(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// The attributes a log may carry that its writer keeps.
DWORD KeptAttributesOf(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
}

// The file's number on its volume: another number, another file.
std::uint64_t FileIdOf(const std::string& path)
{
    const HANDLE file =
        CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    EXPECT_TRUE(file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info)) << path;
    CloseHandle(file);
    return (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

// Gives the file an access list in the security language of Windows.
bool SetAccessList(const std::string& path, const wchar_t* descriptor)
{
    PSECURITY_DESCRIPTOR security = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor, SDDL_REVISION_1, &security, nullptr)) {
        return false;
    }
    const bool set = SetFileSecurityW(Wide(path).c_str(), DACL_SECURITY_INFORMATION, security) != 0;
    LocalFree(security);
    return set;
}

// Everyone may write the file, and nobody may read it.
constexpr const wchar_t* kWriteOnly = L"D:P(A;;FW;;;WD)";
constexpr const wchar_t* kFullAccess = L"D:P(A;;FA;;;WD)";

// What another program that holds a file open lets others do beside it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kShareNoDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(Wide(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.insert(Utf8FromWide(name));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Removes the folder and all in it, whatever their attributes.
void RemoveTree(const std::string& folder)
{
    for (const std::string& name : NamesIn(folder)) {
        const std::string path = folder + "\\" + name;
        SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        SetAccessList(path, kFullAccess);
        if (!DeleteFileW(Wide(path).c_str())) {
            RemoveTree(path);
        }
    }
    RemoveDirectoryW(Wide(folder).c_str());
}

// The formats of German settings, fixed: Wine's German short date has no
// leading zeros, Windows' has.
class GermanFormat final : public DateTimeFormat {
public:
    std::string ShortDate(const LocalDateTime& t) const override
    {
        return Text("%02d.%02d.%04d", t.day, t.month, t.year);
    }
    std::string LongTime(const LocalDateTime& t) const override
    {
        return Text("%02d:%02d:%02d", t.hour, t.minute, t.second);
    }

private:
    static std::string Text(const char* format, int a, int b, int c)
    {
        char text[32];
        std::snprintf(text, sizeof text, format, a, b, c);
        return text;
    }
};

LogServices GermanAtNow()
{
    static const GermanFormat german;
    LogServices services;
    services.formats = &german;
    services.readClock = [] { return kNow; };
    return services;
}

// A folder "Jürgen Łukasz …" of its own in the user's temporary folder, with
// Marlwick in it; the log's line reads the clock as kNow, in German.
class LogFolder : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH + 1] = {};
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        static int made = 0;
        appData_ = Utf8FromWide(temp) + "quirindo-log J\u00fcrgen \u0141ukasz " +
                   std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made);
        ASSERT_TRUE(CreateDirectoryW(Wide(appData_).c_str(), nullptr)) << appData_;
        ASSERT_TRUE(CreateDirectoryW(Wide(Marlwick()).c_str(), nullptr));
        logFileName_ = LogFileNameIn(appData_);
    }
    void TearDown() override { RemoveTree(appData_); }

    std::string Marlwick() const { return appData_ + "\\Marlwick"; }
    const std::string& LogPath() const { return logFileName_; }

    std::string ExpectedMessage(Error error) const { return quirindo::ExpectedMessage(error, logFileName_); }

    // Writes the help line and returns the error it raised, checking its
    // message and what it left in the text.
    Error WriteHelpLine()
    {
        std::string logText = kHelp;
        std::string message;
        const Error error = TryWrite(logFileName_, logText, services_, message);
        EXPECT_EQ(message, ExpectedMessage(error));
        EXPECT_EQ(logText, error == Error::open ? std::string(kHelp) : kHelpLine);
        return error;
    }

    std::string appData_;
    std::string logFileName_;
    LogServices services_ = GermanAtNow();
};

// The user's temporary folder may hold no letter beyond ASCII; the
// fixture's folder always does, and every file in it is reached by name.
TEST_F(LogFolder, LiesInAFolderWithLettersOutsideTheCodePage)
{
    EXPECT_NE(appData_.find("J\u00fcrgen \u0141ukasz"), std::string::npos);
    const std::string parent = appData_.substr(0, appData_.rfind('\\'));
    EXPECT_EQ(NamesIn(parent).count(appData_.substr(parent.size() + 1)), 1u);
}

// Takes a file's reading away from every user for the life of this object:
// an access list that lets everyone write it and nobody read it. Wine turns
// it into the file's permission bits, which hold for root too where
// wine-run takes root's power to pass over them away. The list is set, and
// full access given back, through a handle kept from before (only the
// file's owner may change the list of a file it cannot open); it shares
// everything and holds no data access, so the writer neither waits for it
// nor reads through it.
class ReadingTakenAway {
public:
    explicit ReadingTakenAway(const std::string& path)
        : file_(CreateFileW(Wide(path).c_str(), READ_CONTROL | WRITE_DAC, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        taken_ = file_ != INVALID_HANDLE_VALUE && Set(kWriteOnly) && ReadBytes(path).empty();
    }
    ~ReadingTakenAway()
    {
        if (file_ != INVALID_HANDLE_VALUE) {
            Set(kFullAccess);
            CloseHandle(file_);
        }
    }
    ReadingTakenAway(const ReadingTakenAway&) = delete;
    ReadingTakenAway& operator=(const ReadingTakenAway&) = delete;

    // False where the list could not be set, or the user reads the file all
    // the same.
    bool Taken() const { return taken_; }
    bool GiveBack() { return Set(kFullAccess); }

private:
    bool Set(const wchar_t* descriptor)
    {
        PSECURITY_DESCRIPTOR security = nullptr;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor, SDDL_REVISION_1, &security, nullptr)) {
            return false;
        }
        const bool set = SetKernelObjectSecurity(file_, DACL_SECURITY_INFORMATION, security) != 0;
        LocalFree(security);
        return set;
    }

    HANDLE file_;
    bool taken_ = false;
};

// What a row's permission bits stand for on Windows: no write bit is the
// read-only attribute, no read bit an access list without reading (kept in
// `reading`); the other bits that a POSIX log keeps stand for the attribute
// a Windows log keeps (hidden).
void SetUpAsIn(const std::string& path, unsigned mode, std::optional<ReadingTakenAway>& reading)
{
    if ((mode & 0400) == 0) {
        reading.emplace(path);
        if (!reading->Taken()) {
            GTEST_SKIP() << "the system lets this user read a file whose access list denies it (Wine as root, "
                            "not run through wine-run)";
        }
    } else if ((mode & 0200) == 0) {
        ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    } else if (mode != 0644) {
        ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    }
}

class LogFileTable : public LogFolder, public testing::WithParamInterface<std::tuple<FileCase, Way>> {};

TEST_P(LogFileTable, LeavesExactlyTheseBytes)
{
    const auto& [c, way] = GetParam();
    Use(way, services_);
    std::uint64_t id = 0;
    DWORD attributes = 0;
    std::optional<ReadingTakenAway> reading;
    switch (c.before) {
    case Before::noFile: break;
    case Before::file:
        WriteBytes(LogPath(), c.content);
        id = FileIdOf(LogPath());
        SetUpAsIn(LogPath(), c.mode, reading);
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        attributes = KeptAttributesOf(LogPath());
        break;
    case Before::folder: ASSERT_TRUE(CreateDirectoryW(Wide(LogPath()).c_str(), nullptr)); break;
    case Before::noMarlwick: ASSERT_TRUE(RemoveDirectoryW(Wide(Marlwick()).c_str())); break;
    }

    EXPECT_EQ(WriteHelpLine(), c.error);
    if (reading) {
        ASSERT_TRUE(reading->GiveBack());
    }

    if (c.before == Before::noMarlwick) {
        EXPECT_FALSE(Exists(Marlwick()));
        return;
    }
    if (c.before == Before::folder) {
        EXPECT_EQ(NamesIn(LogPath()), std::set<std::string>{});
    } else if (c.after) {
        EXPECT_EQ(ReadBytes(LogPath()), *c.after);
        EXPECT_EQ(KeptAttributesOf(LogPath()), attributes);
    } else {
        EXPECT_FALSE(Exists(LogPath()));
    }
    if (c.before == Before::file) {
        // The same file, unless old bytes had to change or the way replaces.
        const bool inPlace = c.error != Error::none || (c.after == c.content + kNew && !way.alwaysReplace);
        EXPECT_EQ(FileIdOf(LogPath()) == id, inPlace);
    }
    // Nothing else: no new file is left behind.
    const std::set<std::string> expected =
        c.after || c.before == Before::folder ? std::set<std::string>{"Kolvane.log"} : std::set<std::string>{};
    EXPECT_EQ(NamesIn(Marlwick()), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LogFileTable, testing::Combine(testing::ValuesIn(kFileCases), testing::ValuesIn(kWays)),
                         NameOfFileCase);

// Another program (a viewer, a virus scanner, the search indexer) holds the
// log open while a line is written.
struct HeldCase {
    const char* name;
    DWORD sharing;        // what the other program lets others do beside it
    std::string content;  // the log's bytes: saved CR LF lines are appended to
    bool waits;           // the writer pauses for it
    bool letsGo;          // it closes the file when the writer first pauses
    Error error;
    std::string after;  // the log's bytes afterwards
};

class HeldOpen : public LogFolder, public testing::WithParamInterface<HeldCase> {};

TEST_P(HeldOpen, IsWaitedForAboutASecond)
{
    const HeldCase& c = GetParam();
    WriteBytes(LogPath(), c.content);
    HANDLE other = CreateFileW(Wide(LogPath()).c_str(), GENERIC_READ, c.sharing, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    int pauses = 0;
    services_.file.pausing = [&] {
        if (++pauses == 1 && c.letsGo) {
            CloseHandle(other);
            other = INVALID_HANDLE_VALUE;
        }
    };

    EXPECT_EQ(WriteHelpLine(), c.error);

    if (other != INVALID_HANDLE_VALUE) {
        CloseHandle(other);
    }
    EXPECT_EQ(pauses > 0, c.waits) << pauses;
    EXPECT_EQ(ReadBytes(LogPath()), c.after);
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

const std::string kAppended = kStartLine + kNew;
const std::string kReplaced = "eins\r\n" + kNew;

INSTANTIATE_TEST_SUITE_P(
    Table, HeldOpen,
    testing::Values(
        // Sharing all: nothing waits, neither appending nor replacing.
        HeldCase{"SharingAllWhileAppending", kShareAll, kStartLine, false, false, Error::none, kAppended},
        HeldCase{"SharingAllWhileReplacing", kShareAll, "eins\n", false, false, Error::none, kReplaced},
        // Without delete sharing the log cannot be replaced; it can be
        // appended to.
        HeldCase{"NoDeleteSharingWhileAppending", kShareNoDelete, kStartLine, false, false, Error::none, kAppended},
        HeldCase{"NoDeleteSharingLetGoWhileReplacing", kShareNoDelete, "eins\n", true, true, Error::none, kReplaced},
        HeldCase{"NoDeleteSharingKeptWhileReplacing", kShareNoDelete, "eins\n", true, false, Error::create, "eins\n"},
        // Sharing reading alone: the log can be read, not written.
        HeldCase{"ReadSharingLetGo", FILE_SHARE_READ, kStartLine, true, true, Error::none, kAppended},
        HeldCase{"ReadSharingKept", FILE_SHARE_READ, kStartLine, true, false, Error::create, kStartLine},
        // Sharing nothing: not even reading.
        HeldCase{"NoSharingLetGo", 0, kStartLine, true, true, Error::none, kAppended},
        HeldCase{"NoSharingKept", 0, kStartLine, true, false, Error::open, kStartLine}),
    [](const testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

// How ReplaceFile (with the backup name the writer gives it) ends, played
// through the seam with what each outcome leaves behind, by Microsoft's
// description.
enum class Outcome {
    replaced,     // success: the real ReplaceFileW
    notRemoved,   // 1175: nothing changed, the log is held
    notRenamed,   // 1176: nothing changed, the new file cannot take the name
    logSetAside,  // 1177: the log under the backup name, the new file under its own
};

struct ReplaceCase {
    const char* name;
    Outcome outcome;
    DWORD newFileSharing;  // another program holds the new file open with this sharing (kNotHeld: none)
    bool oldLogHeld;       // and the old log set aside, without sharing deletion
    bool letsGo;           // it lets go of them at the first pause
    Error error;
    std::optional<std::string> after;  // the log's bytes afterwards; none: no log
    std::set<std::string> leftBeside;  // besides the log: "new file", "old log"
};

constexpr DWORD kNotHeld = static_cast<DWORD>(-1);

class ReplaceOutcome : public LogFolder, public testing::WithParamInterface<ReplaceCase> {};

// Whatever ReplaceFile does, the old log is never lost, and what the write
// reports is what the log holds: the next write finds the failed line
// nowhere, and the line that was reported written is there.
TEST_P(ReplaceOutcome, NeverLosesTheLogAndReportsWhatItHolds)
{
    const ReplaceCase& c = GetParam();
    WriteBytes(LogPath(), "eins\n");  // old bytes that must change: the write replaces the log
    int calls = 0;
    int pauses = 0;
    std::string replacement;
    std::string oldLog;
    std::vector<HANDLE> held;
    const auto hold = [&](const std::string& path, DWORD sharing) {
        held.push_back(CreateFileW(Wide(path).c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        EXPECT_NE(held.back(), INVALID_HANDLE_VALUE) << path;
    };
    const auto letGo = [&] {
        for (const HANDLE handle : held) {
            CloseHandle(handle);
        }
        held.clear();
    };
    services_.file.replace = [&](const std::string& log, const std::string& newFile,
                                 const std::string& backup) -> std::uint32_t {
        ++calls;
        replacement = newFile;
        oldLog = backup;
        if (c.newFileSharing != kNotHeld && calls == 1) {
            hold(newFile, c.newFileSharing);  // another program (a virus scanner) opens the new file
        }
        switch (c.outcome) {
        case Outcome::replaced:
            return ReplaceFileW(Wide(log).c_str(), Wide(newFile).c_str(), Wide(backup).c_str(),
                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                       ? ERROR_SUCCESS
                       : GetLastError();
        case Outcome::notRemoved: return ERROR_UNABLE_TO_REMOVE_REPLACED;
        case Outcome::notRenamed: return ERROR_UNABLE_TO_MOVE_REPLACEMENT;
        case Outcome::logSetAside:
            EXPECT_TRUE(MoveFileExW(Wide(log).c_str(), Wide(backup).c_str(), 0));
            if (c.oldLogHeld) {
                hold(backup, kShareNoDelete);
            }
            return ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
        }
        return ERROR_GEN_FAILURE;
    };
    services_.file.pausing = [&] {
        if (++pauses == 1 && c.letsGo) {
            letGo();
        }
    };

    EXPECT_EQ(WriteHelpLine(), c.error);

    EXPECT_GE(calls, 1);
    if (c.outcome == Outcome::notRemoved || c.outcome == Outcome::notRenamed) {
        EXPECT_GT(pauses, 0);  // held: waited for
    }
    EXPECT_EQ(ReadBytes(LogPath()), c.after.value_or(""));
    EXPECT_EQ(Exists(LogPath()), c.after.has_value());
    ASSERT_FALSE(replacement.empty());
    std::set<std::string> expected;
    if (c.after) {
        expected.insert("Kolvane.log");
    }
    if (c.leftBeside.count("new file") > 0) {
        expected.insert(replacement.substr(replacement.rfind('\\') + 1));
    }
    if (c.leftBeside.count("old log") > 0) {
        expected.insert(oldLog.substr(oldLog.rfind('\\') + 1));
        EXPECT_EQ(ReadBytes(oldLog), "eins\n");  // the old log, whole
    }
    EXPECT_EQ(NamesIn(Marlwick()), expected);

    // The next write, the other programs gone, finds the log as the first
    // one reported it and adds one line.
    letGo();
    services_.file.replace = nullptr;
    services_.file.pausing = nullptr;
    EXPECT_EQ(WriteHelpLine(), Error::none);
    EXPECT_EQ(ReadBytes(LogPath()), c.error == Error::none ? kReplaced + kNew : kReplaced);
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceOutcome,
    testing::Values(
        ReplaceCase{"Replaced", Outcome::replaced, kNotHeld, false, false, Error::none, kReplaced, {}},
        // The log is held against deletion all along, or the new file cannot
        // take its name: everything stays as it was, and the new file goes.
        ReplaceCase{"LogNotRemoved", Outcome::notRemoved, kNotHeld, false, false, Error::create, "eins\n", {}},
        ReplaceCase{"NewFileNotRenamed", Outcome::notRenamed, kNotHeld, false, false, Error::create, "eins\n", {}},
        // The log set aside: the new file takes its name ...
        ReplaceCase{"LogSetAside", Outcome::logSetAside, kNotHeld, false, false, Error::none, kReplaced, {}},
        // ... once another program lets it go;
        ReplaceCase{"LogSetAsideNewFileHeldAMoment",
                    Outcome::logSetAside,
                    kShareNoDelete,
                    false,
                    true,
                    Error::none,
                    kReplaced,
                    {}},
        // ... or never: then the old log takes its name back, and the new
        // file goes once the other program lets it go;
        ReplaceCase{"LogSetAsideNewFileHeld",
                    Outcome::logSetAside,
                    kShareNoDelete,
                    false,
                    false,
                    Error::create,
                    "eins\n",
                    {"new file"}},
        // ... and where the old log cannot take it back either, it waits
        // beside, whole, and the next write takes it up.
        ReplaceCase{"LogSetAsideBothHeld",
                    Outcome::logSetAside,
                    kShareNoDelete,
                    true,
                    false,
                    Error::create,
                    std::nullopt,
                    {"new file", "old log"}}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return info.param.name; });

// What writes that stopped half-way left beside the log: an old log that
// ReplaceFile set aside (always whole: it is the log as it was), and new
// files (whole or cut off: a new file cut off at a line end cannot be told
// from a whole one, and its line was never reported written).
struct LeftoverCase {
    const char* name;
    const char* log;                                             // nullptr: no log
    std::vector<std::pair<std::string, std::string>> leftovers;  // name, bytes; the last the newest
    std::string after;
};

class Leftovers : public LogFolder, public testing::WithParamInterface<LeftoverCase> {};

TEST_P(Leftovers, AMissingLogIsTakenUpFromTheNewestOldLogAndNoNewFile)
{
    const LeftoverCase& c = GetParam();
    if (c.log != nullptr) {
        WriteBytes(LogPath(), c.log);
    }
    FILETIME time{0x10000000u, 0x01d00000u};
    for (const auto& [name, bytes] : c.leftovers) {
        const std::string path = Marlwick() + "\\" + name;
        WriteBytes(path, bytes);
        const HANDLE file = CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        ++time.dwHighDateTime;  // each a little later than the one before
        EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
        CloseHandle(file);
    }

    EXPECT_EQ(WriteHelpLine(), Error::none);

    EXPECT_EQ(ReadBytes(LogPath()), c.after);
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

const std::string kWhole = kStartLine + kNew;

INSTANTIATE_TEST_SUITE_P(
    Table, Leftovers,
    testing::Values(LeftoverCase{"NoLogOldLogAside", nullptr, {{".Kolvane.log.12.345.0.old", kWhole}}, kWhole + kNew},
                    // Whatever its last bytes: it is the log as it was.
                    LeftoverCase{"NoLogOldLogWithoutLastLineEnd",
                                 nullptr,
                                 {{".Kolvane.log.12.345.0.old", "eins"}},
                                 "eins\r\n" + kNew},
                    LeftoverCase{"NoLogNewestOldLogOfTwo",
                                 nullptr,
                                 {{".Kolvane.log.12.345.0.old", kStartLine}, {".Kolvane.log.13.346.0.old", kWhole}},
                                 kWhole + kNew},
                    // The new file of the write that stopped is newer and holds one
                    // more line, which that write never reported written.
                    LeftoverCase{"NoLogOldLogBesideItsNewFile",
                                 nullptr,
                                 {{".Kolvane.log.12.345.0.old", kStartLine}, {".Kolvane.log.12.345.0", kWhole}},
                                 kWhole},
                    // A new file alone, cut off at a line end or whole: never taken up.
                    LeftoverCase{"NoLogNewFileOnly", nullptr, {{".Kolvane.log.12.345.0", kWhole}}, kNew},
                    // The log is there: leftovers are only removed.
                    LeftoverCase{"LogThereOldAndNewBeside",
                                 "zwei\r\n",
                                 {{".Kolvane.log.12.345.0.old", kWhole}, {".Kolvane.log.13.346.0", kWhole}},
                                 "zwei\r\n" + kNew}),
    [](const testing::TestParamInfo<LeftoverCase>& info) { return info.param.name; });

// An old log set aside that another program holds, so that it cannot take
// the log's name: the writer waits for it, and makes no new log beside it.
TEST_F(LogFolder, AnOldLogThatCannotTakeTheNameIsWaitedForAndNotPassedOver)
{
    const std::string oldLog = Marlwick() + "\\.Kolvane.log.12.345.0.old";
    WriteBytes(oldLog, kWhole);
    const HANDLE other = CreateFileW(Wide(oldLog).c_str(), GENERIC_READ, kShareNoDelete, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    int pauses = 0;
    services_.file.pausing = [&] { ++pauses; };
    EXPECT_EQ(WriteHelpLine(), Error::open);
    EXPECT_GT(pauses, 0);
    EXPECT_FALSE(Exists(LogPath()));
    CloseHandle(other);

    EXPECT_EQ(WriteHelpLine(), Error::none);
    EXPECT_EQ(ReadBytes(LogPath()), kWhole + kNew);
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

// Where an append fails and the log cannot be cut back, a copy of its old
// content takes its place (through ReplaceFile), the same bytes.
TEST_F(LogFolder, AnAppendThatCannotBeCutBackLeavesACopyOfTheOldContent)
{
    WriteBytes(LogPath(), kStartLine);
    const std::uint64_t id = FileIdOf(LogPath());
    int writes = 0;
    services_.file.write = [&](LogFileHandle file, const char* data, std::size_t size) -> std::ptrdiff_t {
        if (++writes == 1) {
            return SystemWrite(file, data, std::min<std::size_t>(size, 20));  // part of the line, then none
        }
        return writes == 2 ? -1 : SystemWrite(file, data, size);
    };
    services_.file.refuses = [](LogStep step) { return step == LogStep::cutBack; };
    EXPECT_EQ(WriteHelpLine(), Error::write);
    EXPECT_EQ(ReadBytes(LogPath()), kStartLine);
    EXPECT_NE(FileIdOf(LogPath()), id);
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

// Two spellings of one path name one mutex; two paths name two.
TEST_F(LogFolder, TheMutexIsNamedAfterThePathHoweverItIsSpelt)
{
    WriteBytes(LogPath(), kStartLine);
    const std::wstring name = LogMutexName(LogPath());
    std::wstring capitals = Wide(LogPath());
    CharUpperBuffW(capitals.data(), static_cast<DWORD>(capitals.size()));
    std::string slashes = LogPath();
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    const std::string dotDot = appData_ + "\\Marlwick\\..\\Marlwick\\.\\Kolvane.log";
    for (const std::string& spelling : {Utf8FromWide(capitals), slashes, dotDot}) {
        EXPECT_EQ(LogMutexName(spelling), name) << spelling;
    }
    // Wine makes up short names too; a file system without them has none.
    wchar_t shortName[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(Wide(LogPath()).c_str(), shortName, MAX_PATH);
    if (length > 0 && length < MAX_PATH && Utf8FromWide(shortName) != LogPath()) {
        EXPECT_EQ(LogMutexName(Utf8FromWide(shortName)), name) << Utf8FromWide(shortName);
    }
    // Also for a log that does not exist yet: its folder's short name.
    const std::string secondLog = Marlwick() + "\\Zweites.log";
    wchar_t shortFolder[MAX_PATH] = {};
    const DWORD folderLength = GetShortPathNameW(Wide(Marlwick()).c_str(), shortFolder, MAX_PATH);
    if (folderLength > 0 && folderLength < MAX_PATH) {
        EXPECT_EQ(LogMutexName(Utf8FromWide(shortFolder) + "\\Zweites.log"), LogMutexName(secondLog));
    }

    EXPECT_NE(LogMutexName(secondLog), name);
    EXPECT_NE(LogMutexName(appData_ + "\\Marlwick2\\Kolvane.log"), name);
}

// The name depends on nothing but the path: no compiler's hash, no
// folder of this machine (none of this path needs to exist).
TEST(LogMutexName, IsAFixedHashOfThePathInCapitals)
{
    const std::wstring expected = L"Local\\Quirindo.Kolvane.log.72c39111665d1f77";
    EXPECT_EQ(LogMutexName("C:\\Users\\\u0141ukasz J\u00fcrgen\\AppData\\Roaming\\Marlwick\\Kolvane.log"), expected);
    EXPECT_EQ(LogMutexName("c:/users/\u0142ukasz j\u00fcrgen/appdata/roaming/x/../marlwick/kolvane.log"), expected);
}

// Run as the second writer (see main): the environment names the log.
constexpr const wchar_t* kWriterBLog = L"QUIRINDO_TEST_WRITER_B_LOG";
constexpr int kLines = 200;

// Appends kLines lines as writer `name`; true when each went in. What is
// tested is that no line is lost or torn, not how long one writer waits for
// the other: on a loaded machine a writer that adds line after line can
// hold the log for longer than a second.
bool AppendLines(const std::string& logFileName, const std::string& name)
{
    LogServices services = GermanAtNow();
    services.file.lockWait = std::chrono::seconds(60);
    try {
        for (int i = 0; i < kLines; ++i) {
            std::string logText = WritersMessage(name, i);
            WriteLog(logFileName, logText, services);
        }
        return true;
    } catch (...) {
        return false;
    }
}

// A copy of this program that writes as writer B.
class WriterB {
public:
    explicit WriterB(const std::string& logFileName)
    {
        wchar_t program[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
        SetEnvironmentVariableW(kWriterBLog, Wide(logFileName).c_str());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process_) != 0;
        SetEnvironmentVariableW(kWriterBLog, nullptr);
    }
    ~WriterB()
    {
        if (started_) {
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
    }
    WriterB(const WriterB&) = delete;
    WriterB& operator=(const WriterB&) = delete;

    // True when it started and wrote each of its lines.
    bool Succeeded()
    {
        DWORD exitCode = 1;
        return started_ && WaitForSingleObject(process_.hProcess, INFINITE) == WAIT_OBJECT_0 &&
               GetExitCodeProcess(process_.hProcess, &exitCode) && exitCode == 0;
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION process_{};
};

// Two writers (see Writers) append kLines lines each to one log at once;
// threads of one process take the named mutex in turn as processes do.
class TwoWriters : public LogFolder, public testing::WithParamInterface<Writers> {};

TEST_P(TwoWriters, LoseNoLineAndTearNone)
{
    if (GetParam() == Writers::processes) {
        WriterB other(LogPath());
        EXPECT_TRUE(AppendLines(LogPath(), "A"));
        EXPECT_TRUE(other.Succeeded());
    } else {
        bool second = false;
        std::thread other([&] { second = AppendLines(LogPath(), "B"); });
        EXPECT_TRUE(AppendLines(LogPath(), "A"));
        other.join();
        EXPECT_TRUE(second);
    }
    ExpectLinesOfTwoWriters(ReadBytes(LogPath()), kLines);
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

INSTANTIATE_TEST_SUITE_P(Table, TwoWriters, testing::ValuesIn(kWriters), NameOfWriters);

}  // namespace
}  // namespace quirindo

// The tests, or, started by TwoWriters with the log named in the
// environment, the second writer alone.
int main(int argc, char** argv)
{
    wchar_t log[32768] = {};
    if (GetEnvironmentVariableW(quirindo::kWriterBLog, log, 32768) > 0) {
        return quirindo::AppendLines(quirindo::Utf8FromWide(log), "B") ? 0 : 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return quirindo::RunTests();
}
