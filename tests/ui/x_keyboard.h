#pragma once

// What the GUI tests need of the X server's keyboard beyond Qt, kept apart
// from Qt's headers, with which Xlib's macros clash.
#include <cstdint>
#include <memory>

// The key code that types the keysym of this name ("dead_acute", "KP_7") on
// the X server's current layout; 0 for none.
std::uint32_t keycodeTyping(const char *keysymName);

// Counts the rings of the keyboard bell through a connection of its own to
// the X server, as a desktop's bell handler hears them.
class BellListener
{
public:
    BellListener();
    ~BellListener();
    BellListener(const BellListener &) = delete;
    BellListener &operator=(const BellListener &) = delete;

    // The rings the server has reported since the last call, up to the
    // requests of other clients that it has handled by now.
    int rings();

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
