#pragma once

class QWindow;

// The program's own request to a Wayland compositor to activate `window`
// without an activation token from a launcher (a second start from a
// terminal or a script): the program asks the compositor for a token of its
// own, made for the window with no user's input behind it, and activates the
// window with it. A compositor gives such a token no keyboard, but it marks
// the window as wanting attention (GNOME Shell) or urgent (sway), where
// Qt 6.4 would send nothing for a window that does not have the keyboard.
// Waits for the compositor's answer a second at most. Returns false where
// nothing could be asked: not on Wayland, or a compositor without the
// xdg-activation protocol.
bool requestActivationWithoutToken(QWindow &window);
