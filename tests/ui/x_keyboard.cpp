/*
 * Both parts talk to the X server over connections of their own: the lookup opens and closes one
 * per call, the listener keeps one from construction to destruction, its event queue holding the
 * rings between calls.
 */
#include "tests/ui/x_keyboard.h"

#include <X11/XKBlib.h>
#include <cstdio>
#include <cstdlib>

std::uint32_t keycodeTyping(const char *keysymName)
{
    const KeySym keysym = XStringToKeysym(keysymName);
    Display *const display = XOpenDisplay(nullptr);
    if (keysym == NoSymbol || !display) {
        if (display)
            XCloseDisplay(display);
        return 0;
    }
    const KeyCode keycode = XKeysymToKeycode(display, keysym);
    XCloseDisplay(display);
    return keycode;
}

struct BellListener::Connection
{
    Display *display = nullptr;
    int xkbEvent = 0;
};

BellListener::BellListener() : m_connection(std::make_unique<Connection>())
{
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion, status = 0;
    m_connection->display = XkbOpenDisplay(nullptr, &m_connection->xkbEvent, &error, &major, &minor, &status);
    if (!m_connection->display) {
        std::fprintf(stderr, "no XKB connection to the X server (status %d)\n", status);
        std::abort();
    }
    (void)opcode;
    XkbSelectEvents(m_connection->display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    // Waits until the server has handled the selection, so a bell rung right after construction is
    // not missed.
    XSync(m_connection->display, False);
}

BellListener::~BellListener()
{
    XCloseDisplay(m_connection->display);
}

int BellListener::rings()
{
    Display *const display = m_connection->display;
    // The round trip brings in events the server sent before its reply; the loop then empties the
    // queue, so no ring counts twice.
    XSync(display, False);
    int count = 0;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // All XKB events share one type number, so xkb_type must tell bells apart; other events
        // are dropped.
        if (event.type == m_connection->xkbEvent &&
            reinterpret_cast<const XkbAnyEvent &>(event).xkb_type == XkbBellNotify)
            ++count;
    }
    return count;
}
