/*
 * Wraps Qt's event delivery so that a std::exception from a handler ends in a modal message.
 */
#include "ui/platform/error_box.h"

#include <QMessageBox>
#include <exception>

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showErrorBox(QString::fromUtf8(error.what()));
        // The event counts as not handled.
        return false;
    }
}

void showErrorBox(const QString &message)
{
    // Blocks in an event loop of its own until the user closes it.
    QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(), message);
}
