#include "ui/platform/single_instance.h"

#include "ui/platform/user_language.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>
#include <X11/Xlib.h>
#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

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

// Says once, on standard error, that this start cannot keep to one program:
// where no private directory could be had (`directory` empty), or that its
// lock and socket could not be made in `directory`.
void singleInstanceOff(const QByteArray &directory)
{
    const QString why =
        directory.isEmpty()
            ? inUsersLanguage(
                  QStringLiteral(
                      "jediná instance vypnuta: chybí soukromé místo pro zámek a soket "
                      "(XDG_RUNTIME_DIR, XDG_CACHE_HOME, HOME); každé spuštění otevře vlastní program"),
                  QStringLiteral(
                      "Einzelinstanz aus: kein privater Ort für Sperre und Socket "
                      "(XDG_RUNTIME_DIR, XDG_CACHE_HOME, HOME); jeder Start öffnet ein eigenes Programm"),
                  QStringLiteral(
                      "single instance off: no private place for its lock and socket "
                      "(XDG_RUNTIME_DIR, XDG_CACHE_HOME, HOME); every start opens a program of its own"))
            : inUsersLanguage(
                  QStringLiteral("jediná instance vypnuta: zámek a soket nelze vytvořit v %1; "
                                 "každé spuštění otevře vlastní program"),
                  QStringLiteral("Einzelinstanz aus: Sperre und Socket können in %1 nicht angelegt "
                                 "werden; jeder Start öffnet ein eigenes Programm"),
                  QStringLiteral("single instance off: its lock and socket cannot be made in %1; "
                                 "every start opens a program of its own"))
                  .arg(QFile::decodeName(directory));
    const QByteArray line =
        (QCoreApplication::applicationName() + QStringLiteral(": ") + why + u'\n').toLocal8Bit();
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.constData(), std::size_t(line.size()));
}

