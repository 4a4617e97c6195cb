#pragma once

#include <QString>

// The program's few words of its own outside the window (lines on standard
// error) in the first of Czech, German and English that the user's languages
// name, and in English otherwise.
QString inUsersLanguage(const QString &czech, const QString &german, const QString &english);
