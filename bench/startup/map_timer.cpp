// Launches a program and measures how long it takes until one of its windows
// of a given size is mapped on the X server, and the peak resident memory of
// the program up to a short time later.
//
//   prevodnik_startup_map_timer [--size WxH] [--settle MS] [--timeout MS] command [arguments...]
//
// Prints "<milliseconds> <peak RSS in KiB> <early>" and exits 0, or explains
// on stderr and exits 1; <early> is 1 when the window was mapped before the
// timer listened on it (then it is timed when found, at most one X round
// trip late), else 0. The program's own output goes to stderr, so that the
// standard output carries the timer's line alone. The time runs from just before fork() to the arrival of
// the MapNotify event; the program is killed after the settle time (default
// 300 ms, so that its first frame is painted) and its peak RSS is taken from
// wait4().
//
// A reparenting window manager moves the client windows into frames before
// mapping them, so the timer listens on the root window for new top-level
// windows (frames and clients alike) and at once on each of them: the
// client's own MapNotify then reaches it wherever the client has been moved.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Options
{
    std::uint16_t width = 800;
    std::uint16_t height = 400;
    std::chrono::milliseconds settle{300};
    std::chrono::milliseconds timeout{20000};
    char **command = nullptr;
};

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "prevodnik_startup_map_timer: %s\n", message.c_str());
    std::exit(1);
}

Options parseOptions(int argc, char **argv)
{
    Options options;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        const std::string name = argv[i];
        const char *const value = argv[i + 1];
        if (name == "--size") {
            unsigned width = 0;
            unsigned height = 0;
            if (std::sscanf(value, "%ux%u", &width, &height) != 2)
                fail("--size wants WIDTHxHEIGHT");
            options.width = std::uint16_t(width);
            options.height = std::uint16_t(height);
        } else if (name == "--settle") {
            options.settle = std::chrono::milliseconds(std::atoi(value));
        } else if (name == "--timeout") {
            options.timeout = std::chrono::milliseconds(std::atoi(value));
        } else {
            fail("unknown option " + name);
        }
    }
    if (i >= argc)
        fail("usage: prevodnik_startup_map_timer [--size WxH] [--settle MS] [--timeout MS] command...");
    options.command = argv + i;
    return options;
}

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

class Watcher
{
public:
    explicit Watcher(const Options &options) : m_options(options)
    {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to the X server");
        // The launched program must not inherit the timer's connection.
        fcntl(xcb_get_file_descriptor(m_connection), F_SETFD, FD_CLOEXEC);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (; screenNumber > 0; --screenNumber)
            xcb_screen_next(&screens);
        m_root = screens.data->root;
        listen(m_root);
    }

    ~Watcher() { xcb_disconnect(m_connection); }

    Watcher(const Watcher &) = delete;
    Watcher &operator=(const Watcher &) = delete;

    int fileDescriptor() const { return xcb_get_file_descriptor(m_connection); }

    // Handles the events that have arrived; once the window is mapped, the
    // time its MapNotify arrived (taken before the geometry query that
    // recognises the window).
    std::optional<Clock::time_point> handleEvents()
    {
        // A new window found mapped already: its MapNotify, if the timer gets
        // one, is among the events that came before the query's reply.
        std::optional<Clock::time_point> foundMapped;
        while (xcb_generic_event_t *const raw = xcb_poll_for_event(m_connection)) {
            const Clock::time_point arrival = Clock::now();
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
            switch (event->response_type & 0x7F) {
            case XCB_CREATE_NOTIFY:
                if (created(reinterpret_cast<const xcb_create_notify_event_t &>(*event)) && !foundMapped)
                    foundMapped = Clock::now();
                break;
            case XCB_MAP_NOTIFY:
                if (mapped(reinterpret_cast<const xcb_map_notify_event_t &>(*event).window))
                    return arrival;
                break;
            default:
                break;
            }
        }
        if (xcb_connection_has_error(m_connection))
            fail("lost the connection to the X server");
        m_missedMap = foundMapped.has_value();
        return foundMapped;
    }

    // Events of windows that existed before the launch are not counted.
    void forgetEarlierWindows()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        while (xcb_generic_event_t *const event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    bool missedMap() const { return m_missedMap; }

private:
    void listen(xcb_window_t window)
    {
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    }

    // True when the new window is mapped already and has the size.
    bool created(const xcb_create_notify_event_t &event)
    {
        m_windows.insert(event.window);
        if (event.parent != m_root)
            return false;
        listen(event.window);
        // The request above has been handled before this query: if the window
        // is not mapped yet, its MapNotify will reach the timer.
        const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(m_connection,
                                            xcb_get_window_attributes(m_connection, event.window), nullptr),
            &std::free);
        return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED && hasTheSize(event.window);
    }

    bool mapped(xcb_window_t window) { return m_windows.contains(window) && hasTheSize(window); }

    bool hasTheSize(xcb_window_t window)
    {
        const ReplyPtr<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr),
            &std::free);
        return geometry && geometry->width == m_options.width && geometry->height == m_options.height;
    }

    const Options &m_options;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    std::set<xcb_window_t> m_windows;
    bool m_missedMap = false;
};

bool hasEnded(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, WNOHANG) == child;
}

} // namespace

int main(int argc, char *argv[])
{
    const Options options = parseOptions(argc, argv);
    Watcher watcher(options);
    watcher.forgetEarlierWindows();

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        fail("fork failed");
    if (child == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(options.command[0], options.command);
        std::perror(options.command[0]);
        _exit(127);
    }

    std::optional<Clock::time_point> mappedAt;
    while (!(mappedAt = watcher.handleEvents())) {
        if (hasEnded(child))
            fail(std::string(options.command[0]) + " ended before its window was mapped");
        if (Clock::now() - start > options.timeout) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            fail("no window of the size was mapped in time");
        }
        pollfd connection{watcher.fileDescriptor(), POLLIN, 0};
        poll(&connection, 1, 20);
    }
    std::this_thread::sleep_for(options.settle);
    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);

    const double milliseconds = std::chrono::duration<double, std::milli>(*mappedAt - start).count();
    std::printf("%.2f %ld %d\n", milliseconds, usage.ru_maxrss, watcher.missedMap() ? 1 : 0);
    return 0;
}
