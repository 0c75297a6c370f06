// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppData.h"

#ifdef _WIN32
#include "platform/WideText.h"

#include <windows.h>  // before the shell header, which needs its types

#include <shlobj.h>
#else
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>
#endif

namespace quirindo {

#ifdef _WIN32

// The wide call: the ANSI one would hand a user folder such as
// C:\Users\Łukasz back as C:\Users\Lukasz, a folder that does not exist.
std::string GetSpecialFolder(int csidl)
{
    if (csidl != CSIDL_APPDATA) {
        return {};
    }
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path)) && path != nullptr) {
        folder = Utf8FromWide(path);
    }
    CoTaskMemFree(path);
    return folder;
}

#else

namespace {

// The home folder in the account database, for a session without HOME.
std::string AccountHome()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
        result->pw_dir == nullptr) {
        return {};
    }
    return result->pw_dir;
}

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

std::string AppDataFolderFor(const char* xdgDataHome, const char* home, const std::string& accountHome)
{
    // The XDG rules ignore a relative XDG_DATA_HOME: it would put the log
    // wherever the program happened to be started.
    if (IsSet(xdgDataHome) && xdgDataHome[0] == '/') {
        return xdgDataHome;
    }
    const std::string homeFolder = IsSet(home) ? std::string(home) : accountHome;
    return homeFolder + "/.local/share";
}

std::string GetSpecialFolder(int csidl)
{
    if (csidl != CSIDL_APPDATA) {
        return {};
    }
    const char* home = std::getenv("HOME");
    return AppDataFolderFor(std::getenv("XDG_DATA_HOME"), home, IsSet(home) ? std::string() : AccountHome());
}

#endif

}  // namespace quirindo
