// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/ActivityLog.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quirindo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr LocalDateTime kNow{2008, 3, 14, 9, 7, 5, 0};
constexpr const char* kHelp = " wurde die Hilfe aufgerufen !";
const std::string kHelpLine = "Am 14.03.2008 um 09:07:05  wurde die Hilfe aufgerufen !";

enum class Error { none, open, create, write };

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

mode_t ModeOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A fresh folder standing for the application-data folder, holding the
// folder Marlwick; the German formats and a fixed clock.
class LogFolder : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quirindo-log-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        appData_ = pattern;
        fs::create_directory(Marlwick());
        logFileName_ = LogFileNameIn(appData_.string());
        oldUmask_ = umask(022);
        german_ = LocaleDateTimeFormat::Load("de_DE.UTF-8");
        ASSERT_NE(german_, nullptr) << "de_DE.UTF-8 is not installed (./check generates it)";
        services_.formats = german_.get();
        services_.readClock = [] { return kNow; };
    }
    void TearDown() override
    {
        umask(oldUmask_);
        std::error_code ignored;
        fs::permissions(Marlwick(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(appData_, ignored);
    }

    fs::path Marlwick() const { return appData_ / "Marlwick"; }
    fs::path LogPath() const { return logFileName_; }

    static std::string OpenMessage(const std::string& path) { return "Datei " + path + " kann nicht geöffnet werden"; }
    static std::string CreateMessage(const std::string& path)
    {
        return "Datei " + path + " kann nicht erstellt werden";
    }

    // Calls WriteLog and returns the error it raised, checking its message.
    Error Write(std::string& logText, const LogServices& services)
    {
        try {
            WriteLog(logFileName_, logText, services);
            return Error::none;
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.what(), OpenMessage(logFileName_));
            return Error::open;
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.what(), CreateMessage(logFileName_));
            return Error::create;
        } catch (const EWriteError& error) {
            EXPECT_STREQ(error.what(), "Stream-Write-Fehler");
            return Error::write;
        }
    }
    Error Write(std::string& logText) { return Write(logText, services_); }

    fs::path appData_;
    std::string logFileName_;
    mode_t oldUmask_ = 022;
    std::unique_ptr<LocaleDateTimeFormat> german_;
    LogServices services_;
};

TEST(LogFileNameIn, AppendsMarlwickAndKolvaneLogToTheFolder)
{
    EXPECT_EQ(LogFileNameIn("/home/anna/.local/share"), "/home/anna/.local/share/Marlwick/Kolvane.log");
}

// What stands at the log's path before the write.
enum class Before { noFile, file, folder, noMarlwick };

struct FileCase {
    const char* name;
    Before before;
    std::string content;  // the file's bytes before, when there is a file
    mode_t mode;          // the file's permissions before
    Error error;
    std::optional<std::string> after;  // the file's bytes afterwards; none: no file
};

class LogFileTable : public LogFolder, public testing::WithParamInterface<FileCase> {};

TEST_P(LogFileTable, LeavesExactlyTheseBytes)
{
    const FileCase& c = GetParam();
    switch (c.before) {
    case Before::noFile: break;
    case Before::file:
        WriteBytes(LogPath(), c.content);
        fs::permissions(LogPath(), static_cast<fs::perms>(c.mode));
        break;
    case Before::folder: fs::create_directory(LogPath()); break;
    case Before::noMarlwick: fs::remove(Marlwick()); break;
    }

    std::string logText = kHelp;
    EXPECT_EQ(Write(logText), c.error);

    // After an open error the message stays; otherwise it became the line.
    EXPECT_EQ(logText, c.error == Error::open ? std::string(kHelp) : kHelpLine);
    if (c.before == Before::noMarlwick) {
        EXPECT_FALSE(fs::exists(Marlwick()));
        return;
    }
    if (c.before == Before::folder) {
        EXPECT_TRUE(fs::is_directory(LogPath()));
        EXPECT_TRUE(fs::is_empty(LogPath()));
    } else if (c.after) {
        EXPECT_EQ(ReadBytes(LogPath()), *c.after);
        EXPECT_EQ(ModeOf(LogPath()), c.before == Before::noFile ? 0644 : c.mode);
    } else {
        EXPECT_FALSE(fs::exists(LogPath()));
    }
    // Nothing else: no temporary file is left behind.
    const std::set<std::string> expected =
        c.after || c.before == Before::folder ? std::set<std::string>{"Kolvane.log"} : std::set<std::string>{};
    EXPECT_EQ(NamesIn(Marlwick()), expected);
}

