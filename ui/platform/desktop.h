#pragma once

class QWidget;

// How the program's window meets the desktop it runs on; what differs
// between X11 and other platforms is settled here, in one place.

// Shows `window` over the whole primary screen, panels included, with no
// window manager too.
void fillScreen(QWidget &window);

// Makes `window` black: on X11 the X server fills it, and Qt neither paints
// nor copies to the screen anything of it, where it would copy a screenful
// of black. Elsewhere Qt paints the black. Call before the event loop first
// runs; a window shown before then shows nothing of its own on X11 (what was
// on the screen stays) until this call fills it. Show what it holds with
// showInFront.
void drawBlackBehind(QWidget &window);

// Shows `part`, a child of a window made black by drawBlackBehind, in front
// of the black: on X11 as an X window of its own, which Qt draws alone.
void showInFront(QWidget &part);

// Makes `window` the active window at once, at start and when the program is
// started again. On X11 the request is the user's own, as from a
// task bar, so that neither the X server nor the window manager's focus
// stealing prevention refuses it for coming later than another window's.
void activateAtOnce(QWidget &window);
