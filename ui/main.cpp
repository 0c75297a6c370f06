// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: the application "Tessaro" with its one main window.
#include "ui/Desktop.h"
#include "ui/ErrorDisplay.h"
#include "ui/FrameTransport.h"
#include "ui/ProgramEnd.h"
#include "ui/ProgramIcon.h"
#include "ui/ScreenReaderKeys.h"
#include "ui/TfmZahl.h"
#include "ui/X11.h"

#include <QApplication>
#include <QTranslator>

#include <csignal>
#include <memory>

int main(int, char* argv[])
{
    using namespace quirindo;

#ifndef _WIN32
    // The program has no pipe or socket of its own whose reader can go
    // away: a write to a closed standard output or error (quirindo 2>&1 |
    // true) then only fails, as it does on Windows, instead of ending the
    // program before its window is up.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // The program takes no command line: Qt sees the program's name alone,
    // so options such as -reverse or -style change nothing. Qt's environment
    // variables (QT_QPA_PLATFORM, QT_SCALE_FACTOR, ...) still apply.
    int qtArgc = 1;
#ifndef QUIRINDO_QT_FRAME_TRANSPORT  // defined only for the benchmark's build that keeps Qt's own
    ChooseFrameTransport();
#endif
    // Keys and mouse buttons pass the screen reader's routing before any
    // event filter (ui/ScreenReaderKeys.h).
    ScreenReaderApplication application(qtArgc, argv);
    // Start-up errors are shown in the error box like a handler's; the
    // program then ends, and returns 0 either way.
    RunHandler(nullptr, [] {
        // The title "Tessaro" is the caption of every error box; the
        // application's name is its id, which the desktop knows it by.
        SetApplicationId();
        QTranslator qtTexts;
        LoadQtTranslations(qtTexts);
        auto window = std::make_unique<TfmZahl>();
        fmZahl = window.get();
        ProgramEnd end(*window, [&window] { window->CloseUnattended(); });
        PublishDesktopFileName(*window);
        window->show();
        // Without a window manager (Xvfb) a new window is never active by
        // itself; the first activation starts the first game.
        window->activateWindow();
        SetProgramIconAfterFirstFrame(*window);
        QApplication::exec();
    });
    return 0;
}
