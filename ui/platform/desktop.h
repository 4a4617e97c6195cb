#pragma once

#include <functional>

class QByteArray;
class QObject;
class QWidget;

// How the program's window meets the desktop it runs on; what differs
// between X11 and other platforms is settled here, in one place.

// Keeps the compositor told of every new size of the program's windows on
// Wayland. Qt 6.4 takes a window whose frame is not answered within 100 ms
// (a busy machine, a compositor changing the screen's mode) for hidden, and
// then acknowledges a new size without sending the window's new geometry:
// GNOME Shell 43 goes on placing the full-screen backdrop by its old size,
// off centre by half the difference. Qt's switch that times frames out is
// turned off, unless the user has set it. Call before the application object
// is made; a program started from this one would inherit it, and it starts
// none.
void keepSizesToldWhenFramesAreLate();

// Shows `window` over the whole primary screen, panels included, with no
// window manager too.
void fillScreen(QWidget &window);

// Puts `window` back to full screen over the whole primary screen, where a
// window manager has taken it out or moved it. A window manager that is
// asked for full screen places the window itself: where one leaves it
// elsewhere, the window is moved back after a second. On Wayland the compositor
// sizes a full-screen window itself: the screen's size that Qt reports is not
// always the window's (device pixels on a scaled screen, GNOME), and asking
// for it only fights the compositor.
void keepFillingScreen(QWidget &window);

// Calls `handler` whenever the primary screen changes size, on X11, where a
// window manager may resize a full-screen window before Qt has learnt the
// screen's new size. On Wayland the compositor resizes a full-screen window
// itself, and nothing is called.
void whenScreenResized(QObject &receiver, const std::function<void()> &handler);

// Makes `window` black: on X11 the X server fills it, and Qt neither paints
// nor copies to the screen anything of it, where it would copy a screenful
// of black; on Wayland the compositor stretches a few black pixels over it
// (ui/platform/wayland_backdrop). Elsewhere Qt paints the black. Call before
// the event loop first runs; a window shown before then shows nothing of its
// own on X11 (what was on the screen stays) until this call fills it. Show
// what it holds with showInFront.
void drawBlackBehind(QWidget &window);

// Shows `part`, a child of a window made black by drawBlackBehind, in front
// of the black: on X11 as an X window of its own, which Qt draws alone; on
// Wayland over the compositor's black as a surface of its own, which gets
// the keys of the window.
void showInFront(QWidget &part);

// Makes `window` the active window at once, at start and when the program is
// started again. On X11 the request is the user's own, as from a
// task bar, so that neither the X server nor the window manager's focus
// stealing prevention refuses it for coming later than another window's.
void activateAtOnce(QWidget &window);

// Makes `window` the active window when the program is started again, with
// the activation token that the later start was given by the desktop that
// launched it (XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11;
// empty if none). On Wayland a window may take the keyboard only with such
// a token. Without one the program asks the compositor for a token of its
// own, which brings no keyboard but marks the window as wanting attention
// (Qt 6.4 alone would send nothing for a window without the keyboard).
void activateWithToken(QWidget &window, const QByteArray &activationToken);
