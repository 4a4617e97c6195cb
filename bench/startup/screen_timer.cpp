// Launches a program and times what its window shows on the X server:
//
//   prevodnik_screen_timer start [options] command [arguments...]
//     prints "<ms to the window mapped> <ms to its first pixels> <peak RSS in KiB>"
//   prevodnik_screen_timer keys [options] command [arguments...]
//     after the window's first pixels, presses keys through XTest and prints
//     one line per press: "<ms from the press to the pixels in the region>"
//
// Options: --size WxH (the window to watch, default 800x400), --settle MS
// (start: how long the program runs on after its first pixels, so that the
// peak memory includes its first frame; default 300), --timeout MS (default
// 20000), and for keys --presses N (default 20), --tabs N (Tab presses that
// bring the focus to the field first, default 0) and --region X,Y,W,H (the
// part of the window whose pixels answer a key, default the whole window).
// The keys typed are '1' and BackSpace in turn. Exits 0, or explains on
// stderr and exits 1. The program's own output goes to stderr, so that the
// standard output carries the timer's lines alone. Exit status 3 tells that
// the timer was too late to watch the window (on a busy machine): run again.
//
// The timer listens on the root window for new windows, and on each new
// window for its mapping, its resizing and its own new children, so that it
// finds the window of the size wherever it is: a top-level window, moved into
// a window manager's frame, or a child window. A window's children created
// before the timer listened on it are read from the window tree after it
// listens, so none is missed however fast the program builds its tree. From
// the moment a window has the size, the DAMAGE extension reports every
// drawing into it as raw rectangles; the timer then asks whether the window
// is already viewable (mapped with all its ancestors), which it is not where
// the timer was in time: an unviewable window cannot be drawn into, so no
// drawing is missed; one already viewable is left out, and if no other
// window of the size is shown, the timer reports itself too late. A window
// counts as shown from the mapping (of it or of an ancestor) that makes it
// viewable. The first pixels are in place once the rectangles drawn into one
// such window cover all of it (a window manager's own window of the size,
// hidden under the program's, is never drawn); that window is then the one
// watched, and a key is answered by the first rectangle drawn into its region
// after the press. A part of the window hidden by another window is never
// drawn, so a hidden window never counts as shown. The times run from just
// before fork() or the XTest request to the arrival of the event at the
// timer.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <random>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

struct Rectangle
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Rectangle intersected(const Rectangle &other) const
    {
        const int left = std::max(x, other.x);
        const int top = std::max(y, other.y);
        const int right = std::min(x + width, other.x + other.width);
        const int bottom = std::min(y + height, other.y + other.height);
        return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct Options
{
    bool keys = false;
    int width = 800;
    int height = 400;
    std::chrono::milliseconds settle{300};
    std::chrono::milliseconds timeout{20000};
    int presses = 20;
    int tabs = 0;
    std::optional<Rectangle> region;
    char **command = nullptr;
};

// The launched program, ended when the timer gives up.
pid_t launched = 0;

// Exit status of a run to repeat: the timer was too late to watch the window.
constexpr int tooLate = 3;

[[noreturn]] void fail(const std::string &message, int status = 1)
{
    if (launched > 0)
        kill(launched, SIGKILL);
    std::fprintf(stderr, "prevodnik_screen_timer: %s\n", message.c_str());
    std::exit(status);
}

Options parseOptions(int argc, char **argv)
{
    const char *const usage =
        "usage: prevodnik_screen_timer start|keys [--size WxH] [--settle MS] [--timeout MS] "
        "[--presses N] [--tabs N] [--region X,Y,W,H] command...";
    if (argc < 2 || (std::strcmp(argv[1], "start") != 0 && std::strcmp(argv[1], "keys") != 0))
        fail(usage);
    Options options;
    options.keys = std::strcmp(argv[1], "keys") == 0;
    int i = 2;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        const std::string name = argv[i];
        const char *const value = argv[i + 1];
        if (name == "--size") {
            if (std::sscanf(value, "%dx%d", &options.width, &options.height) != 2)
                fail("--size wants WIDTHxHEIGHT");
        } else if (name == "--settle") {
            options.settle = std::chrono::milliseconds(std::atoi(value));
        } else if (name == "--timeout") {
            options.timeout = std::chrono::milliseconds(std::atoi(value));
        } else if (name == "--presses") {
            options.presses = std::atoi(value);
        } else if (name == "--tabs") {
            options.tabs = std::atoi(value);
        } else if (name == "--region") {
            Rectangle region;
            if (std::sscanf(value, "%d,%d,%d,%d", &region.x, &region.y, &region.width, &region.height) != 4)
                fail("--region wants X,Y,WIDTH,HEIGHT");
            options.region = region;
        } else {
            fail("unknown option " + name);
        }
    }
    if (i >= argc)
        fail(usage);
    options.command = argv + i;
    return options;
}

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Which pixels of a window have been drawn.
class Coverage
{
public:
    Coverage(int width, int height) : m_width(width), m_drawn(std::size_t(width) * std::size_t(height), false)
    {}

