// A session manager of the test's own, speaking XSMP through libSM as a
// desktop's session manager does, to log the user off while the program
// runs.
//
//   prevodnik_session_manager PROGRAM [ARGUMENTS...]
//
// Starts the program as a client of this session (SESSION_MANAGER), prints
// "registered" once the program has registered, and waits for a line on
// standard input. Then it logs off as a desktop does: "save yourself" for a
// shutdown, and, once the program has saved, "die". It exits with the
// program's exit status (128 + the signal if a signal ended it), or with 100
// and a message if the session went otherwise.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Deadline = std::chrono::seconds(60);

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "session manager: %s\n", message.c_str());
    std::exit(100);
}

// What the one client, the program, has done so far.
struct Client
{
    SmsConn connection = nullptr;
    bool registered = false;
    std::optional<bool> saved; // whether it could, once it has saved itself
    bool cancelledShutdown = false;
    bool closedConnection = false;
};

Status registerClient(SmsConn connection, SmPointer data, char *previousId)
{
    std::free(previousId);
    static_cast<Client *>(data)->registered = true;
    char *const id = SmsGenerateClientID(connection);
    const Status replied = SmsRegisterClientReply(connection, id);
    std::free(id);
    return replied;
}

void interactRequest(SmsConn connection, SmPointer, int)
{
    SmsInteract(connection);
}

void interactDone(SmsConn, SmPointer data, Bool cancelShutdown)
{
    static_cast<Client *>(data)->cancelledShutdown = cancelShutdown;
}

void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void saveYourselfPhase2Request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}

void saveYourselfDone(SmsConn, SmPointer data, Bool success)
{
    static_cast<Client *>(data)->saved = success;
}

void closeConnection(SmsConn, SmPointer data, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    static_cast<Client *>(data)->closedConnection = true;
}

void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

Status newClient(SmsConn connection, SmPointer data, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    auto *const client = static_cast<Client *>(data);
    if (client->connection)
        return 0; // one client only: the program
    client->connection = connection;
    callbacks->register_client = {registerClient, data};
    callbacks->interact_request = {interactRequest, data};
    callbacks->interact_done = {interactDone, data};
    callbacks->save_yourself_request = {saveYourselfRequest, data};
    callbacks->save_yourself_phase2_request = {saveYourselfPhase2Request, data};
    callbacks->save_yourself_done = {saveYourselfDone, data};
    callbacks->close_connection = {closeConnection, data};
    callbacks->set_properties = {setProperties, data};
    callbacks->delete_properties = {deleteProperties, data};
    callbacks->get_properties = {getProperties, data};
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    return 1;
}

// Clients on this machine's local sockets are let in without an ICE
// authority file; the TCP ports ICE also opens are kept shut.
Bool acceptLocalHost(char *client)
{
    return std::strncmp(client, "local/", 6) == 0;
}

// The session: listens for the program, starts it, and serves its
// connection.
class Session
{
public:
    explicit Session(Client &client) : m_client(client)
    {
        // A connection lost is the program gone, not the end of the session.
        IceSetIOErrorHandler([](IceConn) {});
        char error[256] = {};
        if (!SmsInitialize("prevodnik-test", "1", newClient, &m_client, acceptLocalHost, sizeof error, error))
            fail(std::string("cannot start: ") + error);
        if (!IceListenForConnections(&m_listenerCount, &m_listeners, sizeof error, error))
            fail(std::string("cannot listen: ") + error);
        for (int i = 0; i < m_listenerCount; ++i)
            IceSetHostBasedAuthProc(m_listeners[i], acceptLocalHost);
        char *const address = IceComposeNetworkIdList(m_listenerCount, m_listeners);
        setenv("SESSION_MANAGER", address, 1);
        std::free(address);
    }

    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    ~Session() { IceFreeListenObjs(m_listenerCount, m_listeners); }

    void start(char **argv)
    {
        if (posix_spawn(&m_program, argv[0], nullptr, nullptr, argv, environ) != 0)
            fail(std::string("cannot start ") + argv[0]);
    }

    // The program's wait status, once it has ended.
    std::optional<int> ended()
    {
        int status = 0;
        if (!m_ended && waitpid(m_program, &status, WNOHANG) == m_program)
            m_ended = status;
        return m_ended;
    }

