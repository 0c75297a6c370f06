// SPDX-License-Identifier: GPL-3.0-or-later
// AppData: the user's application-data folder, where the activity log lives.
#pragma once

#include <string>

// The number of the shell's special folder for the user's roaming
// application data (26). Windows' <shlobj.h> defines it as a macro; this is
// the very same definition, so that either header may come first.
#ifndef CSIDL_APPDATA
#define CSIDL_APPDATA 0x001a
#endif

namespace quirindo {

// The file-system path of a special folder, in UTF-8, as the system names
// it; nothing is created and the path is returned however it ends.
// - Windows: for CSIDL_APPDATA the shell's roaming application-data folder
//   (FOLDERID_RoamingAppData); empty when the shell names none.
// - Linux and other Unix systems: for CSIDL_APPDATA the XDG data folder,
//   that is $XDG_DATA_HOME, or $HOME/.local/share when it is unset, empty or
//   not an absolute path (see AppDataFolderFor).
// Other numbers give "".
std::string GetSpecialFolder(int csidl);

#ifndef _WIN32
// The rule behind GetSpecialFolder(CSIDL_APPDATA) on Unix, from the values of
// XDG_DATA_HOME and HOME (nullptr when unset) and the home folder of the
// user's account (used only when HOME is unset or empty).
std::string AppDataFolderFor(const char* xdgDataHome, const char* home, const std::string& accountHome);
#endif

}  // namespace quirindo
