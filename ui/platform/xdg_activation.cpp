/*
 * Binds the compositor's activation global on a private queue, obtains a token for the window's
 * surface, then activates that surface with it. The calling thread blocks until the token comes or
 * time runs out.
 */
#include "ui/platform/xdg_activation.h"

#include "ui/platform/wayland_connection.h"
#include "xdg-activation-v1-client-protocol.h"

#include <string>

namespace {

using Activation = wayland::Owned<xdg_activation_v1, xdg_activation_v1_destroy>;
using Token = wayland::Owned<xdg_activation_token_v1, xdg_activation_token_v1_destroy>;

} // namespace

bool requestActivationWithoutToken(QWindow &window)
{
    wl_display *const display = wayland::qtDisplay();
    wl_surface *const surface = wayland::surfaceOf(window);
    if (!display || !surface)
        return false;

    // Declared before the proxies attached to it, so that it is destroyed after them.
    const wayland::Queue queue(display);
    // Shared by both waits: if binding takes 0.7 s, the token has 0.3 s left.
    const wayland::Clock::time_point deadline = wayland::Clock::now() + std::chrono::seconds(1);
    void *bound = nullptr;
    wayland::bindGlobals(queue, {{xdg_activation_v1_interface, 1, bound}}, deadline);
    const Activation activation(static_cast<xdg_activation_v1 *>(bound));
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
    // The request is only buffered until a flush. No reply follows, so true does not mean the
    // window was activated.
    wl_display_flush(display);
    return true;
}
