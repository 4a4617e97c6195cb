#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the signals by which a session ends a program (SIGTERM at log-off or
// shut-down, SIGHUP when its terminal goes) into requested(), delivered by the
// event loop like any other event. The signal handler itself only writes a
// byte into a pipe: nothing else may be done safely there.
class TerminationRequests : public QObject
{
    Q_OBJECT

public:
    explicit TerminationRequests(QObject *parent = nullptr);
    ~TerminationRequests() override;

signals:
    void requested();

private:
    QSocketNotifier *m_notifier = nullptr;
};
