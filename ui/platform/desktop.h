#pragma once

class QWidget;

// How the program's window meets the desktop it runs on; what differs
// between X11 and other platforms is settled here, in one place.

// Shows `window` over the whole primary screen, panels included, with no
// window manager too.
void fillScreen(QWidget &window);

// Makes `window` black around `part`, one of its children: on X11 the X
// server fills it with black, and `part` is an X window of its own inside
// it, so that Qt draws and copies to the screen `part` alone rather than a
// screenful of black too. Elsewhere Qt paints the black. Call before
// `window` is first shown.
void drawBlackBehind(QWidget &window, QWidget &part);

// Makes `window` the active window at once, at start and when the program is
// started again. On X11 the request is the user's own, as from a
// task bar, so that neither the X server nor the window manager's focus
// stealing prevention refuses it for coming later than another window's.
void activateAtOnce(QWidget &window);
