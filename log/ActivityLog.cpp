// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/ActivityLog.h"

#include "log/LogFile.h"
#include "log/LogLines.h"

namespace quirindo {

std::string LogFileNameIn(const std::string& appDataFolder)
{
#ifdef _WIN32
    return appDataFolder + "\\Marlwick\\Kolvane.log";
#else
    return appDataFolder + "/Marlwick/Kolvane.log";
#endif
}

void WriteLog(const std::string& logFileName, std::string& logText) { WriteLog(logFileName, logText, LogServices{}); }

void WriteLog(const std::string& logFileName, std::string& logText, const LogServices& services)
{
    LogFile file(logFileName, services.file);

    const UserDateTimeFormat userFormat;
    const DateTimeFormat& format = services.formats != nullptr ? *services.formats : userFormat;
    // Two readings, the time first: a line written across midnight may pair
    // the new date with a time just before midnight.
    const std::string time = format.LongTime(services.readClock());
    const std::string date = format.ShortDate(services.readClock());
    logText = ComposeLogLine(date, time, logText);

    file.Add(logText);
}

}  // namespace quirindo
