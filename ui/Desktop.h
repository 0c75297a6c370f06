// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop: the program's ties to the desktop it runs on, namely the
// application id that matches its window to its launcher, and Qt's own texts
// in the user's language.
#pragma once

class QTranslator;

namespace quirindo {

// The reverse-DNS id that names the desktop entry, the AppStream metainfo
// and the icon, e.g. "de.marlwick.quirindo" (set by the build).
extern const char* const ApplicationId;

// Makes ApplicationId the application's name and desktop file name, before
// the first window is created: on X11 the name becomes the class of every
// window (WM_CLASS), on Wayland the desktop file name becomes its app id.
// Docks and task bars match a window to its launcher by either.
void SetApplicationId();

// Loads Qt's translation of its own texts (a field's context menu, standard
// buttons) for the user's language into `translator` and installs it: on
// Windows from the folder "translations" beside the program, where the
// installation holds them (and windeployqt puts them); elsewhere from Qt's
// own folder (Debian: qt6-translations-l10n). Returns false, and leaves Qt's
// English texts, when there is none.
bool LoadQtTranslations(QTranslator& translator);

}  // namespace quirindo
