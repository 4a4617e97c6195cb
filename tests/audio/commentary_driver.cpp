// Drives Commentary from standard input for the sound tests: one command a
// line, "play", "stop" or "quit"; each is acknowledged on standard output
// with "ok <command>" once done, so the test can mark the moment in its
// recording. End of input quits too.

#include "ui/sound/commentary.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    Commentary commentary;

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            QGuiApplication::quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command == "play")
                commentary.play();
            else if (command == "stop")
                commentary.stop();
            else if (command == "quit")
                QGuiApplication::quit();
            else
                continue;
            std::printf("ok %s\n", command.constData());
            std::fflush(stdout);
        }
    });

    return QGuiApplication::exec();
}