    // `part` in the window's coordinates, clipped to it.
    void draw(const Rectangle &part)
    {
        for (int y = part.y; y < part.y + part.height; ++y)
            for (int x = part.x; x < part.x + part.width; ++x)
                if (!m_drawn[std::size_t(y) * std::size_t(m_width) + std::size_t(x)]) {
                    m_drawn[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = true;
                    ++m_count;
                }
    }
    bool isComplete() const { return m_count == m_drawn.size(); }

private:
    int m_width;
    std::vector<bool> m_drawn;
    std::size_t m_count = 0;
};

struct Damage
{
    Clock::time_point arrival;
    xcb_window_t window;
    Rectangle area; // in the window's coordinates
};

class Screen
{
public:
    explicit Screen(const Options &options) : m_options(options)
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

        const xcb_query_extension_reply_t *const damage =
            xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1),
                                                 nullptr));
        listen(m_root);
    }

    ~Screen() { xcb_disconnect(m_connection); }

    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    int fileDescriptor() const { return xcb_get_file_descriptor(m_connection); }
    xcb_connection_t *connection() const { return m_connection; }

    // Events of windows from before the launch are not counted.
    void forgetEarlierEvents()
    {
        roundTrip();
        while (xcb_generic_event_t *const event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // Handles the events that have arrived.
    void handleEvents()
    {
        while (xcb_generic_event_t *const raw = xcb_poll_for_event(m_connection)) {
            const Clock::time_point arrival = Clock::now();
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
            const int type = event->response_type & 0x7F;
            if (type == m_damageEvent) {
                const auto &notify = reinterpret_cast<const xcb_damage_notify_event_t &>(*event);
                if (m_window ? notify.drawable == *m_window : m_shown.count(notify.drawable) != 0)
                    m_damage.push_back(
                        {arrival,
                         notify.drawable,
                         {notify.area.x, notify.area.y, notify.area.width, notify.area.height}});
            } else if (type == XCB_CREATE_NOTIFY) {
                const auto &notify = reinterpret_cast<const xcb_create_notify_event_t &>(*event);
                if (!m_window)
                    discover(notify.window, notify.width, notify.height);
            } else if (type == XCB_CONFIGURE_NOTIFY) {
                const auto &notify = reinterpret_cast<const xcb_configure_notify_event_t &>(*event);
                if (!m_window && m_known.count(notify.window) != 0)
                    consider(notify.window, notify.width, notify.height);
            } else if (type == XCB_MAP_NOTIFY && !m_window) {
                // The mapping of a window or of one of its ancestors may
                // have made it viewable.
                for (const xcb_window_t candidate : m_candidates)
                    if (m_shown.count(candidate) == 0 && isViewable(candidate))
                        m_shown.try_emplace(candidate, arrival, Coverage(m_options.width, m_options.height));
            }
        }
        if (xcb_connection_has_error(m_connection))
            fail("lost the connection to the X server");
    }

    // Whether a window of the size has become viewable.
    bool anyShown() const { return !m_shown.empty(); }

    // Whether a window got the size when it was already viewable.
    bool missedOne() const { return m_missed; }

    // When the window became viewable, once its first pixels are there.
    std::optional<Clock::time_point> mappedAt() const { return m_mappedAt; }

    // When the drawings into a viewable window of the size first covered all
    // of it; that window is the one watched from then on. A window manager's
    // own window of the size (the back of a frame), hidden under the
    // program's, is never drawn and so never chosen.
    std::optional<Clock::time_point> firstPixels()
    {
        for (; m_consumed < m_damage.size(); ++m_consumed) {
            const Damage &damage = m_damage[m_consumed];
            auto &[viewable, coverage] = m_shown.at(damage.window);
            coverage.draw(damage.area.intersected({0, 0, m_options.width, m_options.height}));
            if (coverage.isComplete()) {
                m_window = damage.window;
                m_mappedAt = viewable;
                ++m_consumed;
                return damage.arrival;
            }
        }
        return std::nullopt;
    }

    // The first drawing into `region` (window coordinates) that arrives after
    // `since`, forgetting the drawings before it.
    std::optional<Clock::time_point> drawnInto(const Rectangle &region, Clock::time_point since)
    {
        for (; m_consumed < m_damage.size(); ++m_consumed) {
            const Damage &damage = m_damage[m_consumed];
            if (damage.arrival >= since && !damage.area.intersected(region).isEmpty())
                return damage.arrival;
        }
        return std::nullopt;
    }

    // Forgets every drawing so far.
    void forgetDrawings() { m_consumed = m_damage.size(); }

    // Whether the keyboard's focus is in the watched window or its top-level window.
    bool hasFocus()
    {
        const ReplyPtr<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr), &std::free);
        if (!focus || !m_window)
            return false;
        for (xcb_window_t window = *m_window; window != m_root && window != XCB_NONE;) {
            if (focus->focus == window)
                return true;
            const ReplyPtr<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr),
                &std::free);
            window = tree ? tree->parent : XCB_NONE;
        }
        return false;
    }

    void roundTrip()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    void listen(xcb_window_t window)
    {
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    }

    bool isViewable(xcb_window_t window)
    {
        const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window),
                                            nullptr),
            &std::free);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // Every new window is listened on, for its mapping, its size and its
    // children; those it already has are read after the listening begins.
    void discover(xcb_window_t window, int width, int height)
    {
        if (!m_known.insert(window).second)
            return;
        listen(window);
        consider(window, width, height);
        const ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr), &std::free);
        if (!tree)
            return; // destroyed meanwhile
        const xcb_window_t *const children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const ReplyPtr<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, children[i]), nullptr),
                &std::free);
            if (geometry)
                discover(children[i], geometry->width, geometry->height);
        }
    }

    // A window of the size has its drawings watched from now on.
    void consider(xcb_window_t window, int width, int height)
    {
        if (width != m_options.width || height != m_options.height || m_candidates.count(window) != 0)
            return;
        xcb_damage_create(m_connection, xcb_generate_id(m_connection), window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        // Handled after the request above: a window not yet viewable has had
        // nothing drawn into it, and every drawing from now on is reported.
        // One already viewable (the timer late, or a window manager's window
        // resized under its frame) cannot be timed.
        if (isViewable(window))
            m_missed = true;
        else
            m_candidates.insert(window);
    }

    const Options &m_options;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    int m_damageEvent = 0;
    std::set<xcb_window_t> m_known;      // listened on
    std::set<xcb_window_t> m_candidates; // of the size, drawings watched
    bool m_missed = false;
    std::optional<xcb_window_t> m_window;
    std::optional<Clock::time_point> m_mappedAt;
    // Viewable windows of the size: since when, and what of them is drawn.
    std::map<xcb_window_t, std::pair<Clock::time_point, Coverage>> m_shown;
    std::vector<Damage> m_damage;
    std::size_t m_consumed = 0;
};

