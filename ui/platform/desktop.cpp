#include "ui/platform/desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <xcb/xcb.h>

void fillScreen(QWidget &window)
{
    // Full screen rather than maximised: a maximised window leaves the
    // panels their room, and a full-screen one that is active stands above
    // them. The geometry serves where no window manager acts on the request.
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    window.show();
}

void drawBlackBehind(QWidget &window, QWidget &part)
{
    const auto *const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, Qt::black);
        window.setPalette(colours);
        window.setAutoFillBackground(true);
        return;
    }
    part.setAttribute(Qt::WA_NativeWindow);
    window.setAttribute(Qt::WA_NoSystemBackground);
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    window.winId();
    xcb_connection_t *const connection = x11->connection();
    const xcb_screen_t *const screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t black = screen->black_pixel;
    xcb_change_window_attributes(connection, xcb_window_t(window.winId()), XCB_CW_BACK_PIXEL, &black);
}