    // Serves the program until `done()` holds, or with `Input::Awaited`
    // until a line comes on standard input. The program ending first, or
    // the deadline passing, fails.
    enum class Input { Ignored, Awaited };
    void serveUntil(const std::function<bool()> &done, const std::string &what, Input input = Input::Ignored)
    {
        const auto deadline = Clock::now() + Deadline;
        while (!done()) {
            // Asked again: the program may have ended since, which is what
            // the last wait waits for.
            if (ended() && !done())
                fail("the program ended while waiting for " + what);
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                kill(m_program, SIGKILL);
                fail("timed out waiting for " + what);
            }
            std::vector<pollfd> fds;
            for (int i = 0; i < m_listenerCount; ++i)
                fds.push_back({IceGetListenConnectionNumber(m_listeners[i]), POLLIN, 0});
            if (m_connection)
                fds.push_back({IceConnectionNumber(m_connection), POLLIN, 0});
            if (input == Input::Awaited)
                fds.push_back({STDIN_FILENO, POLLIN, 0});
            // In short slices, as the program's end comes as no event here.
            if (poll(fds.data(), fds.size(), int(std::min<long long>(left, 50))) < 0 && errno != EINTR)
                fail("poll failed");
            for (const pollfd &fd : fds) {
                if (!(fd.revents & (POLLIN | POLLHUP)))
                    continue;
                if (fd.fd == STDIN_FILENO)
                    return;
                if (m_connection && fd.fd == IceConnectionNumber(m_connection))
                    readFromProgram();
                else
                    accept(fd.fd);
            }
        }
    }

private:
    void accept(int fd)
    {
        for (int i = 0; i < m_listenerCount; ++i) {
            if (IceGetListenConnectionNumber(m_listeners[i]) != fd)
                continue;
            IceAcceptStatus status;
            const IceConn connection = IceAcceptConnection(m_listeners[i], &status);
            if (!connection)
                return;
            while (IceConnectionStatus(connection) == IceConnectPending)
                IceProcessMessages(connection, nullptr, nullptr);
            if (IceConnectionStatus(connection) == IceConnectAccepted && !m_connection)
                m_connection = connection;
            else
                IceCloseConnection(connection);
        }
    }

    void readFromProgram()
    {
        if (IceProcessMessages(m_connection, nullptr, nullptr) != IceProcessMessagesSuccess ||
            m_client.closedConnection) {
            // The program said goodbye or went away: its side of the session ends.
            SmsCleanUp(m_client.connection);
            m_client.connection = nullptr;
            IceSetShutdownNegotiation(m_connection, False);
            IceCloseConnection(m_connection);
            m_connection = nullptr;
        }
    }

    Client &m_client;
    int m_listenerCount = 0;
    IceListenObj *m_listeners = nullptr;
    IceConn m_connection = nullptr;
    pid_t m_program = 0;
    std::optional<int> m_ended;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        fail("usage: prevodnik_session_manager PROGRAM [ARGUMENTS...]");
    signal(SIGPIPE, SIG_IGN);
    Client client;
    Session session(client);
    session.start(argv + 1);

    session.serveUntil([&] { return client.registered; }, "the program to register");
    std::puts("registered");
    std::fflush(stdout);
    // Served meanwhile, as the program may talk to its session at any time.
    session.serveUntil([] { return false; }, "the line that starts the log-off", Session::Input::Awaited);

    // A log-off: every client saves for a shutdown, then every client is
    // told to die.
    if (!client.connection)
        fail("the program left the session before the log-off");
    SmsSaveYourself(client.connection, SmSaveBoth, True, SmInteractStyleAny, False);
    session.serveUntil([&] { return client.saved.has_value(); }, "the program to save itself");
    if (client.cancelledShutdown)
        fail("the program cancelled the log-off");
    if (!*client.saved)
        fail("the program could not save itself");
    if (!client.connection)
        fail("the program left the session while saving itself");
    SmsDie(client.connection);
    session.serveUntil([&] { return session.ended().has_value(); },
                       "the program to end when the session told it to die");

    const int status = *session.ended();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
