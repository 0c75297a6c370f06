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

bool LoadQtTranslations(QTranslator& translator)
{
    return translator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
           QCoreApplication::installTranslator(&translator);
}

}  // namespace quirindo
