// SPDX-License-Identifier: GPL-3.0-or-later
// Texts: every text the program writes for the player or into the activity log,
// in one table. Each is the program's own, blanks, umlauts and punctuation
// included; all are UTF-8. The captions the window starts with stand in its
// design table (ui/WindowDesign.cpp), beside the rest of each control's design.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quirindo::Texts {

// ------------------------------------------------------------ the log

// One line of the log: "Am <date> um <time> <message>".
inline std::string LogLine(const std::string& date, const std::string& time, const std::string& message)
{
    return "Am " + date + " um " + time + " " + message;
}

// The messages of the log's lines.
inline constexpr std::string_view LogStart = "wurde das Programm gestartet. ";
inline constexpr std::string_view LogHelp = " wurde die Hilfe aufgerufen !";
inline constexpr std::string_view LogToHard = " wurde auf Schwer umgeschaltet !";
inline constexpr std::string_view LogToEasy = " wurde auf Leicht umgeschaltet !";
inline constexpr std::string_view LogEnd = " wurde das Programm beendet !";

// The summary of the games, logged when the program closes: " wurden 3 Spiele
// gemacht. Davon waren | 2 Level Leicht i.O. | 0 Level Leicht n.i.O. | 0Level
// Schwer i.O. | 1 Level Schwer n.i.O. " (one line; it starts and ends with a
// blank, and the hard wins run into "Level").
inline std::string LogSummary(std::int32_t games, std::int32_t easyWins, std::int32_t easyLosses, std::int32_t hardWins,
                              std::int32_t hardLosses)
{
    return " wurden " + std::to_string(games) + " Spiele gemacht. Davon waren | " + std::to_string(easyWins) +
           " Level Leicht i.O. | " + std::to_string(easyLosses) + " Level Leicht n.i.O. | " + std::to_string(hardWins) +
           "Level Schwer i.O. | " + std::to_string(hardLosses) + " Level Schwer n.i.O. ";
}

// ------------------------------------------------------------ the window

// The level button's caption names the level a click switches to.
inline constexpr std::string_view ToEasyCaption = "Leicht";
inline constexpr std::string_view ToHardCaption = "Schwer";

// The stopwatch reading "<seconds>,<tenths><hundredths> s", e.g. "0,07 s",
// "125,04 s": no minutes, the seconds without leading zeros.
inline std::string StopwatchReading(std::int32_t seconds, std::int32_t tenths, std::int32_t hundredths)
{
    return std::to_string(seconds) + "," + std::to_string(tenths) + std::to_string(hundredths) + " s";
}

// ------------------------------------------------------------ screen readers

// What assistive technology reads of the window besides the captions: the
// names and descriptions of the controls.

// A digit field, and the description of a mark: "Zeile 2, Stelle 3".
inline std::string Place(int row, int position)
{
    return "Zeile " + std::to_string(row) + ", Stelle " + std::to_string(position);
}

// The marks, by their meaning.
inline constexpr std::string_view MarkUnchecked = "noch nicht geprüft";
inline constexpr std::string_view MarkElsewhere = "Zahl vorhanden, aber an falscher Stelle";
inline constexpr std::string_view MarkAbsent = "Zahl nicht vorhanden";
inline constexpr std::string_view MarkExact = "Zahl gefunden";

// The result of a checked row, its marks' names from position 1 to 4: "Zeile
// 1: Zahl gefunden, Zahl nicht vorhanden, Zahl vorhanden, aber an falscher
// Stelle, Zahl gefunden".
inline std::string RowResult(int row, const std::vector<std::string>& marks)
{
    std::string result = "Zeile " + std::to_string(row) + ":";
    for (std::size_t i = 0; i < marks.size(); ++i) {
        result += (i == 0 ? " " : ", ") + marks[i];
    }
    return result;
}

// The panel holding a row's marks: "Ergebnis Zeile 2".
inline std::string MarkPanelName(int row) { return "Ergebnis Zeile " + std::to_string(row); }

// The pictures over the board: the texts they show; the legend's four lines,
// each with the mark it explains.
inline constexpr std::string_view WinPictureName = "Richtig";
inline constexpr std::string_view LossPictureName = "Falsch !!";
inline constexpr std::string_view LegendName = "Kleine Legende";
inline constexpr std::string_view LegendLines = "Fragezeichen = Neues Spiel beginnt\n"
                                                "Glühbirne = Zahl vorhanden aber an falscher Stelle\n"
                                                "Rotes Kreuz = Zahl nicht vorhanden\n"
                                                "Grüner Kreis mit OK = Zahl gefunden";
inline constexpr std::string_view CoverName = "Zeilen 4 und 5 verdeckt";

// The displays; their texts are their values.
inline constexpr std::string_view SecretDisplayName = "Gesuchte Zahl";
inline constexpr std::string_view StopwatchName = "Stoppuhr";

// The buttons' descriptions. "Neustart" tells the secret while the board
// shows it: "Gesuchte Zahl: 8699".
inline constexpr std::string_view EndDescription = "Beendet das Programm";
inline constexpr std::string_view HelpDescription = "Zeigt die Legende";
inline std::string LevelDescription(std::string_view caption)
{
    return "Schaltet auf Level " + std::string(caption) + " um";
}
inline std::string RestartDescription(const std::string& secret) { return "Gesuchte Zahl: " + secret; }

// What a screen reader is told after a level switch and a restart, with
// the level in the log's words: "Level Schwer"; "Neues Spiel, Level Leicht".
inline std::string LevelAnnouncement(bool hard) { return hard ? "Level Schwer" : "Level Leicht"; }
inline std::string NewGameAnnouncement(bool hard) { return "Neues Spiel, " + LevelAnnouncement(hard); }

// ------------------------------------------------------------ errors

// The caption of every error box, and what starts an error's line on
// standard error when nobody may be there to read a box.
inline constexpr std::string_view ApplicationTitle = "Tessaro";

// A text that is no whole number, the text unchanged: "'x' ist kein gültiger
// Integerwert".
inline std::string NotAnInteger(const std::string& text) { return "'" + text + "' ist kein gültiger Integerwert"; }

// The log's file errors.
inline std::string CannotOpenFile(const std::string& path) { return "Datei " + path + " kann nicht geöffnet werden"; }
inline std::string CannotCreateFile(const std::string& path) { return "Datei " + path + " kann nicht erstellt werden"; }
inline constexpr std::string_view StreamWriteFailed = "Stream-Write-Fehler";

// The error box's text for an error that carries no message of ours.
inline constexpr std::string_view UnknownError = "Unbekannter Fehler";

}  // namespace quirindo::Texts
