// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/ActivityLog.h"
#include "log/LogFileCases.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <memory>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quirindo {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct stat StatOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

mode_t ModeOf(const fs::path& path) { return StatOf(path).st_mode & 07777; }

std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Runs `body` in a child process (for what must not touch the test process:
// another user, another mount) and returns what it reported: empty when all
// went as expected, "skip: ..." when it could not be done here.
std::string InChild(const std::function<std::string()>& body)
{
    int report[2];
    if (pipe(report) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child < 0) {
        return "no fork";
    }
    if (child == 0) {
        close(report[0]);
        std::string text;
        try {
            text = body();
        } catch (const std::exception& error) {
            text = "unexpected exception: "s + error.what();
        }
        [[maybe_unused]] const ssize_t ignored = write(report[1], text.data(), text.size());
        _exit(0);
    }
    close(report[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        text += " (the child did not end normally)";
    }
    return text;
}

// What a child checks: each mismatch adds a line.
class Findings {
public:
    void Expect(bool holds, const std::string& what)
    {
        if (!holds) {
            text_ += what + "\n";
        }
    }
    template <typename T>
    void ExpectEq(const T& actual, const T& expected, const std::string& what)
    {
        if (!(actual == expected)) {
            std::ostringstream out;
            out << what << ": got [" << actual << "], expected [" << expected << "]";
            Expect(false, out.str());
        }
    }
    std::string Text() const { return text_; }

private:
    std::string text_;
};

void ExpectReport(const std::string& report)
{
    if (report.starts_with("skip: ")) {
        GTEST_SKIP() << report.substr(6);
    }
    EXPECT_EQ(report, "");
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

    std::string ExpectedMessage(Error error) const { return quirindo::ExpectedMessage(error, logFileName_); }

    // Calls WriteLog and returns the error it raised, checking its message.
    Error Write(std::string& logText, const LogServices& services)
    {
        std::string message;
        const Error error = TryWrite(logFileName_, logText, services, message);
        EXPECT_EQ(message, ExpectedMessage(error));
        return error;
    }
    Error Write(std::string& logText) { return Write(logText, services_); }

    // For a child: writes the help line and checks the error, its message
    // and the text left in logText.
    void WriteIn(Findings& findings, Error expected)
    {
        std::string logText = kHelp;
        std::string message;
        const Error error = TryWrite(logFileName_, logText, services_, message);
        findings.ExpectEq<std::string>(NameOf(error), NameOf(expected), "error");
        findings.ExpectEq(message, ExpectedMessage(expected), "message");
        findings.ExpectEq(logText, expected == Error::open ? std::string(kHelp) : kHelpLine, "logText");
    }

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

class LogFileTable : public LogFolder, public testing::WithParamInterface<std::tuple<FileCase, Way>> {};

TEST_P(LogFileTable, LeavesExactlyTheseBytes)
{
    const auto& [c, way] = GetParam();
    Use(way, services_);
    switch (c.before) {
    case Before::noFile: break;
    case Before::file:
        WriteBytes(LogPath(), c.content);
        fs::permissions(LogPath(), static_cast<fs::perms>(c.mode));
        break;
    case Before::folder: fs::create_directory(LogPath()); break;
    case Before::noMarlwick: fs::remove(Marlwick()); break;
    }
    const ino_t inode = c.before == Before::file ? StatOf(LogPath()).st_ino : 0;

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
    if (c.before == Before::file) {
        // The same file, unless old bytes had to change or the way replaces.
        const bool inPlace = c.error != Error::none || (c.after == c.content + kNew && !way.alwaysReplace);
        EXPECT_EQ(StatOf(LogPath()).st_ino == inode, inPlace);
    }
    // Nothing else: no new file is left behind.
    const std::set<std::string> expected =
        c.after || c.before == Before::folder ? std::set<std::string>{"Kolvane.log"} : std::set<std::string>{};
    EXPECT_EQ(NamesIn(Marlwick()), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LogFileTable, testing::Combine(testing::ValuesIn(kFileCases), testing::ValuesIn(kWays)),
                         NameOfFileCase);

TEST_F(LogFolder, AppendingOrReplacingKeepsTheOwnerOfTheLog)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give the log to another user";
    }
    for (const std::string& content : {kStartLine, "eins\n"s}) {
        SCOPED_TRACE(content);
        WriteBytes(LogPath(), content);
        ASSERT_EQ(chown(LogPath().c_str(), 4321, 4322), 0);
        std::string logText = kHelp;
        ASSERT_EQ(Write(logText), Error::none);
        const struct stat info = StatOf(LogPath());
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 4322u);
    }
}

TEST_F(LogFolder, ALinkAtThePathStaysAndItsTargetGetsTheLine)
{
    const fs::path target = appData_ / "elsewhere.log";
    fs::create_symlink(target, LogPath());
    for (const auto& [before, after] :
         {std::pair{kStartLine, kStartLine + kNew}, std::pair{"eins\n"s, "eins\r\n" + kNew}}) {
        SCOPED_TRACE(before);
        WriteBytes(target, before);
        std::string logText = kHelp;
        ASSERT_EQ(Write(logText), Error::none);
        EXPECT_TRUE(fs::is_symlink(LogPath()));
        EXPECT_EQ(ReadBytes(target), after);
    }
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

// A link to a file that is not there: no file is made at its target.
TEST_F(LogFolder, ALinkLeadingNowhereGivesTheCreateErrorAndStays)
{
    const fs::path target = appData_ / "nowhere.log";
    fs::create_symlink(target, LogPath());
    std::string logText = kHelp;
    EXPECT_EQ(Write(logText), Error::create);
    EXPECT_TRUE(fs::is_symlink(LogPath()));
    EXPECT_EQ(fs::read_symlink(LogPath()), target);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

// Another name of the same file (a hard link), a reader following the file
// (tail -f), its access lists and extended attributes: all stay with the log.
TEST_F(LogFolder, AHardLinkKeepsPointingAtTheLiveLog)
{
    WriteBytes(LogPath(), kStartLine);
    const fs::path other = appData_ / "Kolvane-Kopie.log";
    fs::create_hard_link(LogPath(), other);
    const ino_t inode = StatOf(LogPath()).st_ino;
    for (int line = 0; line < 2; ++line) {
        std::string logText = kHelp;
        ASSERT_EQ(Write(logText), Error::none);
    }
    EXPECT_EQ(ReadBytes(other), kStartLine + kNew + kNew);
    EXPECT_EQ(StatOf(LogPath()).st_ino, inode);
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

// A disk with room for `room` more bytes, whichever file they go to: a write
// that reaches past it writes what fits, and the next one fails.
LogWriteFunction DiskWithRoom(std::size_t& room)
{
    return [&room](LogFileHandle file, const char* data, std::size_t size) -> std::ptrdiff_t {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t written = ::write(file, data, std::min(size, room));
        room -= written > 0 ? static_cast<std::size_t>(written) : 0;
        return written;
    };
}

class FullDisk : public LogFolder, public testing::WithParamInterface<FullDiskCase> {};

// A line needs room for itself only, unless old bytes must change; a line
// that does not fit leaves no part of itself behind.
TEST_P(FullDisk, TakesALineThatFitsAndLeavesTheOldContentOtherwise)
{
    const FullDiskCase& c = GetParam();
    ino_t inode = 0;
    if (c.before) {
        WriteBytes(LogPath(), *c.before);
        fs::permissions(LogPath(), static_cast<fs::perms>(0640));
        inode = StatOf(LogPath()).st_ino;
    }
    std::size_t room = c.room;
    services_.file.write = DiskWithRoom(room);
    std::string logText = kHelp;
    EXPECT_EQ(Write(logText), c.error);
    EXPECT_EQ(logText, kHelpLine);
    if (!c.before) {
        EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{});
        return;
    }
    EXPECT_EQ(ReadBytes(LogPath()), c.error == Error::none ? *c.before + kNew : *c.before);
    EXPECT_EQ(ModeOf(LogPath()), 0640u);
    EXPECT_EQ(StatOf(LogPath()).st_ino, inode);
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

INSTANTIATE_TEST_SUITE_P(Table, FullDisk, testing::ValuesIn(kFullDiskCases),
                         [](const testing::TestParamInfo<FullDiskCase>& info) { return info.param.name; });

// Mounts a file system of 1 MiB on `folder` in a mount namespace of the
// calling process alone; returns why not where that cannot be done here.
std::string MountSmallDisk(const fs::path& folder)
{
    if (unshare(CLONE_NEWNS) != 0) {
        // Without the right to mount: a user namespace gives it.
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return "skip: no mount namespace here (" + std::string(strerror(errno)) + "); FullDisk covers it";
        }
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("quirindo-test", folder.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) {
        return "skip: cannot mount a small disk here (" + std::string(strerror(errno)) + "); FullDisk covers it";
    }
    return "";
}

// The same on a real file system that fills up: a log larger than the room
// left takes its line; on a full disk the line's first bytes fit into the
// log's last block, the rest does not, and the file is cut back.
TEST_F(LogFolder, OnASmallRealDiskTheLogTakesWhatFitsAndNoTornLine)
{
    ExpectReport(InChild([&]() -> std::string {
        const std::string why = MountSmallDisk(Marlwick());
        if (!why.empty()) {
            return why;
        }
        Findings findings;
        // 600 KiB of 1 MiB, less the line, less 20 bytes short of a block.
        std::string log = SavedLogOf(600 * 1024);
        std::size_t fill = (4096 - (log.size() + kNew.size() + 20) % 4096) % 4096;
        fill += fill < 2 ? 4096 : 0;
        log.insert(0, std::string(fill - 2, 'x') + "\r\n");
        WriteBytes(LogPath(), log);
        WriteIn(findings, Error::none);
        findings.Expect(ReadBytes(LogPath()) == log + kNew, "the line did not go in");

        const std::string before = ReadBytes(LogPath());
        findings.ExpectEq(before.size() % 4096, std::size_t{4096 - 20}, "the log's last block");
        {
            std::ofstream filler(Marlwick() / "Rest", std::ios::binary);
            const std::string block(4096, 'r');
            while (filler.write(block.data(), block.size())) {}
        }
        WriteIn(findings, Error::write);
        findings.Expect(ReadBytes(LogPath()) == before, "the log changed");
        findings.ExpectEq(NamesIn(Marlwick()).size(), std::size_t{2}, "names in Marlwick");

        // Old bytes that must change need room for a whole copy: none here.
        fs::remove(Marlwick() / "Rest");
        const std::string lfLog = SavedLogOf(600 * 1024) + "eins\n";
        WriteBytes(LogPath(), lfLog);
        WriteIn(findings, Error::write);
        findings.Expect(ReadBytes(LogPath()) == lfLog, "the log to normalise changed");
        findings.ExpectEq(NamesIn(Marlwick()).size(), std::size_t{1}, "names in Marlwick");
        return findings.Text();
    }));
}

// A writer that fails with a stale EINTR left in errno has failed: the write
// is not tried again and again.
TEST_F(LogFolder, AFailingWriterIsNotCalledAgain)
{
    WriteBytes(LogPath(), kStartLine);
    int calls = 0;
    services_.file.write = [&](LogFileHandle, const char*, std::size_t) -> std::ptrdiff_t {
        errno = ++calls == 1 ? EINTR : 0;
        return -1;
    };
    std::string logText = kHelp;
    EXPECT_EQ(Write(logText), Error::write);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ReadBytes(LogPath()), kStartLine);
}

class RefusedStep : public LogFolder, public testing::WithParamInterface<RefusedCase> {};

// Whatever step the system refuses, the log stays as it was and nothing is
// left beside it.
TEST_P(RefusedStep, LeavesTheLogAsItWas)
{
    const RefusedCase& c = GetParam();
    Use(c.way, services_);
    ino_t inode = 0;
    if (c.before) {
        WriteBytes(LogPath(), *c.before);
        inode = StatOf(LogPath()).st_ino;
    }
    const auto named = services_.file.refuses;
    services_.file.refuses = [&](LogStep step) { return step == c.refused || (named && named(step)); };
    std::string logText = kHelp;
    EXPECT_EQ(Write(logText), c.error);
    if (c.before) {
        EXPECT_EQ(ReadBytes(LogPath()), *c.before);
        EXPECT_EQ(StatOf(LogPath()).st_ino, inode);
        EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
    } else {
        EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedStep, testing::ValuesIn(kRefusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// After a replace the old log is gone whatever happens next: a folder that
// cannot be flushed then fails nothing, and the write says so.
TEST_F(LogFolder, AReplacedLogIsTheNewFileEvenWhereItsFolderCannotBeFlushed)
{
    WriteBytes(LogPath(), "eins\n");
    services_.file.refuses = [](LogStep step) { return step == LogStep::folderFlush; };
    std::string logText = kHelp;
    EXPECT_EQ(Write(logText), Error::none);
    EXPECT_EQ(ReadBytes(LogPath()), "eins\r\n" + kNew);
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

// A disk that fails once: the first write takes only `part` bytes and the
// next one fails; every write after that goes through.
LogWriteFunction FailingOnce(std::size_t part)
{
    return [part, calls = std::make_shared<int>(0)](LogFileHandle file, const char* data,
                                                    std::size_t size) -> std::ptrdiff_t {
        switch ((*calls)++) {
        case 0: return ::write(file, data, std::min(size, part));
        case 1: errno = EIO; return -1;
        default: return ::write(file, data, size);
        }
    };
}

// An append that fails after part of the line went in (or after all of it,
// when the flush fails), and what takes the part back again.
struct TakeBackCase {
    const char* name;
    std::size_t part;              // bytes of the line that go in; all: the flush fails
    std::vector<LogStep> refused;  // steps the system refuses all along
    bool sameFile;                 // the log is the same file afterwards
    bool partStays;                // the part stays after the old content
};

class TakeBack : public LogFolder, public testing::WithParamInterface<TakeBackCase> {};

TEST_P(TakeBack, KeepsTheOldContentWhole)
{
    const TakeBackCase& c = GetParam();
    WriteBytes(LogPath(), kStartLine);
    const ino_t inode = StatOf(LogPath()).st_ino;
    if (c.part < kNew.size()) {
        services_.file.write = FailingOnce(c.part);
    }
    int flushes = 0;
    services_.file.refuses = [&](LogStep step) {
        const bool failedFlush = step == LogStep::flush && c.part == kNew.size() && ++flushes == 1;
        return failedFlush || std::find(c.refused.begin(), c.refused.end(), step) != c.refused.end();
    };
    std::string logText = kHelp;
    EXPECT_EQ(Write(logText), Error::write);
    EXPECT_EQ(ReadBytes(LogPath()), c.partStays ? kStartLine + kNew.substr(0, c.part) : kStartLine);
    EXPECT_EQ(StatOf(LogPath()).st_ino == inode, c.sameFile);
    EXPECT_EQ(ModeOf(LogPath()), 0644u);
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, TakeBack,
    testing::Values(
        TakeBackCase{"PartCutOff", 20, {}, true, false},
        TakeBackCase{"UnflushedLineCutOff", kNew.size(), {}, true, false},
        // A copy of the old content in its place, the same bytes.
        TakeBackCase{"CopyWhereNoCutBack", 20, {LogStep::cutBack}, false, false},
        TakeBackCase{"CopyOfUnflushedWhereNoCutBack", kNew.size(), {LogStep::cutBack}, false, false},
        // Neither: what went in stays, after all of the old content.
        TakeBackCase{"PartStaysWhereNeither", 20, {LogStep::cutBack, LogStep::commit}, true, true},
        TakeBackCase{"UnflushedLineStaysWhereNeither", kNew.size(), {LogStep::cutBack, LogStep::commit}, true, true}),
    [](const testing::TestParamInfo<TakeBackCase>& info) { return info.param.name; });

// A file system without locks (the lock refused, as where it offers none):
// the line goes to the end in one step, old line ends stay, and nothing is
// taken back after a failure, since another copy may have written after
// the old content meanwhile.
struct UnlockedCase {
    const char* name;
    std::optional<std::string> before;  // none: no file yet
    bool alwaysReplace;                 // the way that replaces where it can
    std::size_t part;                   // bytes of the line that go in before a failure; 0: no failure
    Error error;
    std::string after;
};

class WithoutLocks : public LogFolder, public testing::WithParamInterface<UnlockedCase> {};

TEST_P(WithoutLocks, AppendsAtTheEndAndTakesNothingBack)
{
    const UnlockedCase& c = GetParam();
    ino_t inode = 0;
    if (c.before) {
        WriteBytes(LogPath(), *c.before);
        inode = StatOf(LogPath()).st_ino;
    }
    services_.file.alwaysReplace = c.alwaysReplace;
    services_.file.refuses = [](LogStep step) { return step == LogStep::lock; };
    if (c.part > 0) {
        services_.file.write = FailingOnce(c.part);
    }
    std::string logText = kHelp;
    EXPECT_EQ(Write(logText), c.error);
    EXPECT_EQ(ReadBytes(LogPath()), c.after);
    if (c.before) {
        EXPECT_EQ(StatOf(LogPath()).st_ino, inode);
    }
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, WithoutLocks,
    testing::Values(UnlockedCase{"CrLfLines", kStartLine, false, 0, Error::none, kStartLine + kNew},
                    UnlockedCase{"LfLinesStay", "eins\n\nzwei\n", false, 0, Error::none, "eins\n\nzwei\n" + kNew},
                    UnlockedCase{"LoneCrStays", "eins\r", false, 0, Error::none, "eins\r" + kNew},
                    UnlockedCase{"LastLineGetsAnEnd", "eins\nzwei", false, 0, Error::none, "eins\nzwei\r\n" + kNew},
                    UnlockedCase{"NotReplaced", "eins\n", true, 0, Error::none, "eins\n" + kNew},
                    UnlockedCase{"NoFileYet", std::nullopt, false, 0, Error::none, kNew},
                    UnlockedCase{"PartStays", kStartLine, false, 20, Error::write, kStartLine + kNew.substr(0, 20)},
                    UnlockedCase{"FileMadeForTheLineStays", std::nullopt, false, 20, Error::write, kNew.substr(0, 20)}),
    [](const testing::TestParamInfo<UnlockedCase>& info) { return info.param.name; });

// The folder belongs to another user; the log itself may be written.
TEST_F(LogFolder, AFolderTheUserCannotWriteStillTakesLinesIntoAWritableLog)
{
    fs::permissions(appData_, static_cast<fs::perms>(0755));
    fs::permissions(Marlwick(), static_cast<fs::perms>(0555));
    const auto asAnotherUser = [&](const std::string& before, Error error, const std::string& after) {
        WriteBytes(LogPath(), before);
        fs::permissions(LogPath(), static_cast<fs::perms>(0666));
        return InChild([&]() -> std::string {
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
                return "skip: cannot become the user nobody";
            }
            Findings findings;
            findings.Expect(access(Marlwick().c_str(), W_OK) != 0, "the folder is writable");
            WriteIn(findings, error);
            findings.Expect(ReadBytes(LogPath()) == after, "the log holds other bytes");
            findings.ExpectEq(NamesIn(Marlwick()).size(), std::size_t{1}, "names in Marlwick");
            return findings.Text();
        });
    };
    ExpectReport(asAnotherUser(kStartLine, Error::none, kStartLine + kNew));
    // Old bytes that must change need a new file beside the log: not here.
    ExpectReport(asAnotherUser("eins\n", Error::create, "eins\n"));
}

// Another program (here: another process) holds the log locked and does
// not let go: the writer gives up after a while with the open error.
TEST_F(LogFolder, ALockHeldByAnotherProgramGivesTheOpenErrorAfterAWhile)
{
    WriteBytes(LogPath(), kStartLine);
    int locked[2];
    int release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(locked[0]);
        close(release[1]);
        const int fd = open(LogPath().c_str(), O_RDONLY);
        if (fd < 0 || flock(fd, LOCK_EX) != 0) {
            _exit(1);
        }
        [[maybe_unused]] const ssize_t ignored = write(locked[1], "L", 1);
        // Holds the lock until released, 20 s at most: long enough to see a
        // writer that would wait without bound.
        pollfd wait{release[0], POLLIN, 0};
        poll(&wait, 1, 20000);
        _exit(0);
    }
    close(locked[1]);
    close(release[0]);
    char signal = 0;
    ASSERT_EQ(read(locked[0], &signal, 1), 1);
    close(locked[0]);

    std::string logText = kHelp;
    EXPECT_EQ(Write(logText), Error::open);
    EXPECT_EQ(logText, kHelp);
    EXPECT_EQ(ReadBytes(LogPath()), kStartLine);

    close(release[1]);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Once the other lets go, the line goes in.
    logText = kHelp;
    EXPECT_EQ(Write(logText), Error::none);
    EXPECT_EQ(ReadBytes(LogPath()), kStartLine + kNew);
}

// A write killed after its new file got a name and before the rename leaves
// that file behind: the next write removes it, and nothing else.
TEST_F(LogFolder, TheNextWriteRemovesWhatAKilledWriteLeftAndNothingElse)
{
    WriteBytes(LogPath(), "eins\n");  // old bytes that must change: the write replaces the log
    // Killed once with an unnamed new file, named just before the rename,
    // once with a named one; the second write removes what the first left.
    std::string leftover;
    for (const Way& way : {kAsChosen, kReplacingNamedByteByByte}) {
        LogServices killed = services_;
        Use(way, killed);
        const auto named = killed.file.refuses;
        killed.file.refuses = [named](LogStep step) {
            if (step == LogStep::commit) {
                _exit(0);
            }
            return named && named(step);
        };
        ASSERT_EQ(InChild([&] {
                      std::string logText = kHelp;
                      std::string message;
                      TryWrite(logFileName_, logText, killed, message);
                      return "not killed: " + message;
                  }),
                  "");
        std::set<std::string> left = NamesIn(Marlwick());
        left.erase("Kolvane.log");
        ASSERT_EQ(left.size(), 1u) << way.name;
        EXPECT_NE(*left.begin(), leftover);
        leftover = *left.begin();
        EXPECT_TRUE(testing::internal::RE::FullMatch(leftover, R"(\.Kolvane\.log\.[0-9]+\.[0-9]+\.[0-9]+)"))
            << leftover;
        EXPECT_EQ(ReadBytes(Marlwick() / leftover), "eins\r\n" + kNew);
        EXPECT_EQ(ReadBytes(LogPath()), "eins\n");
    }

    // Not ours, or not a file.
    const std::set<std::string> others{".Kolvane.log.backup", ".Kolvane.log.1.2",    ".Kolvane.log.1.2.3.4",
                                       ".Kolvane.log.1.x.3",  "Kolvane.log.1.2.3",   ".Kolvane.log.4.5.6",
                                       ".Kolvane.log.7.8.9",  ".Kolvane.log.-1.2.3", "notizen.txt"};
    for (const std::string& name : others) {
        if (name == ".Kolvane.log.4.5.6") {
            fs::create_directory(Marlwick() / name);
        } else if (name == ".Kolvane.log.7.8.9") {
            fs::create_symlink("Kolvane.log", Marlwick() / name);
        } else {
            WriteBytes(Marlwick() / name, "fremd");
        }
    }
    std::string logText = kHelp;
    ASSERT_EQ(Write(logText), Error::none);
    std::set<std::string> expected = others;
    expected.insert("Kolvane.log");
    EXPECT_EQ(NamesIn(Marlwick()), expected);
    EXPECT_EQ(ReadBytes(LogPath()), "eins\r\n" + kNew);
    EXPECT_EQ(ReadBytes(Marlwick() / "notizen.txt"), "fremd");
}

// Two writers (see Writers) append 500 lines each to one log at once, on a
// file system with locks and on one without (the lock refused).
class TwoWriters : public LogFolder, public testing::WithParamInterface<std::tuple<Writers, bool>> {
protected:
    static constexpr int kLines = 500;

    void SetUp() override
    {
        LogFolder::SetUp();
        // What is tested is that no line is lost or torn, not how long one
        // writer waits for the other: on a loaded machine a writer that adds
        // line after line can hold the lock for longer than a second.
        services_.file.lockWait = std::chrono::seconds(60);
        if (!std::get<1>(GetParam())) {
            services_.file.refuses = [](LogStep step) { return step == LogStep::lock; };
        }
    }

    // True when every line went in without an error.
    bool Append(const std::string& name)
    {
        try {
            for (int i = 0; i < kLines; ++i) {
                std::string logText = WritersMessage(name, i);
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
    if (std::get<0>(GetParam()) == Writers::processes) {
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

    ExpectLinesOfTwoWriters(ReadBytes(LogPath()), kLines);
    EXPECT_EQ(NamesIn(Marlwick()), std::set<std::string>{"Kolvane.log"});
}

INSTANTIATE_TEST_SUITE_P(Table, TwoWriters, testing::Combine(testing::ValuesIn(kWriters), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Writers, bool>>& info) {
                             return NameOfWriters({std::get<0>(info.param), info.index}) +
                                    (std::get<1>(info.param) ? "_Locked" : "_WithoutLocks");
                         });

}  // namespace
}  // namespace quirindo
