// SPDX-License-Identifier: GPL-3.0-or-later
// ActivityLog: where the activity log lives and how a line is added to it.
#pragma once

#include "log/LogFileSystem.h"
#include "platform/DateTimeFormat.h"
#include "platform/LocalClock.h"

#include <functional>
#include <string>

namespace quirindo {

// The log file in the application-data folder: the folder, the platform's
// separator, "Marlwick", the separator and "Kolvane.log"; appended to the
// folder as it is, whatever its end. The folder Marlwick is never created.
std::string LogFileNameIn(const std::string& appDataFolder);

// What WriteLog reads from outside; tests replace them.
struct LogServices {
    // Read twice per line: first for the time, then for the date.
    std::function<LocalDateTime()> readClock = ReadLocalClock;
    // The date and time formats; nullptr for the user's current regional
    // settings (UserDateTimeFormat).
    const DateTimeFormat* formats = nullptr;
    // How the file is written; tests replace the system's parts.
    LogFileSeams file;
};

// Appends one line to the log at logFileName, in this order: reads the
// existing file (a folder at the path counts as none), reads the clock for
// the time and formats it (long time format), reads the clock again for the
// date and formats it (short date format), sets logText to
// "Am " + date + " um " + time + " " + logText, and saves all lines with
// CR LF after each, the new line last, flushed to the disk. Existing lines
// are kept byte for byte; only their ends become CR LF. Where they all end
// with CR LF already, the line is appended to the same file; otherwise the
// file is replaced. Another copy of the program writing the same log is
// waited for, about a second at most; where the file system offers no lock
// (POSIX: some network shares), the line is appended in one step at the end
// instead and old line ends stay as they are (see LogFile.h). On Windows, so
// is another program (a viewer, a virus scanner, the search indexer) that
// holds the log open without sharing what a step needs: about a second at
// each such step (opening the log, putting the new file in its place).
// Throws, each with the full path in place of %s:
//   EFOpenError   "Datei %s kann nicht geöffnet werden": the file exists but
//                 cannot be read, or another program holds it locked (on
//                 Windows: open without sharing reading); logText and the
//                 file are unchanged.
//   EFCreateError "Datei %s kann nicht erstellt werden": the file cannot be
//                 created or written (on Windows also: held open by another
//                 program without sharing writing, or without sharing
//                 deletion where the file must be replaced); logText holds
//                 the new line, the file is unchanged and no file comes into
//                 being.
//   EWriteError   "Stream-Write-Fehler": fewer bytes could be written than
//                 the text holds, or the disk did not take them; logText
//                 holds the new line, the file keeps its old content (part
//                 of the line stays after it only where the file can be
//                 neither cut back nor replaced, or where the file system
//                 offers no lock: see LogFile.h).
void WriteLog(const std::string& logFileName, std::string& logText);
void WriteLog(const std::string& logFileName, std::string& logText, const LogServices& services);

}  // namespace quirindo
