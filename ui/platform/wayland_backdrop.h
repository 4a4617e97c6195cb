#pragma once

class QWidget;

// A full-screen black window on Wayland that costs what one colour costs:
// the compositor stretches a few black pixels over the whole surface
// (wp_viewporter), where Qt would paint and send a screenful of black, twice
// buffered, at every start and for every key's frame (12 MiB a buffer at
// scale 2). What stands in front of the black has a surface of its own.

// Makes `window`, shown, black through the compositor; Qt never paints it.
// False where the program is not on Wayland or the compositor cannot stretch
// a buffer, and nothing is changed.
bool blackenByCompositor(QWidget &window);

// Whether blackenByCompositor made `window` black.
bool blackenedByCompositor(const QWidget &window);

// Shows `part`, a child of a window that blackenByCompositor made black, in
// front of the black, in a surface of its own with buffers of its own size.
// The compositor gives the keyboard to the window, never to a part of it:
// whenever the window has it, the part becomes the active window and gets
// the window's keys.
void showOnOwnSurface(QWidget &part);
