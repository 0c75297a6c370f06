// SPDX-License-Identifier: GPL-3.0-or-later
// The application-data folder on Windows, from the shell. ./check runs these
// tests under Wine as the user "Łukasz Jürgen" (see cmake/wine-run.in): "Ł"
// lies outside the ANSI code page, "ü" inside it.

// The shell header first, as any file of a Windows program may include it:
// its CSIDL_APPDATA and ours must not clash.
#include <windows.h>

#include <shlobj.h>

#include "platform/AppData.h"

#include <gtest/gtest.h>

#include <string>

namespace quirindo {
namespace {

static_assert(CSIDL_APPDATA == 26);

std::wstring ShellAppDataFolder()
{
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path))) {
        folder = path;
    }
    CoTaskMemFree(path);
    return folder;
}

// The UTF-8 text as the system reads it; empty when it is no UTF-8.
std::wstring FromUtf8(const std::string& text)
{
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

TEST(GetSpecialFolder, IsTheShellsRoamingAppDataFolderInUtf8)
{
    const std::wstring shell = ShellAppDataFolder();
    ASSERT_FALSE(shell.empty());
    const std::string folder = GetSpecialFolder(CSIDL_APPDATA);
    EXPECT_EQ(FromUtf8(folder), shell) << folder;
    const DWORD attributes = GetFileAttributesW(FromUtf8(folder).c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) << folder;
}

// ./check names the user it runs the tests as; the test above then shows
// that the letters of that name arrive.
TEST(GetSpecialFolder, LiesInTheFolderOfTheTestUser)
{
    wchar_t user[256] = {};
    if (GetEnvironmentVariableW(L"QUIRINDO_TEST_USER", user, 256) == 0) {
        GTEST_SKIP() << "QUIRINDO_TEST_USER is not set (./check sets it under Wine)";
    }
    const std::wstring inFolder = L"\\" + std::wstring(user) + L"\\";
    EXPECT_NE(ShellAppDataFolder().find(inFolder), std::wstring::npos);
    EXPECT_NE(FromUtf8(GetSpecialFolder(CSIDL_APPDATA)).find(inFolder), std::wstring::npos);
}

}  // namespace
}  // namespace quirindo
