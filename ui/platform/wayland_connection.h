#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <wayland-client.h>

class QWindow;

// The program's own requests on Qt's Wayland connection, for what Qt 6.4
// does not ask of the compositor itself.

namespace wayland {

using Clock = std::chrono::steady_clock;

// Qt's connection, or null where the program does not run on Wayland.
wl_display *qtDisplay();

// The surface of `window` on Qt's connection, or null where it has none yet.
wl_surface *surfaceOf(QWindow &window);

// A queue of the program's own, which Qt's event thread fills but never
// dispatches: Qt's objects see none of the answers to its requests, and its
// objects none of Qt's. Objects made through `wrapper` send their events to
// it.
class Queue
{
public:
    explicit Queue(wl_display *display);
    ~Queue();
    Queue(const Queue &) = delete;
    Queue &operator=(const Queue &) = delete;

    // Dispatches this queue's events until `done` holds; false where the
    // compositor does not answer by `deadline` or the connection broke.
    bool waitUntil(const std::function<bool()> &done, Clock::time_point deadline) const;

    // Waits until the compositor has handled every request sent so far.
    bool sync(Clock::time_point deadline) const;

    // Handles the events that have come for this queue, without waiting.
    void dispatchPending() const;

    wl_display *const display;
    wl_event_queue *const queue;
    wl_display *const wrapper;
};

template <typename Proxy, void (*destroy)(Proxy *)> struct Destroy
{
    void operator()(Proxy *proxy) const { destroy(proxy); }
};
template <typename Proxy, void (*destroy)(Proxy *)>
using Owned = std::unique_ptr<Proxy, Destroy<Proxy, destroy>>;

// A global of the compositor's to be bound: its interface, the version
// asked for (the least the program needs), and where the proxy goes.
struct Wanted
{
    const wl_interface &interface;
    uint32_t version;
    void *&bound;
};

// Binds each wanted global on `queue`, in one round trip. Each stays null
// where the compositor has none at the version asked for; all stay null
// where it does not list its globals by `deadline`.
void bindGlobals(const Queue &queue, std::initializer_list<Wanted> wanted, Clock::time_point deadline);

} // namespace wayland