// An open directory of this user's that no other user can write in, or -1.
// `flags` may add O_NOFOLLOW.
int privateDirectoryAt(const QByteArray &path, int flags = 0)
{
    if (!path.startsWith('/'))
        return -1;
    const int directory = open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
    struct stat status = {};
    if (directory >= 0 && fstat(directory, &status) == 0 && status.st_uid == getuid() &&
        (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 && faccessat(directory, ".", W_OK | X_OK, 0) == 0)
        return directory;
    if (directory >= 0)
        close(directory);
    return -1;
}

// Where the lock and the socket go: a directory of this user's that no one
// else can write in, so that no one else can put a link, a file or a socket
// of theirs where they go. The session's runtime directory, where it is
// such; else one of the program's in the user's cache directory, which no
// other user can take as they could take any name in /tmp. -1 if neither
// can be had. `path` is set to its path.
int privateDirectory(QByteArray &path)
{
    path = qgetenv("XDG_RUNTIME_DIR");
    if (const int runtime = privateDirectoryAt(path); runtime >= 0)
        return runtime;
    QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (!cache.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/'))
            return -1;
        cache = home + "/.cache";
    }
    // A home shared by several computers has one cache for all of them, and
    // a lock there would reach from one to the other.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    path = cache + "/prevodnik-teplot-" + QByteArray(host).replace('/', '_');
    mkdir(cache.constData(), 0700);
    mkdir(path.constData(), 0700);
    // The program's own directory is no link.
    return privateDirectoryAt(path, O_NOFOLLOW);
}

// The process that listens where `connection` went, as part of a file name:
// the process id with the time it started (an id is used again), or, where
// the process cannot be known (a network connection), the address.
QByteArray serverOf(int connection)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0) {
        QByteArray key = "pid" + QByteArray::number(peer.pid);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(peer.pid));
        if (stat.open(QIODevice::ReadOnly)) {
            // The start time is the 22nd field; the 2nd, the name in
            // parentheses, may hold anything.
            const QByteArray fields = stat.readAll();
            const QList<QByteArray> after = fields.mid(fields.lastIndexOf(')') + 1).simplified().split(' ');
            if (after.size() > 19)
                key += "-" + after[19];
        }
        return key;
    }
    sockaddr_storage address = {};
    socklen_t length = sizeof address;
    if (getpeername(connection, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return "unknown";
    char host[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto &inet = reinterpret_cast<const sockaddr_in &>(address);
        inet_ntop(AF_INET, &inet.sin_addr, host, sizeof host);
        return "tcp-" + QByteArray(host) + "-" + QByteArray::number(ntohs(inet.sin_port));
    }
    if (address.ss_family == AF_INET6) {
        const auto &inet6 = reinterpret_cast<const sockaddr_in6 &>(address);
        inet_ntop(AF_INET6, &inet6.sin6_addr, host, sizeof host);
        return "tcp-" + QByteArray(host) + "-" + QByteArray::number(ntohs(inet6.sin6_port));
    }
    const auto &local = reinterpret_cast<const sockaddr_un &>(address);
    const std::size_t pathLength =
        length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
    return "unix-" + QByteArray(local.sun_path, qsizetype(pathLength));
}

// The Wayland compositor of this session: the process that listens where
// WAYLAND_DISPLAY names.
QByteArray compositor()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    if (!name.startsWith('/'))
        name = qgetenv("XDG_RUNTIME_DIR") + '/' + name;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (std::size_t(name.size()) >= sizeof address.sun_path)
        return "wayland-unknown";
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QByteArray server = "wayland-unknown";
    if (connection >= 0 &&
        connect(connection, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        server = serverOf(connection);
    if (connection >= 0)
        close(connection);
    return server;
}

// The display the program shows its window on, as part of a file name: the
// process that serves it, and the screen. Not the display's name, which has
// many spellings (":0", "unix:0", ":0.0", -display over DISPLAY) for one
// screen. On a Wayland desktop the compositor makes the X11 sockets of its
// XWayland and listens on them (GNOME's, KDE's, weston and those on wlroots
// hand them to XWayland), and XWayland has one screen: a start for X11 there
// and one for Wayland meet the same process, and are one program. A display
// served from another computer is known by its address.
QByteArray displayKey()
{
    if (const auto *const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        x11 && x11->connection()) {
        const int screen = x11->display() ? DefaultScreen(x11->display()) : 0;
        return serverOf(xcb_get_file_descriptor(x11->connection())) + '.' + QByteArray::number(screen);
    }
    QByteArray platform = QGuiApplication::platformName().toUtf8();
    if (platform == "wayland")
        return compositor() + ".0";
    return platform;
}

// A file name of the key's characters that cannot mislead a path.
QByteArray fileName(const QByteArray &key, const char *suffix)
{
    QByteArray name = "prevodnik-teplot-" + key + suffix;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            c = '_';
    return name;
}

// The address of `name` in the open `directory`: through the directory's
// descriptor, which holds however long its path is and wherever it is
// moved; by the path where /proc is not there. False if neither fits.
bool socketAddress(int directory, const QByteArray &directoryPath, const QByteArray &name,
                   sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    const QByteArray throughDescriptor = "/proc/self/fd/" + QByteArray::number(directory);
    const QByteArray path =
        (access(throughDescriptor.constData(), X_OK) == 0 ? throughDescriptor : directoryPath) + '/' + name;
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// Asks the program listening at `address` to come to the front, with this
// start's token, and waits until it has, at most until `deadline`: it closes
// the connection then. False if it does not listen, or does not take a
// connection now (its queue is full) or does not answer in time.
bool askRunningProgram(const sockaddr_un &address, std::chrono::steady_clock::time_point deadline)
{
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (connection < 0)
        return false;
    const auto left = [deadline] {
        return int(std::max<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count(),
            0));
    };
    bool connected = connect(connection, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd writable = {connection, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        connected = poll(&writable, 1, left()) > 0 &&
                    getsockopt(connection, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    bool answered = false;
    if (connected) {
        // The token fits into an empty socket's buffer; the end of writing
        // tells the running program that it is all.
        if (isToken(thisStartsToken))
            send(connection, thisStartsToken.constData(), std::size_t(thisStartsToken.size()), MSG_NOSIGNAL);
        shutdown(connection, SHUT_WR);
        pollfd answer = {connection, POLLIN, 0};
        answered = poll(&answer, 1, left()) > 0;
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
    QByteArray directoryPath;
    const int directory = privateDirectory(directoryPath);
    if (directory < 0) {
        singleInstanceOff({});
        return;
    }
    const QByteArray key = displayKey();
    const QByteArray socketName = fileName(key, ".socket");
    sockaddr_un address = {};
    // Nothing is followed out of the directory: no one else can have put
    // a link in it, and its own are not followed either.
    m_lock = openat(directory, fileName(key, ".lock").constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                    0600);
    if (m_lock < 0 || !socketAddress(directory, directoryPath, socketName, address)) {
        singleInstanceOff(directoryPath);
        if (m_lock >= 0)
            close(m_lock);
        m_lock = -1;
        close(directory);
        return;
    }
    // The lock goes with the process, however it ends. Its holder listens a
    // moment after taking it, or may be ending just now.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        m_handedOver = askRunningProgram(address, deadline);
        // A program that never answers leaves this one to run on its own.
        if (m_handedOver || std::chrono::steady_clock::now() > deadline) {
            close(m_lock);
            m_lock = -1;
            close(directory);
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    // The lock is this program's for its life, so a socket left behind by
    // one that died is nobody's.
    unlinkat(directory, socketName.constData(), 0);
    m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const bool listening =
        m_listener >= 0 &&
        bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
        listen(m_listener, 8) == 0;
    close(directory);
    if (!listening) {
        singleInstanceOff(directoryPath);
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
            answerNow(*m_heard.front());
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

bool SingleInstance::hear(LaterStart &start)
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
            return true;
        }
        if (got < 0 && errno == EAGAIN)
            return false;
    }
}

void SingleInstance::answerNow(LaterStart &start)
{
    // What it has sent by now counts, though a busy loop may not have told
    // of it yet.
    if (!hear(start))
        answer(start);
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
        answerNow(*m_heard.front());
    if (!m_heard.empty())
        m_outOfTime->start(
            std::chrono::duration_cast<std::chrono::milliseconds>(m_heard.front()->deadline - now));
}
