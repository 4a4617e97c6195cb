#include "ui/platform/wayland_backdrop.h"

#include "ui/platform/wayland_connection.h"
#include "viewporter-client-protocol.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <climits>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using Shm = wayland::Owned<wl_shm, wl_shm_destroy>;
using Buffer = wayland::Owned<wl_buffer, wl_buffer_destroy>;
using Viewporter = wayland::Owned<wp_viewporter, wp_viewporter_destroy>;
using Viewport = wayland::Owned<wp_viewport, wp_viewport_destroy>;

// A multiple of every whole buffer scale up to 6, as the compositor requires.
constexpr int blackSide = 60;

// A buffer of black pixels in shared memory; null where none could be made.
Buffer blackBuffer(wl_shm *shm)
{
    constexpr int stride = blackSide * 4;
    constexpr int bytes = stride * blackSide;
    const int memory = memfd_create("prevodnik-black", MFD_CLOEXEC);
    if (memory < 0)
        return nullptr;
    // A new file's bytes are zeros: black, in XRGB.
    Buffer buffer;
    if (ftruncate(memory, bytes) == 0) {
        wl_shm_pool *const pool = wl_shm_create_pool(shm, memory, bytes);
        buffer.reset(
            wl_shm_pool_create_buffer(pool, 0, blackSide, blackSide, stride, WL_SHM_FORMAT_XRGB8888));
        wl_shm_pool_destroy(pool);
    }
    close(memory);
    return buffer;
}

// The black buffer stretched over the window's surface, again whenever Qt
// would paint the window (it is exposed: shown, resized, or its surface
// made anew), in place of Qt's painting.
class BlackSurface : public QObject
{
public:
    // Its name among the window's children, where blackenedByCompositor
    // looks for it.
    static constexpr QLatin1StringView name{"prevodnikBlackSurface"};

    BlackSurface(QWidget &window, std::unique_ptr<wayland::Queue> queue, Viewporter viewporter, Buffer black)
        : QObject(&window), m_window(window), m_queue(std::move(queue)), m_viewporter(std::move(viewporter)),
          m_black(std::move(black))
    {
        setObjectName(name);
        window.windowHandle()->installEventFilter(this);
        fill();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window.windowHandle())
            return false;
        switch (event->type()) {
        case QEvent::Expose:
            // Qt's own painting would attach a buffer of the window's size.
            fill();
            return true;
        case QEvent::Hide:
        case QEvent::PlatformSurface:
            // Qt destroys the surface of a hidden window and makes a new one
            // when it is shown again, maybe at the same address: the
            // viewport goes with the old one.
            m_viewport.reset();
            m_surface = nullptr;
            return false;
        default:
            return false;
        }
    }

private:
    void fill()
    {
        QWindow &handle = *m_window.windowHandle();
        wl_surface *const surface = wayland::surfaceOf(handle);
        const QPlatformWindow *const platform = handle.handle();
        if (!surface || !platform || !handle.isExposed())
            return;
        // The surface's own size, in the compositor's units, whatever Qt's
        // scale factor.
        const QSize size = platform->geometry().size();
        if (size.isEmpty())
            return;
        if (surface != m_surface) {
            m_viewport.reset(wp_viewporter_get_viewport(m_viewporter.get(), surface));
            m_surface = surface;
        }
        wp_viewport_set_destination(m_viewport.get(), size.width(), size.height());
        wl_surface_attach(surface, m_black.get(), 0, 0);
        wl_surface_damage(surface, 0, 0, INT_MAX, INT_MAX);
        wl_surface_commit(surface);
        wl_display_flush(m_queue->display);
        // The buffer's releases, answered by nothing.
        m_queue->dispatchPending();
    }

    QWidget &m_window;
    // The queue first: the objects that answer on it go before it.
    std::unique_ptr<wayland::Queue> m_queue;
    Viewporter m_viewporter;
    Buffer m_black;
    Viewport m_viewport;
    wl_surface *m_surface = nullptr;
};

// Gives the focus within `window`, not yet active, to the first widget that
// Tab reaches.
void focusFirstTabStop(QWidget &window)
{
    for (QWidget *next = window.nextInFocusChain(); next != &window; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(&window) && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Hands the part the keyboard that the compositor gives its window: Qt's
// focus window and active window become the part's, and the window's keys
// go to it.
class KeyboardHandOver : public QObject
{
public:
    explicit KeyboardHandOver(QWidget &part) : QObject(&part), m_part(part)
    {
        // Qt sends the keys, and first the check for a shortcut, to the
        // window that has the compositor's keyboard.
        window().installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
            if (focus == &window())
                QMetaObject::invokeMethod(this, &KeyboardHandOver::handOver, Qt::QueuedConnection);
        });
        handOver();
        // Keys come as soon as the compositor gives the keyboard, and Qt 6.4
        // takes the window for active only a round trip later: the part's
        // first tab stop, which takes the keyboard at activation, takes them
        // from the start (a Tab then goes on from there, not to it).
        if (!part.focusWidget())
            focusFirstTabStop(part);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            if (watched == &window()) {
                QCoreApplication::sendEvent(m_part.windowHandle(), event);
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWindow &window() const { return *m_part.parentWidget()->windowHandle(); }

    void handOver()
    {
        if (QGuiApplication::focusWindow() != &window())
            return;
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            m_part.windowHandle(), Qt::ActiveWindowFocusReason);
        // Qt takes the top-level widget of a focus window that is a child
        // window for the active one; the part is a top-level widget of its own.
        QApplication::setActiveWindow(&m_part);
    }

    QWidget &m_part;
};

} // namespace

bool blackenByCompositor(QWidget &window)
{
    wl_display *const display = wayland::qtDisplay();
    if (!display || !window.windowHandle())
        return false;
    auto queue = std::make_unique<wayland::Queue>(display);
    const wayland::Clock::time_point deadline = wayland::Clock::now() + std::chrono::seconds(1);
    void *boundShm = nullptr;
    void *boundViewporter = nullptr;
    wayland::bindGlobals(
        *queue, {{wl_shm_interface, 1, boundShm}, {wp_viewporter_interface, 1, boundViewporter}}, deadline);
    const Shm shm(static_cast<wl_shm *>(boundShm));
    Viewporter viewporter(static_cast<wp_viewporter *>(boundViewporter));
    if (!shm || !viewporter)
        return false;
    Buffer black = blackBuffer(shm.get());
    if (!black)
        return false;
    new BlackSurface(window, std::move(queue), std::move(viewporter), std::move(black));
    return true;
}

bool blackenedByCompositor(const QWidget &window)
{
    return window.findChild<QObject *>(BlackSurface::name, Qt::FindDirectChildrenOnly);
}

void showOnOwnSurface(QWidget &part)
{
    QWidget &window = *part.parentWidget();
    const QPoint at = part.pos();
    // A window of its own, with a buffer of its own, made a child window of
    // the black one before Qt gives it a surface: a subsurface.
    part.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    part.winId();
    part.windowHandle()->setParent(window.windowHandle());
    // Qt marks the parent widgets of a window it shows as mapped, and would
    // then paint the black one's whole buffer at its next update or resize:
    // it takes no updates. The part, a window now, is not concerned.
    window.setUpdatesEnabled(false);
    part.move(at);
    part.show();
    part.raise();
    new KeyboardHandOver(part);
}
