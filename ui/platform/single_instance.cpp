#include "ui/platform/single_instance.h"

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// How long a later start waits for the running program: to listen (it
// takes the lock just before) and to answer.
constexpr auto patience = 10s;

// What the running program takes from a later start: a token is short (a
// UUID, or a startup id of a hundred characters), and the time a start needs
// to send it is that of one write. More, or later, is not from a start of
// this program; the connection is answered then as one without a token.
constexpr qsizetype tokenLimit = 1024;
constexpr auto hearingTime = 2s;
// Later starts heard at once; one more answers the earliest.
constexpr std::size_t heardAtOnce = 16;

Q_LOGGING_CATEGORY(singleInstanceLog, "prevodnik.single_instance", QtInfoMsg)

// The token this start's launcher gave it, taken before the platform
// integration reads the variables and takes them out of the environment.
QByteArray launchersToken()
{
    const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
    return wayland.isEmpty() ? qgetenv("DESKTOP_STARTUP_ID") : wayland;
}
const QByteArray thisStartsToken = launchersToken();

// Both kinds of token are printable ASCII without spaces; anything else is
// not one.
bool isToken(const QByteArray &said)
{
    return said.size() <= tokenLimit &&
           std::all_of(said.begin(), said.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

// A directory only this user can enter: the session's runtime directory, or
// one of the user's own in the temporary directory.
QByteArray privateDirectory()
{
    QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat status = {};
    if (!runtime.isEmpty() && stat(runtime.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == getuid())
        return runtime;
    QByteArray own =
        QFile::encodeName(QDir::tempPath()) + "/prevodnik-teplot-" + QByteArray::number(getuid());
    mkdir(own.constData(), 0700);
    if (lstat(own.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid() &&
        (status.st_mode & 077) == 0)
        return own;
    return {};
}

// The display the program shows its window on, as part of a file name.
QByteArray displayName()
{
    QByteArray name = QGuiApplication::platformName().toUtf8();
    if (name == "xcb") {
        name += qgetenv("DISPLAY");
        // ":0" and ":0.0" are the same display.
        if (const qsizetype dot = name.lastIndexOf('.'); dot > name.lastIndexOf(':'))
            name.truncate(dot);
    } else if (name == "wayland") {
        const QByteArray socket = qgetenv("WAYLAND_DISPLAY");
        name += socket.isEmpty() ? QByteArray("wayland-0") : socket;
    }
    return name.replace('/', '_');
}

sockaddr_un socketAddress(const QByteArray &path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(),
                std::min<std::size_t>(path.size(), sizeof address.sun_path - 1));
    return address;
}

// Asks the program listening at `path` to come to the front, with this
// start's token, and waits until it has: it closes the connection then.
// False if it does not listen.
bool askRunningProgram(const QByteArray &path, std::chrono::steady_clock::time_point deadline)
{
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return false;
    const sockaddr_un address = socketAddress(path);
    bool answered = false;
    if (connect(connection, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        // The token fits into an empty socket's buffer; the end of writing
        // tells the running program that it is all.
        if (isToken(thisStartsToken)) [[maybe_unused]]
            const ssize_t written = send(connection, thisStartsToken.constData(),
                                         std::size_t(thisStartsToken.size()), MSG_NOSIGNAL);
        shutdown(connection, SHUT_WR);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd answer = {connection, POLLIN, 0};
        answered = poll(&answer, 1, int(std::max<long long>(left.count(), 0))) > 0;
    }
    close(connection);
    return answered;
}

} // namespace

// A later start's connection, from its acceptance until the start has said
// all it has to say or its time is up.
struct SingleInstance::LaterStart
{
    int connection = -1;
    QByteArray said;
    std::unique_ptr<QSocketNotifier> readable;
    std::chrono::steady_clock::time_point deadline;
};

SingleInstance::SingleInstance(QObject *parent) : QObject(parent)
{
    const QByteArray directory = privateDirectory();
    if (directory.isEmpty())
        return;
    const QByteArray base = directory + "/prevodnik-teplot-" + displayName();
    const QByteArray socketPath = base + ".socket";
    if (std::size_t(socketPath.size()) >= sizeof sockaddr_un::sun_path)
        return;
    m_lock = open((base + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lock < 0)
        return;
    // The lock goes with the process, however it ends. Its holder listens a
    // moment after taking it, or may be ending just now.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        m_handedOver = askRunningProgram(socketPath, deadline);
        // A program that never answers leaves this one to run on its own.
        if (m_handedOver || std::chrono::steady_clock::now() > deadline) {
            close(m_lock);
            m_lock = -1;
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    // The lock is this program's for its life, so a socket left behind by
    // one that died is nobody's.
    unlink(socketPath.constData());
    m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_un address = socketAddress(socketPath);
    if (m_listener < 0 ||
        bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        listen(m_listener, 8) != 0) {
        if (m_listener >= 0)
            close(m_listener);
        m_listener = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptLaterStarts);
    m_outOfTime = new QTimer(this);
    m_outOfTime->setSingleShot(true);
    connect(m_outOfTime, &QTimer::timeout, this, &SingleInstance::answerThoseOutOfTime);
}

SingleInstance::~SingleInstance()
{
    for (const auto &start : m_heard)
        close(start->connection);
    delete m_notifier;
    if (m_listener >= 0)
        close(m_listener);
    if (m_lock >= 0)
        close(m_lock);
}

void SingleInstance::acceptLaterStarts()
{
    int connection;
    while ((connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0) {
        if (m_heard.size() >= heardAtOnce)
            answer(*m_heard.front());
        auto start = std::make_unique<LaterStart>();
        start->connection = connection;
        start->deadline = std::chrono::steady_clock::now() + hearingTime;
        start->readable = std::make_unique<QSocketNotifier>(connection, QSocketNotifier::Read);
        LaterStart &heard = *start;
        connect(start->readable.get(), &QSocketNotifier::activated, this, [this, &heard] { hear(heard); });
        m_heard.push_back(std::move(start));
        if (!m_outOfTime->isActive())
            answerThoseOutOfTime();
        hear(heard);
    }
}

void SingleInstance::hear(LaterStart &start)
{
    // Never more than the limit and one byte: that is enough to know that
    // a message is too long.
    char buffer[tokenLimit + 1];
    for (;;) {
        const qsizetype room = tokenLimit + 1 - start.said.size();
        const ssize_t got = read(start.connection, buffer, std::size_t(room));
        if (got > 0)
            start.said.append(buffer, got);
        if (got == 0 || start.said.size() > tokenLimit || (got < 0 && errno != EINTR && errno != EAGAIN)) {
            answer(start);
            return;
        }
        if (got < 0 && errno == EAGAIN)
            return;
    }
}

void SingleInstance::answer(LaterStart &start)
{
    const auto heard = std::find_if(m_heard.begin(), m_heard.end(),
                                    [&start](const auto &each) { return each.get() == &start; });
    const std::unique_ptr<LaterStart> answered = std::move(*heard);
    m_heard.erase(heard);
    const QByteArray token = isToken(answered->said) ? answered->said : QByteArray();
    qCDebug(singleInstanceLog) << "started again, activation token" << token;
    emit startedAgain(token);
    // Closing is the answer: the later start ends once it sees it. The
    // notifier may be the one that is telling of it just now.
    answered->readable->setEnabled(false);
    answered->readable.release()->deleteLater();
    close(answered->connection);
}

void SingleInstance::answerThoseOutOfTime()
{
    const auto now = std::chrono::steady_clock::now();
    while (!m_heard.empty() && m_heard.front()->deadline <= now)
        answer(*m_heard.front());
    if (!m_heard.empty())
        m_outOfTime->start(
            std::chrono::duration_cast<std::chrono::milliseconds>(m_heard.front()->deadline - now));
}
