#include "ui/platform/desktop.h"

#include "ui/looks/colours.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// The X server the windows are on, or null where they are not on one. Qt's
// offscreen platform reports X11 too, without a connection.
xcb_connection_t *xConnection()
{
    const auto *const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, false, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *const reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

bool windowManagerRuns(xcb_connection_t *connection, xcb_window_t root)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, false, root, atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t *const reply = xcb_get_property_reply(connection, cookie, nullptr);
    const bool runs = reply && xcb_get_property_value_length(reply) > 0;
    std::free(reply);
    return runs;
}

// A native child window that the X server fills with its background and Qt
// never paints. It covers the whole of its parent window, and leaves the
// parent nothing of its own to paint or to copy from Qt's buffer when it is
// exposed: Qt would copy a screenful of unpainted buffer over what the
// server has filled, at every start.
class ServerFilled : public QWidget
{
public:
    explicit ServerFilled(QWidget &parent) : QWidget(&parent)
    {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        lower();
        setGeometry(parent.rect());
        parent.installEventFilter(this);
        parent.winId();
        parent.windowHandle()->installEventFilter(this);
    }

    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWidget &parent = *parentWidget();
        if (event->type() == QEvent::Resize && watched == &parent)
            setGeometry(parent.rect());
        if (event->type() == QEvent::Expose && watched == parent.windowHandle()) {
            // What Qt does on an exposure but for the copy: the parent is
            // on the screen or off it.
            parent.setAttribute(Qt::WA_Mapped, parent.windowHandle()->isExposed());
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
};

} // namespace

void fillScreen(QWidget &window)
{
    // Full screen rather than maximised: a maximised window leaves the
    // panels their room, and a full-screen one that is active stands above
    // them. The geometry serves where no window manager acts on the request.
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    window.show();
}

void drawBlackBehind(QWidget &window)
{
    xcb_connection_t *const connection = xConnection();
    if (!connection) {
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, Colours::Backdrop);
        window.setPalette(colours);
        window.setAutoFillBackground(true);
        return;
    }
    window.setAttribute(Qt::WA_NoSystemBackground);
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    auto *const behind = new ServerFilled(window);
    const xcb_screen_t *const screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // The server's own black: Colours::Backdrop.
    const std::uint32_t black = screen->black_pixel;
    for (const QWidget *const filled :
         {static_cast<const QWidget *>(&window), static_cast<const QWidget *>(behind)})
        xcb_change_window_attributes(connection, xcb_window_t(filled->winId()), XCB_CW_BACK_PIXEL, &black);
    // On the screen already: the server fills the black as the filled
    // window is mapped in it.
    if (window.isVisible())
        behind->show();
}

void showInFront(QWidget &part)
{
    // Over the server's black, what Qt draws needs an X window of its own.
    if (xConnection())
        part.setAttribute(Qt::WA_NativeWindow);
    part.show();
    part.raise();
}

void activateAtOnce(QWidget &window)
{
    xcb_connection_t *const connection = xConnection();
    if (!connection) {
        window.activateWindow();
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto id = xcb_window_t(window.winId());
    if (windowManagerRuns(connection, root)) {
        enum : std::uint32_t { fromPager = 2 };
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = atom(connection, "_NET_ACTIVE_WINDOW");
        message.data.data32[0] = fromPager;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, false, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&message));
    } else {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    }
    xcb_flush(connection);
}
