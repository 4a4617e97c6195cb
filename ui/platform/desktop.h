#pragma once

class QWidget;

// How the program's windows meet the desktop they run on. Each thing that
// differs between X11 window managers and Wayland compositors is settled
// here, in one place.

// Shows `window` over the whole primary screen, panels included; without a
// window manager too.
void fillScreen(QWidget &window);

// Shows `window` in front of `owner`, which fills the screen, and makes it
// the active window without waiting for the desktop to activate anything.
// The desktop keeps `window` in front of its owner, minimises and restores
// the two together, and lists only the owner in its task bar and task
// switcher. The user can neither move nor resize `window`.
void showInFrontOf(QWidget &window, QWidget &owner);
