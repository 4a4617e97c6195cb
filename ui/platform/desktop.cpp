#include "ui/platform/desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// The X server connection, or none on another platform.
xcb_connection_t *x11Connection()
{
    const auto *const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, false, std::uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t *const reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

// Asks the window manager to leave the mapped `window` out of its task bar
// and pager: the owner's entry stands for it.
void leaveOutOfTaskBar(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_screen_t *const screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    enum : std::uint32_t { add = 1, fromApplication = 1 };
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(connection, "_NET_WM_STATE");
    message.data.data32[0] = add;
    message.data.data32[1] = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    message.data.data32[2] = atom(connection, "_NET_WM_STATE_SKIP_PAGER");
    message.data.data32[3] = fromApplication;
    xcb_send_event(connection, false, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
}

// The Motif hints of `window`: of the window manager's functions only
// minimising and closing are offered, so neither Alt+drag nor the window menu
// moves or resizes it; no decorations.
void offerNeitherMoveNorResize(xcb_connection_t *connection, xcb_window_t window)
{
    enum : std::uint32_t { functionsGiven = 1, decorationsGiven = 2, minimise = 8, close = 32 };
    const std::array<std::uint32_t, 5> hints{functionsGiven | decorationsGiven, minimise | close, 0, 0, 0};
    const xcb_atom_t motif = atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, hints.size(),
                        hints.data());
}

} // namespace

void fillScreen(QWidget &window)
{
    // Full screen rather than maximised: a maximised window leaves the
    // panels their room. The geometry serves where no window manager acts
    // on the request.
    // Unlike showFullScreen(), this does not activate the window.
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    window.show();
}

void showInFrontOf(QWidget &window, QWidget &owner)
{
    xcb_connection_t *const connection = x11Connection();
    if (!connection) {
        // A Wayland compositor places windows where it likes, and may lower
        // a full-screen owner below its panel when another window is active.
        // Drawn inside the owner, the window stands where it was put, in
        // front, with the owner full screen, on every compositor.
        const QPoint position = window.pos();
        window.setParent(&owner, Qt::Widget);
        window.move(position);
        window.show();
        window.raise();
        owner.activateWindow();
        return;
    }
    // An X11 window manager learns the owner (WM_TRANSIENT_FOR) only from a
    // dialog.
    window.setWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    window.winId();
    window.windowHandle()->setTransientParent(owner.windowHandle());
    window.show();
    window.raise();
    window.activateWindow();
    // Qt writes both while it shows the window; the window manager follows
    // the changes of a mapped window.
    leaveOutOfTaskBar(connection, xcb_window_t(window.winId()));
    offerNeitherMoveNorResize(connection, xcb_window_t(window.winId()));
    xcb_flush(connection);
}
