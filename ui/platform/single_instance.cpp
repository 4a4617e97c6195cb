#include "ui/platform/single_instance.h"

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QSocketNotifier>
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

// Asks the program listening at `path` to come to the front and waits until
// it has: it closes the connection then. False if it does not listen.
bool askRunningProgram(const QByteArray &path, std::chrono::steady_clock::time_point deadline)
{
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return false;
    const sockaddr_un address = socketAddress(path);
    bool answered = false;
    if (connect(connection, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd answer = {connection, POLLIN, 0};
        answered = poll(&answer, 1, int(std::max<long long>(left.count(), 0))) > 0;
    }
    close(connection);
    return answered;
}

} // namespace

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
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::answerLaterStart);
}

SingleInstance::~SingleInstance()
{
    delete m_notifier;
    if (m_listener >= 0)
        close(m_listener);
    if (m_lock >= 0)
        close(m_lock);
}

void SingleInstance::answerLaterStart()
{
    int connection;
    while ((connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
        emit startedAgain();
        // Closing is the answer: the later start ends once it sees it.
        close(connection);
    }
}
