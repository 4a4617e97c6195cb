#include "ui/platform/desktop.h"

#include "ui/looks/colours.h"
#include "ui/platform/wayland_backdrop.h"
#include "ui/platform/xdg_activation.h"

#include <QApplication>
#include <QByteArray>
#include <QLatin1String>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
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

bool coversScreen(const QWidget &window)
{
    return window.geometry() == QGuiApplication::primaryScreen()->geometry();
}

} // namespace

void keepSizesToldWhenFramesAreLate()
{
    // 0: no time-out; a window is hidden when the compositor says so.
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT"))
        qputenv("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", QByteArrayLiteral("0"));
}

void fillScreen(QWidget &window)
{
    // Full screen rather than maximised: a maximised window leaves the
    // panels their room, and a full-screen one that is active stands above
    // them. The geometry serves where no window manager acts on the request.
    if (xConnection())
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    window.show();
}

void keepFillingScreen(QWidget &window)
{
    if (!(window.windowState() & Qt::WindowFullScreen))
        window.setWindowState((window.windowState() & ~Qt::WindowMaximized) | Qt::WindowFullScreen);
    xcb_connection_t *const connection = xConnection();
    if (!connection || coversScreen(window))
        return;
    if (!windowManagerRuns(connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)) {
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        return;
    }
    // A window manager places a full-screen window itself, in its own time:
    // sway, asked to move the window while it is still placing it, answers
    // with where the window stood before and leaves it there. So the window
    // is put back only where the window manager has left it elsewhere for a
    // while (some move a full-screen window, or leave it where it stood when
    // they give it full screen again).
    static constexpr const char *settling = "prevodnikFullScreenSettling";
    auto *timer = window.findChild<QTimer *>(QLatin1String(settling), Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(&window);
        timer->setObjectName(QLatin1String(settling));
        timer->setSingleShot(true);
        timer->setInterval(std::chrono::seconds(1));
        QObject::connect(timer, &QTimer::timeout, &window, [&window] {
            if (window.isVisible() && !(window.windowState() & Qt::WindowMinimized) && !coversScreen(window))
                window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        });
    }
    if (!timer->isActive())
        timer->start();
}

void whenScreenResized(QObject &receiver, const std::function<void()> &handler)
{
    if (!xConnection())
        return;
    const auto follow = [&receiver, handler](const QScreen *screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &receiver, handler);
    };
    follow(QGuiApplication::primaryScreen());
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &receiver,
                     [follow, handler](const QScreen *screen) {
                         follow(screen);
                         handler();
                     });
}

void drawBlackBehind(QWidget &window)
{
    xcb_connection_t *const connection = xConnection();
    if (!connection) {
        if (blackenByCompositor(window))
            return;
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
    if (xConnection()) {
        part.setAttribute(Qt::WA_NativeWindow);
    } else if (blackenedByCompositor(*part.parentWidget())) {
        showOnOwnSurface(part);
        return;
    }
    part.show();
    part.raise();
}

namespace {

// The X server time in a startup id ("..._TIME1234"), the time of the user's
// action that launched the program; the current time if it has none.
xcb_timestamp_t launchTime(const QByteArray &startupId)
{
    const qsizetype at = startupId.lastIndexOf("_TIME");
    bool read = false;
    const uint time = at < 0 ? 0 : startupId.mid(at + 5).toUInt(&read);
    return read ? xcb_timestamp_t(time) : xcb_timestamp_t(XCB_CURRENT_TIME);
}

// Ends the launch's busy feedback (a spinning pointer, a task-bar entry
// being started): the launch has ended in this program's window. The
// startup-notification message, split into 20-byte client messages.
void endLaunchFeedback(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
                       const QByteArray &startupId)
{
    QByteArray message = "remove: ID=\"";
    for (const char c : startupId) {
        if (c == '"' || c == '\\')
            message += '\\';
        message += c;
    }
    message += '"';
    message += '\0';
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    for (qsizetype at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t part = {};
        part.response_type = XCB_CLIENT_MESSAGE;
        part.format = 8;
        part.window = window;
        part.type = at == 0 ? begin : more;
        const QByteArray piece = message.mid(at, 20);
        std::memcpy(part.data.data8, piece.constData(), std::size_t(piece.size()));
        xcb_send_event(connection, false, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&part));
    }
}

void activateOnX11(xcb_connection_t *connection, QWidget &window, xcb_timestamp_t time)
{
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
        message.data.data32[1] = time;
        xcb_send_event(connection, false, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&message));
    } else {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, time);
    }
    xcb_flush(connection);
}

} // namespace

void activateWithToken(QWidget &window, const QByteArray &activationToken)
{
    if (xcb_connection_t *const connection = xConnection()) {
        activateOnX11(connection, window, launchTime(activationToken));
        if (!activationToken.isEmpty()) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            endLaunchFeedback(connection, root, xcb_window_t(window.winId()), activationToken);
            xcb_flush(connection);
        }
        return;
    }
    // Qt's Wayland platform activates a window with the token it finds in
    // XDG_ACTIVATION_TOKEN, and takes it away once used. Without one it asks
    // for a token only for the window that has the keyboard, which a window
    // to be brought forward has not: the program asks for one itself.
    if (!activationToken.isEmpty()) {
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
        window.activateWindow();
    } else if (QWindow *const handle = window.windowHandle();
               !handle || !requestActivationWithoutToken(*handle)) {
        window.activateWindow();
    }
    QApplication::alert(&window);
}

void activateAtOnce(QWidget &window)
{
    xcb_connection_t *const connection = xConnection();
    if (!connection) {
        window.activateWindow();
        return;
    }
    activateOnX11(connection, window, XCB_CURRENT_TIME);
}
