#include "ui/platform/qt_translations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

void loadQtTranslations()
{
    // The window's controls stand at fixed places, read left to right. Set
    // outright, the direction stays when a translation for a right-to-left
    // language (Arabic, Persian, Hebrew) would turn the whole application.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // Only qtbase: the widgets' texts are there, and the program shows no
    // other module's.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    translator->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(translator.release());
}