class Child
{
public:
    explicit Child(char **command)
    {
        m_pid = fork();
        if (m_pid < 0)
            fail("fork failed");
        if (m_pid == 0) {
            // The program runs at the normal priority, the timer above it.
            setpriority(PRIO_PROCESS, 0, 0);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            execvp(command[0], command);
            std::perror(command[0]);
            _exit(127);
        }
        launched = m_pid;
        m_name = command[0];
    }

    ~Child()
    {
        if (m_pid > 0)
            stop();
    }

    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    void failIfEnded() const
    {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            fail(m_name + " ended early");
    }

    // Kills the program; its peak resident memory in KiB.
    long stop()
    {
        kill(m_pid, SIGKILL);
        int status = 0;
        rusage usage{};
        wait4(m_pid, &status, 0, &usage);
        m_pid = 0;
        launched = 0;
        return usage.ru_maxrss;
    }

private:
    pid_t m_pid = 0;
    std::string m_name;
};

// Handles events until `done` gives a time, or the deadline passes.
template <typename Done>
std::optional<Clock::time_point> waitFor(Screen &screen, const Child &child, Clock::time_point deadline,
                                         Done done)
{
    for (;;) {
        screen.handleEvents();
        if (const std::optional<Clock::time_point> time = done())
            return time;
        child.failIfEnded();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd connection{screen.fileDescriptor(), POLLIN, 0};
        poll(&connection, 1, int(std::min<long>(left.count(), 20)));
    }
}

