#pragma once

#include <QApplication>

// The application object. An exception that escapes an event handler is
// shown in the error box, and the program goes on.
class Application : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override;
};

// The program's error box: the error icon, the message, one OK button and
// the application's name as the title.
void showErrorBox(const QString &message);
