// SPDX-License-Identifier: GPL-3.0-or-later
// quirindo-start.exe, what the Start menu's "Quirindo" starts: the game
// writes its activity log into <application data>\Marlwick but never creates
// that folder. The installer creates it for the user who installs; for every
// other user this launcher does, at each start, by the game's own rule (the
// folder of the log that the game names), and then starts the game beside
// it. A folder that cannot be made is no reason not to play: the game then
// says in its error box that it cannot write its log.
#include "log/ActivityLog.h"
#include "platform/AppData.h"
#include "platform/WideText.h"

#include <windows.h>

#include <string>

namespace {

// The folder of a file's path: all before its last separator.
std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

// The full path of this program, however long.
std::wstring OwnPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(2 * path.size());
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    using namespace quirindo;
    const std::string appData = GetSpecialFolder(CSIDL_APPDATA);
    if (!appData.empty()) {
        CreateDirectoryW(FolderOf(WideFromUtf8(LogFileNameIn(appData))).c_str(), nullptr);
    }

    const std::wstring folder = FolderOf(OwnPath());
    const std::wstring game = folder + L"\\quirindo.exe";
    std::wstring commandLine = L"\"" + game + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(game.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process)) {
        const std::wstring text = L"Das Spiel " + game + L" kann nicht gestartet werden.";
        MessageBoxW(nullptr, text.c_str(), L"Tessaro", MB_OK | MB_ICONERROR);
        return 1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
