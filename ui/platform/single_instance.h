#pragma once

#include <QByteArray>
#include <QObject>
#include <chrono>
#include <deque>
#include <memory>

class QSocketNotifier;
class QTimer;

// One running program per user and display. The first start claims the
// display for this user (a lock and a listening socket in a directory only
// the user can write in: the runtime directory, else one in the user's
// cache); a later start connects to it, hands over the activation token its
// launcher gave it, which asks the running program to come to the front,
// waits until it has (at most 10 s), and ends. Where there is no such
// directory, the program says so once on standard error and runs on its
// own. Plain POSIX calls: no library is loaded for it at start-up.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Whether the program runs already and has been brought to the front:
    // then this start has nothing more to do.
    bool handedOver() const { return m_handedOver; }

signals:
    // The program was started again; emitted before that start is answered.
    // `activationToken` is the later start's token from its launcher (an
    // XDG activation token on Wayland, a startup notification id on X11);
    // empty when it had none.
    void startedAgain(const QByteArray &activationToken);

private:
    struct LaterStart;

    void acceptLaterStarts();
    bool hear(LaterStart &start);
    void answer(LaterStart &start);
    void answerNow(LaterStart &start);
    void answerThoseOutOfTime();

    bool m_handedOver = false;
    int m_lock = -1;
    int m_listener = -1;
    QSocketNotifier *m_notifier = nullptr;
    // The later starts being heard, the earliest first.
    std::deque<std::unique_ptr<LaterStart>> m_heard;
    QTimer *m_outOfTime = nullptr;
};
