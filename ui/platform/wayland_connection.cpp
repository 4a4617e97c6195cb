/*
 * Runs short exchanges with the compositor over a shared display connection, but on an event queue
 * of their own, so that waiting here dispatches none of Qt's events. Requests go through the
 * wrapper, whose queue the objects they create inherit. bindGlobals asks for the registry and
 * calls sync, which relies on waitUntil to read and dispatch until the answer or the deadline
 * comes. A Queue must outlive the objects created on it.
 */
#include "ui/platform/wayland_connection.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstring>
#include <poll.h>
#include <qpa/qplatformnativeinterface.h>

namespace wayland {

wl_display *qtDisplay()
{
    QPlatformNativeInterface *const native = QGuiApplication::platformNativeInterface();
    if (!native || QGuiApplication::platformName() != QLatin1StringView("wayland"))
        return nullptr;
    return static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
}

wl_surface *surfaceOf(QWindow &window)
{
    QPlatformNativeInterface *const native = QGuiApplication::platformNativeInterface();
    if (!native || !qtDisplay())
        return nullptr;
    return static_cast<wl_surface *>(native->nativeResourceForWindow("surface", &window));
}

Queue::Queue(wl_display *display)
    : display(display), queue(wl_display_create_queue(display)),
      wrapper(static_cast<wl_display *>(wl_proxy_create_wrapper(display)))
{
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapper), queue);
}

Queue::~Queue()
{
    wl_proxy_wrapper_destroy(wrapper);
    wl_event_queue_destroy(queue);
}

bool Queue::waitUntil(const std::function<bool()> &done, Clock::time_point deadline) const
{
    for (;;) {
        if (wl_display_dispatch_queue_pending(display, queue) < 0)
            return false;
        if (done())
            return true;
        // Nonzero means that events are queued already: they are dispatched first, since poll
        // could wait for data that has been read.
        if (wl_display_prepare_read_queue(display, queue) != 0)
            continue;
        wl_display_flush(display);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd socket = {wl_display_get_fd(display), POLLIN, 0};
        // With 0.4 ms left the count is 0: poll is skipped and the loop turns until the deadline
        // has passed.
        if (left.count() <= 0 || poll(&socket, 1, int(left.count())) <= 0) {
            // Out of time, or a signal: the next turn tells which.
            wl_display_cancel_read(display);
            if (Clock::now() >= deadline)
                return false;
            continue;
        }
        // Ends the announced read, as the cancel above does; events are only queued here and
        // dispatched at the next turn.
        if (wl_display_read_events(display) < 0)
            return false;
    }
}

bool Queue::sync(Clock::time_point deadline) const
{
    bool synced = false;
    static const wl_callback_listener listener = {[](void *data, wl_callback *callback, uint32_t) {
        *static_cast<bool *>(data) = true;
        wl_callback_destroy(callback);
    }};
    wl_callback *const callback = wl_display_sync(wrapper);
    wl_callback_add_listener(callback, &listener, &synced);
    if (waitUntil([&synced] { return synced; }, deadline))
        return true;
    // Unanswered: its answer must not reach a flag that is gone.
    wl_callback_destroy(callback);
    return false;
}

void Queue::dispatchPending() const
{
    wl_display_dispatch_queue_pending(display, queue);
}

void bindGlobals(const Queue &queue, std::initializer_list<Wanted> wanted, Clock::time_point deadline)
{
    static const wl_registry_listener listener = {
        [](void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t offered) {
            for (const Wanted &one : *static_cast<std::initializer_list<Wanted> *>(data)) {
                // The first match is kept; a global offered at version 3 and wanted at 1 is bound
                // at 1.
                if (!one.bound && offered >= one.version && std::strcmp(interface, one.interface.name) == 0)
                    one.bound = wl_registry_bind(registry, name, &one.interface, one.version);
            }
        },
        [](void *, wl_registry *, uint32_t) {}};
    const Owned<wl_registry, wl_registry_destroy> registry(wl_display_get_registry(queue.wrapper));
    wl_registry_add_listener(registry.get(), &listener, &wanted);
    // The compositor answers in order, so the globals it announces for the new registry reach the
    // listener before the sync's answer.
    if (queue.sync(deadline))
        return;
    // Bound too late to be of use.
    for (const Wanted &one : wanted) {
        // Frees the client's side only; no destroy request is sent.
        if (one.bound)
            wl_proxy_destroy(static_cast<wl_proxy *>(one.bound));
        one.bound = nullptr;
    }
}

} // namespace wayland
