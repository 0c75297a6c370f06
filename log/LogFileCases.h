// SPDX-License-Identifier: GPL-3.0-or-later
// LogFileCases: the cases the log writer's tests run on every system: the
// lines they write, the ways a line can go into the file, what stands at the
// log's path before a write with the error and the bytes it leaves, a disk
// that fills up, the steps the system may refuse; and the check of a log that
// two writers wrote at once. Each system's test file sets them up with its
// own calls.
#pragma once

#include "log/ActivityLog.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quirindo {

using namespace std::string_literals;

inline constexpr LocalDateTime kNow{2008, 3, 14, 9, 7, 5, 0};
inline constexpr const char* kHelp = " wurde die Hilfe aufgerufen !";
inline const std::string kHelpLine = "Am 14.03.2008 um 09:07:05  wurde die Hilfe aufgerufen !";
inline const std::string kNew = kHelpLine + "\r\n";
inline const std::string kStartLine = "Am 13.03.2008 um 10:00:00 wurde das Programm gestartet. \r\n";

enum class Error { none, open, create, write };

inline const char* NameOf(Error error)
{
    switch (error) {
    case Error::none: return "none";
    case Error::open: return "open";
    case Error::create: return "create";
    case Error::write: return "write";
    }
    return "?";
}

// The message of the error that writing to the log at `logFileName` raised.
inline std::string ExpectedMessage(Error error, const std::string& logFileName)
{
    switch (error) {
    case Error::none: return "";
    case Error::open: return "Datei " + logFileName + " kann nicht geöffnet werden";
    case Error::create: return "Datei " + logFileName + " kann nicht erstellt werden";
    case Error::write: return "Stream-Write-Fehler";
    }
    return "";
}

// Calls WriteLog and returns the error it raised; `message` gets its text.
inline Error TryWrite(const std::string& logFileName, std::string& logText, const LogServices& services,
                      std::string& message)
{
    try {
        WriteLog(logFileName, logText, services);
        return Error::none;
    } catch (const EFOpenError& error) {
        message = error.what();
        return Error::open;
    } catch (const EFCreateError& error) {
        message = error.what();
        return Error::create;
    } catch (const EWriteError& error) {
        message = error.what();
        return Error::write;
    }
}

// The ways a line can go into the file. The byte-exact table runs on each.
struct Way {
    const char* name;
    bool alwaysReplace;  // false: appended where the old bytes stay, else replaced
    bool namedFile;      // the new file that replaces the log has a name from the start
    std::size_t blockSize;
};

// One byte at a time, so that every line end meets the edge of a block.
inline const Way kAsChosen{"AsChosen", false, false, 64 * 1024};
inline const Way kAsChosenByteByByte{"AsChosenByteByByte", false, false, 1};
inline const Way kReplacing{"Replacing", true, false, 64 * 1024};
inline const Way kReplacingNamedByteByByte{"ReplacingNamedByteByByte", true, true, 1};
inline const Way kWays[] = {kAsChosen, kAsChosenByteByByte, kReplacing, kReplacingNamedByteByByte};

inline void Use(const Way& way, LogServices& services)
{
    services.file.alwaysReplace = way.alwaysReplace;
    services.file.blockSize = way.blockSize;
    if (way.namedFile) {
        // As where the system offers no unnamed files.
        services.file.refuses = [](LogStep step) { return step == LogStep::unnamedFile; };
    }
}

// What stands at the log's path before the write.
enum class Before { noFile, file, folder, noMarlwick };

struct FileCase {
    const char* name;
    Before before;
    std::string content;  // the file's bytes before, when there is a file
    unsigned mode;        // the file's permission bits before
    Error error;
    std::optional<std::string> after;  // the file's bytes afterwards; none: no file
};