xcb_keycode_t keycodeOf(xcb_connection_t *connection, xcb_keysym_t keysym)
{
    const xcb_setup_t *const setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const ReplyPtr<xcb_get_keyboard_mapping_reply_t> mapping(
        xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, std::uint8_t(count)),
            nullptr),
        &std::free);
    if (!mapping)
        fail("cannot read the keyboard mapping");
    const xcb_keysym_t *const keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int code = 0; code < count; ++code)
        if (keysyms[code * mapping->keysyms_per_keycode] == keysym)
            return xcb_keycode_t(setup->min_keycode + code);
    fail("no key gives the keysym " + std::to_string(keysym));
}

} // namespace

int main(int argc, char *argv[])
{
    const Options options = parseOptions(argc, argv);
    // On a busy machine the timer must see a new window before its program
    // draws into it: it runs at a higher priority where it may.
    setpriority(PRIO_PROCESS, 0, -10);
    Screen screen(options);
    screen.forgetEarlierEvents();
    std::optional<xcb_keycode_t> keys[3];
    if (options.keys) {
        const xcb_query_extension_reply_t *const test =
            xcb_get_extension_data(screen.connection(), &xcb_test_id);
        if (!test || !test->present)
            fail("the X server has no XTEST extension");
        keys[0] = keycodeOf(screen.connection(), 0x31);   // XK_1
        keys[1] = keycodeOf(screen.connection(), 0xff08); // XK_BackSpace
        keys[2] = keycodeOf(screen.connection(), 0xff09); // XK_Tab
    }

    const Clock::time_point start = Clock::now();
    Child child(options.command);
    const Clock::time_point deadline = start + options.timeout;
    const auto shown = waitFor(screen, child, deadline, [&] { return screen.firstPixels(); });
    if (!shown && screen.missedOne())
        fail("the window was mapped before the timer watched it", tooLate);
    if (!shown)
        fail(screen.anyShown() ? "the window's first pixels did not cover it in time"
                               : "no window of the size was mapped in time");
    const Clock::time_point mapped = *screen.mappedAt();

    if (!options.keys) {
        std::this_thread::sleep_for(options.settle);
        const long peak = child.stop();
        std::printf("%.3f %.3f %ld\n", Milliseconds(mapped - start).count(),
                    Milliseconds(*shown - start).count(), peak);
        return 0;
    }

    // The keys go to the window once it has the focus.
    if (!waitFor(screen, child, deadline, [&]() -> std::optional<Clock::time_point> {
            if (screen.hasFocus())
                return Clock::now();
            return std::nullopt;
        }))
        fail("the window never got the keyboard focus");
    const auto typeKey = [&screen](xcb_keycode_t key, std::uint8_t type) {
        xcb_test_fake_input(screen.connection(), type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(screen.connection());
    };
    for (int tab = 0; tab < options.tabs; ++tab) {
        typeKey(*keys[2], XCB_KEY_PRESS);
        typeKey(*keys[2], XCB_KEY_RELEASE);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const Rectangle region = options.region.value_or(Rectangle{0, 0, options.width, options.height});
    // The pauses between the presses vary, so that no timer of the program
    // (the caret's blinking) keeps step with them.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(60, 120);
    for (int press = 0; press < options.presses; ++press) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        screen.handleEvents();
        screen.forgetDrawings();
        const xcb_keycode_t key = *keys[press % 2];
        const Clock::time_point pressed = Clock::now();
        typeKey(key, XCB_KEY_PRESS);
        const auto answered = waitFor(screen, child, Clock::now() + std::chrono::seconds(5),
                                      [&] { return screen.drawnInto(region, pressed); });
        typeKey(key, XCB_KEY_RELEASE);
        if (!answered)
            fail("a key press drew nothing into the region");
        std::printf("%.3f\n", Milliseconds(*answered - pressed).count());
    }
    child.stop();
    return 0;
}
