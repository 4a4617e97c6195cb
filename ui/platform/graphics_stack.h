#pragma once

// The program draws with Qt's raster engine alone, yet Qt's platforms load
// an OpenGL stack at start: on Wayland the EGL buffer integration with
// libEGL and Mesa's driver (on a machine without a GPU LLVM's software
// rasteriser), half the start-up time and three fifths of the memory there.
// Tells Qt to load none, on Wayland and on X11, unless the user has chosen an
// integration himself. Call before the application object is made. The
// choice is made in the process's environment, which a program started from
// this one would inherit; it starts none.
void leaveOutOpenGl();