inline const std::vector<FileCase> kFileCases = {
    {"NoFileYet", Before::noFile, "", 0, Error::none, kNew},
    {"EmptyFile", Before::file, "", 0644, Error::none, kNew},
    {"CrLfLinesKept", Before::file, kStartLine, 0644, Error::none, kStartLine + kNew},
    {"LfOnlyWithEmptyLines", Before::file, "eins\n\nzwei\n", 0644, Error::none, "eins\r\n\r\nzwei\r\n" + kNew},
    {"CrOnlyWithEmptyLines", Before::file, "eins\r\r\rzwei\r", 0644, Error::none, "eins\r\n\r\n\r\nzwei\r\n" + kNew},
    {"MixedEndsAndNoLastEnd", Before::file, "eins\r\nzwei\n\rdrei\r\r\nvier", 0644, Error::none,
     "eins\r\nzwei\r\n\r\ndrei\r\n\r\nvier\r\n" + kNew},
    {"CrLfLinesButNoLastEnd", Before::file, "eins\r\nzwei", 0644, Error::none, "eins\r\nzwei\r\n" + kNew},
    {"CrLfLinesThenALoneCr", Before::file, "eins\r\nzwei\r\n\r", 0644, Error::none, "eins\r\nzwei\r\n\r\n" + kNew},
    {"OnlyLineEnds", Before::file, "\n\r\n\r", 0644, Error::none, "\r\n\r\n\r\n" + kNew},
    {"Windows1252AndNulKept", Before::file,
     "Gr\xfc\xdf Gott \xe4\xf6\xfc\xc4\xd6\xdc\r\nmit\0Null\nund \xff\xfe\x80 \xc3("s, 0644, Error::none,
     "Gr\xfc\xdf Gott \xe4\xf6\xfc\xc4\xd6\xdc\r\nmit\0Null\r\nund \xff\xfe\x80 \xc3(\r\n"s + kNew},
    {"PermissionsKept", Before::file, kStartLine, 0640, Error::none, kStartLine + kNew},
    {"PermissionsKeptWhenReplaced", Before::file, "eins\n", 0604, Error::none, "eins\r\n" + kNew},
    {"ReadOnlyFile", Before::file, "alt\r\n", 0444, Error::create, "alt\r\n"},
    {"NoReadPermission", Before::file, "alt\r\n", 0200, Error::open, "alt\r\n"},
    {"FolderAtThePath", Before::folder, "", 0, Error::create, std::nullopt},
    {"MissingMarlwick", Before::noMarlwick, "", 0, Error::create, std::nullopt},
};

inline std::string NameOfFileCase(const testing::TestParamInfo<std::tuple<FileCase, Way>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// A saved log of `size` bytes or a little less, in whole CR LF lines.
inline std::string SavedLogOf(std::size_t size)
{
    std::string log;
    while (log.size() + kStartLine.size() <= size) {
        log += kStartLine;
    }
    return log;
}

struct FullDiskCase {
    const char* name;
    std::optional<std::string> before;  // none: no file yet
    std::size_t room;                   // bytes the disk still takes
    Error error;
};

inline const std::vector<FullDiskCase> kFullDiskCases = {
    {"LogLargerThanTheRoomLeft", SavedLogOf(580 * 1000), 456 * 1000, Error::none},
    {"RoomForPartOfTheLine", SavedLogOf(580 * 1000), 20, Error::write},
    {"LogToNormaliseLargerThanTheRoom", "eins\nzwei\r\n" + SavedLogOf(580 * 1000), 456 * 1000, Error::write},
    {"NoFileYet", std::nullopt, 20, Error::write},
};

struct RefusedCase {
    const char* name;
    std::optional<std::string> before;  // none: no file yet
    Way way;
    LogStep refused;
    Error error;
};

inline const std::vector<RefusedCase> kRefusedCases = {
    {"FlushOfAnAppend", kStartLine, kAsChosen, LogStep::flush, Error::write},
    {"FlushOfTheFirstLine", std::nullopt, kAsChosen, LogStep::flush, Error::write},
    // The first line's file is on the disk only once its name is.
    {"FolderFlushOfTheFirstLine", std::nullopt, kAsChosen, LogStep::folderFlush, Error::write},
    {"FlushOfAReplace", "eins\n", kAsChosen, LogStep::flush, Error::write},
    {"NamingTheUnnamedFile", "eins\n", kAsChosen, LogStep::nameFile, Error::create},
    {"RenameOfTheUnnamedFile", "eins\n", kAsChosen, LogStep::commit, Error::create},
    {"RenameOfANamedFile", "eins\n", kReplacingNamedByteByByte, LogStep::commit, Error::create},
};

// Two writers append to one log at the same time, as two processes or as
// two threads; each call opens the file anew, so that even threads hold
// separate file handles.
enum class Writers { processes, threads };
inline const Writers kWriters[] = {Writers::processes, Writers::threads};

inline std::string NameOfWriters(const testing::TestParamInfo<Writers>& info)
{
    return info.param == Writers::processes ? "Processes" : "Threads";
}

// The line that writer `name` writes as its line `i`.
inline std::string WritersMessage(const std::string& name, int i) { return " " + name + " " + std::to_string(i); }

// Checks a log that writers A and B wrote `lines` lines each into at once:
// every line whole, each writer's in its order, none lost.
inline void ExpectLinesOfTwoWriters(const std::string& bytes, int lines)
{
    ASSERT_TRUE(bytes.ends_with("\r\n"));
    std::vector<std::string> found;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", start);
        found.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(found.size(), 2u * static_cast<std::size_t>(lines));
    int nextA = 0;
    int nextB = 0;
    for (const std::string& line : found) {
        if (line == "Am 14.03.2008 um 09:07:05 " + WritersMessage("A", nextA)) {
            ++nextA;
        } else if (line == "Am 14.03.2008 um 09:07:05 " + WritersMessage("B", nextB)) {
            ++nextB;
        } else {
            ADD_FAILURE() << "torn or out of order: [" << line << "]";
        }
    }
    EXPECT_EQ(nextA, lines);
    EXPECT_EQ(nextB, lines);
}

}  // namespace quirindo
