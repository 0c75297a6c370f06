// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Desktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quirindo {

const char* const ApplicationId = QUIRINDO_APP_ID;

void SetApplicationId()
{
    const QString id = QString::fromLatin1(ApplicationId);
    QCoreApplication::setApplicationName(id);
    QGuiApplication::setDesktopFileName(id);
}

namespace {

QString QtTranslationsFolder()
{
#ifdef _WIN32
    // The installation's own folder. Qt's answer is the same folder only
    // while it takes the program for a deployed one (Qt6Core.dll beside it,
    // no import library in ..\lib); otherwise it is a folder of a Qt
    // installation, outside ours.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

}  // namespace

bool LoadQtTranslations(QTranslator& translator)
{
    return translator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), QtTranslationsFolder()) &&
           QCoreApplication::installTranslator(&translator);
}

}  // namespace quirindo
