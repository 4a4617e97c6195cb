/*
 * Picks a text by the prefixes of the system's interface languages, taken in their order of
 * preference.
 */
#include "ui/platform/user_language.h"

#include <QLocale>
#include <QStringList>

QString inUsersLanguage(const QString &czech, const QString &german, const QString &english)
{
    for (const QString &language : QLocale::system().uiLanguages()) {
        if (language.startsWith(QLatin1StringView("cs")))
            return czech;
        if (language.startsWith(QLatin1StringView("de")))
            return german;
        // Ends the search, so that en-US before cs-CZ gives English.
        if (language.startsWith(QLatin1StringView("en")))
            break;
    }
    return english;
}