const std::string kNew = kHelpLine + "\r\n";
const std::string kStartLine = "Am 13.03.2008 um 10:00:00 wurde das Programm gestartet. \r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, LogFileTable,
    testing::Values(
        FileCase{"NoFileYet", Before::noFile, "", 0, Error::none, kNew},
        FileCase{"EmptyFile", Before::file, "", 0644, Error::none, kNew},
        FileCase{"CrLfLinesKept", Before::file, kStartLine, 0644, Error::none, kStartLine + kNew},
        FileCase{"LfOnlyWithEmptyLines", Before::file, "eins\n\nzwei\n", 0644, Error::none,
                 "eins\r\n\r\nzwei\r\n" + kNew},
        FileCase{"CrOnlyWithEmptyLines", Before::file, "eins\r\r\rzwei\r", 0644, Error::none,
                 "eins\r\n\r\n\r\nzwei\r\n" + kNew},
        FileCase{"MixedEndsAndNoLastEnd", Before::file, "eins\r\nzwei\n\rdrei\r\r\nvier", 0644, Error::none,
                 "eins\r\nzwei\r\n\r\ndrei\r\n\r\nvier\r\n" + kNew},
        FileCase{"OnlyLineEnds", Before::file, "\n\r\n\r", 0644, Error::none, "\r\n\r\n\r\n" + kNew},
        FileCase{"Windows1252AndNulKept", Before::file,
                 "Gr\xfc\xdf Gott \xe4\xf6\xfc\xc4\xd6\xdc\r\nmit\0Null\nund \xff\xfe\x80 \xc3("s, 0644, Error::none,
                 "Gr\xfc\xdf Gott \xe4\xf6\xfc\xc4\xd6\xdc\r\nmit\0Null\r\nund \xff\xfe\x80 \xc3(\r\n"s + kNew},
        FileCase{"PermissionsKept", Before::file, kStartLine, 0640, Error::none, kStartLine + kNew},
        FileCase{"ReadOnlyFile", Before::file, "alt\n", 0444, Error::create, "alt\n"},
        FileCase{"NoReadPermission", Before::file, "alt\n", 0200, Error::open, "alt\n"},
        FileCase{"FolderAtThePath", Before::folder, "", 0, Error::create, std::nullopt},
        FileCase{"MissingMarlwick", Before::noMarlwick, "", 0, Error::create, std::nullopt}),
    [](const testing::TestParamInfo<FileCase>& info) { return info.param.name; });

