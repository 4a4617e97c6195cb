#include "ui/platform/xdg_activation.h"

#include "xdg-activation-v1-client-protocol.h"

#include <QGuiApplication>
#include <QWindow>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <poll.h>
#include <qpa/qplatformnativeinterface.h>
#include <string>
#include <wayland-client.h>

namespace {

using Clock = std::chrono::steady_clock;

// The requests go through a queue of the program's own, which Qt's event
// thread fills but never dispatches: Qt's objects see none of the answers,
// and these none of Qt's.
struct Queue
{
    explicit Queue(wl_display *display)
        : display(display), queue(wl_display_create_queue(display)),
          wrapper(static_cast<wl_display *>(wl_proxy_create_wrapper(display)))
    {
        wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapper), queue);
    }
    ~Queue()
    {
        wl_proxy_wrapper_destroy(wrapper);
        wl_event_queue_destroy(queue);
    }
    Queue(const Queue &) = delete;
    Queue &operator=(const Queue &) = delete;

    // Dispatches this queue's events until `done` holds; false where the
    // compositor does not answer by `deadline` or the connection broke.
    bool waitUntil(const std::function<bool()> &done, Clock::time_point deadline) const
    {
        for (;;) {
            if (wl_display_dispatch_queue_pending(display, queue) < 0)
                return false;
            if (done())
                return true;
            if (wl_display_prepare_read_queue(display, queue) != 0)
                continue;
            wl_display_flush(display);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd socket = {wl_display_get_fd(display), POLLIN, 0};
            if (left.count() <= 0 || poll(&socket, 1, int(left.count())) <= 0) {
                // Out of time, or a signal: the next turn tells which.
                wl_display_cancel_read(display);
                if (Clock::now() >= deadline)
                    return false;
                continue;
            }
            if (wl_display_read_events(display) < 0)
                return false;
        }
    }

    // Waits until the compositor has handled every request sent so far.
    bool sync(Clock::time_point deadline) const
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

    wl_display *const display;
    wl_event_queue *const queue;
    wl_display *const wrapper;
};

template <typename Proxy, void (*destroy)(Proxy *)> struct Destroy
{
    void operator()(Proxy *proxy) const { destroy(proxy); }
};
using Registry = std::unique_ptr<wl_registry, Destroy<wl_registry, wl_registry_destroy>>;
using Activation = std::unique_ptr<xdg_activation_v1, Destroy<xdg_activation_v1, xdg_activation_v1_destroy>>;
using Token = std::unique_ptr<xdg_activation_token_v1,
                              Destroy<xdg_activation_token_v1, xdg_activation_token_v1_destroy>>;

Activation bindActivation(const Queue &queue, Clock::time_point deadline)
{
    const Registry registry(wl_display_get_registry(queue.wrapper));
    xdg_activation_v1 *found = nullptr;
    static const wl_registry_listener listener = {
        [](void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
            auto &activation = *static_cast<xdg_activation_v1 **>(data);
            if (!activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
                activation = static_cast<xdg_activation_v1 *>(
                    wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
        },
        [](void *, wl_registry *, uint32_t) {}};
    wl_registry_add_listener(registry.get(), &listener, &found);
    const bool listed = queue.sync(deadline);
    Activation activation(found);
    return listed ? std::move(activation) : nullptr;
}

} // namespace

bool requestActivationWithoutToken(QWindow &window)
{
    QPlatformNativeInterface *const native = QGuiApplication::platformNativeInterface();
    if (!native || QGuiApplication::platformName() != QLatin1StringView("wayland"))
        return false;
    auto *const display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    auto *const surface = static_cast<wl_surface *>(native->nativeResourceForWindow("surface", &window));
    if (!display || !surface)
        return false;

    const Queue queue(display);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
    const Activation activation = bindActivation(queue, deadline);
    if (!activation)
        return false;
    std::string issued;
    static const xdg_activation_token_v1_listener listener = {
        [](void *data, xdg_activation_token_v1 *, const char *token) {
            *static_cast<std::string *>(data) = token;
        }};
    {
        const Token token(xdg_activation_v1_get_activation_token(activation.get()));
        xdg_activation_token_v1_add_listener(token.get(), &listener, &issued);
        // No serial: there was no input event of the user's to ask for.
        xdg_activation_token_v1_set_surface(token.get(), surface);
        xdg_activation_token_v1_commit(token.get());
        if (!queue.waitUntil([&issued] { return !issued.empty(); }, deadline))
            return false;
    }
    xdg_activation_v1_activate(activation.get(), issued.c_str(), surface);
    wl_display_flush(display);
    return true;
}