TEST_F(LogFolder, ReplacingKeepsTheOwnerOfTheLog)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give the log to another user";
    }
    WriteBytes(LogPath(), kStartLine);
    ASSERT_EQ(chown(LogPath().c_str(), 4321, 4322), 0);
    std::string logText = kHelp;
    ASSERT_EQ(Write(logText), Error::none);
    struct stat info {};
    ASSERT_EQ(stat(LogPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
}

TEST_F(LogFolder, ALinkAtThePathStaysAndItsTargetGetsTheLine)
{
    const fs::path target = appData_ / "elsewhere.log";
    WriteBytes(target, kStartLine);
    fs::create_symlink(target, LogPath());
    std::string logText = kHelp;
    ASSERT_EQ(Write(logText), Error::none);
    EXPECT_TRUE(fs::is_symlink(LogPath()));
    EXPECT_EQ(ReadBytes(target), kStartLine + kNew);
}

struct CatalogueCase {
    const char* name;
    const char* message;
    const char* line;
};

class Catalogue : public LogFolder, public testing::WithParamInterface<CatalogueCase> {};

// Two blanks after the time except in the start line; the start and the
// summary line end with a blank.
TEST_P(Catalogue, GivesTheLine)
{
    const CatalogueCase& c = GetParam();
    std::string logText = c.message;
    ASSERT_EQ(Write(logText), Error::none);
    EXPECT_EQ(logText, c.line);
    EXPECT_EQ(ReadBytes(LogPath()), c.line + "\r\n"s);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Catalogue,
    testing::Values(CatalogueCase{"Start", "wurde das Programm gestartet. ",
                                  "Am 14.03.2008 um 09:07:05 wurde das Programm gestartet. "},
                    CatalogueCase{"Help", " wurde die Hilfe aufgerufen !",
                                  "Am 14.03.2008 um 09:07:05  wurde die Hilfe aufgerufen !"},
                    CatalogueCase{"ToHard", " wurde auf Schwer umgeschaltet !",
                                  "Am 14.03.2008 um 09:07:05  wurde auf Schwer umgeschaltet !"},
                    CatalogueCase{"ToEasy", " wurde auf Leicht umgeschaltet !",
                                  "Am 14.03.2008 um 09:07:05  wurde auf Leicht umgeschaltet !"},
                    CatalogueCase{
                        "Summary",
                        " wurden 3 Spiele gemacht. Davon waren | 2 Level Leicht i.O. | 0 Level Leicht n.i.O. | "
                        "0Level Schwer i.O. | 1 Level Schwer n.i.O. ",
                        "Am 14.03.2008 um 09:07:05  wurden 3 Spiele gemacht. Davon waren | 2 Level Leicht i.O. | "
                        "0 Level Leicht n.i.O. | 0Level Schwer i.O. | 1 Level Schwer n.i.O. "},
                    CatalogueCase{"End", " wurde das Programm beendet !",
                                  "Am 14.03.2008 um 09:07:05  wurde das Programm beendet !"}),
    [](const testing::TestParamInfo<CatalogueCase>& info) { return info.param.name; });

TEST_F(LogFolder, AtMidnightTheTimeIsReadBeforeTheDate)
{
    std::vector<LocalDateTime> readings{{2008, 3, 14, 23, 59, 59, 999}, {2008, 3, 15, 0, 0, 0, 0}};
    std::size_t next = 0;
    services_.readClock = [&] { return readings.at(next++); };
    std::string logText = kHelp;
    ASSERT_EQ(Write(logText), Error::none);
    EXPECT_EQ(next, 2u);
    EXPECT_EQ(logText, "Am 15.03.2008 um 23:59:59  wurde die Hilfe aufgerufen !");
}

TEST_F(LogFolder, WithoutSeamsUsesTheClockAndTheUsersSettings)
{
    const char* old = std::getenv("LC_ALL");
    const std::optional<std::string> oldAll = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    std::string logText = kHelp;
    try {
        WriteLog(logFileName_, logText);
    } catch (const Exception& error) {
        ADD_FAILURE() << error.what();
    }
    oldAll ? setenv("LC_ALL", oldAll->c_str(), 1) : unsetenv("LC_ALL");

    const std::string pattern = R"(Am [0-3][0-9]\.[01][0-9]\.20[0-9][0-9] um [0-2][0-9]:[0-5][0-9]:[0-6][0-9]  )"
                                R"(wurde die Hilfe aufgerufen !)";
    EXPECT_TRUE(testing::internal::RE::FullMatch(logText, pattern)) << logText;
    EXPECT_EQ(ReadBytes(LogPath()), logText + "\r\n");
}

struct FailingWriteCase {
    const char* name;
    std::optional<std::string> before;  // none: no file yet
};

class FailingWrite : public LogFolder, public testing::WithParamInterface<FailingWriteCase> {};

// The disk takes half of the first write and then nothing more.
TEST_P(FailingWrite, LeavesTheOldContentAndRaisesTheWriteError)
{
    const FailingWriteCase& c = GetParam();
    if (c.before) {
        WriteBytes(LogPath(), *c.before);
        fs::permissions(LogPath(), static_cast<fs::perms>(0640));
    }
    bool full = false;
    services_.write = [&](LogFileHandle file, const char* data, std::size_t size) -> std::ptrdiff_t {
        if (full) {
            errno = ENOSPC;
            return -1;
        }
        full = true;
        return ::write(file, data, size / 2);
    };
    std::string logText = kHelp;
    EXPECT_EQ(Write(logText), Error::write);
    EXPECT_EQ(logText, kHelpLine);
    if (c.before) {
        EXPECT_EQ(ReadBytes(LogPath()), *c.before);
        EXPECT_EQ(ModeOf(LogPath()), 0640u);
        EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
    } else {
        EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FailingWrite,
                         testing::Values(FailingWriteCase{"ExistingLog", "eins\nzwei\r\n" + kStartLine},
                                         FailingWriteCase{"NoFileYet", std::nullopt}),
                         [](const testing::TestParamInfo<FailingWriteCase>& info) { return info.param.name; });

// Two writers append 500 lines each to one log at the same time; each call
// opens the file anew, so threads hold separate file handles.
enum class Writers { processes, threads };

class TwoWriters : public LogFolder, public testing::WithParamInterface<Writers> {
protected:
    static constexpr int kLines = 500;

    // True when every line went in without an error.
    bool Append(const std::string& name)
    {
        try {
            for (int i = 0; i < kLines; ++i) {
                std::string logText = " " + name + " " + std::to_string(i);
                WriteLog(logFileName_, logText, services_);
            }
            return true;
        } catch (...) {
            return false;
        }
    }
};

TEST_P(TwoWriters, LoseNoLineAndTearNone)
{
    if (GetParam() == Writers::processes) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            _exit(Append("B") ? 0 : 1);
        }
        EXPECT_TRUE(Append("A"));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
        bool second = false;
        std::thread other([&] { second = Append("B"); });
        EXPECT_TRUE(Append("A"));
        other.join();
        EXPECT_TRUE(second);
    }

    const std::string bytes = ReadBytes(LogPath());
    ASSERT_TRUE(bytes.ends_with("\r\n"));
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 2u * kLines);
    int nextA = 0;
    int nextB = 0;
    for (const std::string& line : lines) {
        const std::string expectedA = "Am 14.03.2008 um 09:07:05  A " + std::to_string(nextA);
        const std::string expectedB = "Am 14.03.2008 um 09:07:05  B " + std::to_string(nextB);
        if (line == expectedA) {
            ++nextA;
        } else if (line == expectedB) {
            ++nextB;
        } else {
            ADD_FAILURE() << "torn or out of order: [" << line << "]";
        }
    }
    EXPECT_EQ(nextA, kLines);
    EXPECT_EQ(nextB, kLines);
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

INSTANTIATE_TEST_SUITE_P(Table, TwoWriters, testing::Values(Writers::processes, Writers::threads),
                         [](const testing::TestParamInfo<Writers>& info) {
                             return info.param == Writers::processes ? "Processes" : "Threads";
                         });

}  // namespace
}  // namespace quirindo
