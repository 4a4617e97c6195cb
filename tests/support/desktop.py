"""Helpers for tests that drive the program on an X desktop with a window
manager (tests/with-desktop): xdotool, waiting, and finding the windows."""
import ctypes
import subprocess
import sys
import time


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                          timeout=20).stdout.split()


def wait_until(condition, what, seconds=30):
    """Waits until `condition()` gives something true, and returns that.
    `what` may be a function, asked only on failure."""
    deadline = time.monotonic() + seconds
    while not (found := condition()):
        if time.monotonic() > deadline:
            sys.exit(f"timed out waiting for {what() if callable(what) else what}")
        time.sleep(0.05)
    return found


# The program's window on the desktop, the backdrop, bears its name; the
# converter is an X window inside it. Their roles tell them apart.
PROGRAM_NAME = "Převodník teplot"
# The converter window's colour, as the screen shows it (red, green, blue).
WINDOW_COLOUR = (247, 247, 239)


def window_role(window):
    result = subprocess.run(["xprop", "-id", str(window), "WM_WINDOW_ROLE"], capture_output=True, text=True)
    return result.stdout.split("=", 1)[1].strip().strip('"') if "=" in result.stdout else None


def visible_windows(window_class):
    """The shown windows of a class: a program's is its file name."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", f"^{window_class}$"],
                            capture_output=True, text=True)
    return [int(window) for window in result.stdout.split()]


def program_windows():
    """The shown windows of the program by their roles: the converter "Form1"
    and the backdrop "Form2"."""
    found = {}
    for window in visible_windows("prevodnik-teplot"):
        role = window_role(window)
        if role in ("Form1", "Form2"):
            found[role] = window
    return found


def find_window(role, seconds=30):
    """The shown window of the program with the role."""
    return wait_until(lambda: program_windows().get(role), f"the window {role}", seconds)


def active_window():
    result = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True)
    return int(result.stdout) if result.returncode == 0 else None


def wait_for_converter():
    """The converter window's id, once it is shown and active: the backdrop,
    of which it is part, is the active window."""
    converter = find_window("Form1")
    backdrop = find_window("Form2")
    wait_until(lambda: active_window() == backdrop, "the program's window to become active")
    return converter


class ClientMessage(ctypes.Structure):
    # XClientMessageEvent, padded to the size of an XEvent.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def open_xlib():
    """Xlib, with the types of the functions the tests call, and a connection
    to the X display."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XWhitePixel.restype = ctypes.c_ulong
    xlib.XWhitePixel.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
    xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                         ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    xlib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XMoveWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]
    xlib.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the X display")
    return xlib, display


def request_close(window):
    """Asks the window manager to close `window`, as a taskbar's close command does."""
    xlib, display = open_xlib()
    client_message, source_pager = 33, 2
    substructure_notify_and_redirect = (1 << 19) | (1 << 20)
    event = ClientMessage(type=client_message, send_event=1, window=window, format=32,
                          message_type=xlib.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0))
    event.data[1] = source_pager
    xlib.XSendEvent(display, xlib.XDefaultRootWindow(display), 0, substructure_notify_and_redirect,
                    ctypes.byref(event))
    xlib.XFlush(display)
    xlib.XCloseDisplay(display)


def pointer_entered_again():
    """Makes the pointer leave every window on the X display and enter again
    where it is, by covering the screen with a window for a moment. A Wayland
    compositor whose output is a window there (weston's X11 back end) learns
    the pointer's position only when the pointer enters it and follows the
    moves from there; its window mapped under the pointer gets no entry, and
    the compositor's pointer then stands elsewhere than the X server's."""
    xlib, display = open_xlib()
    root = xlib.XDefaultRootWindow(display)
    cover = xlib.XCreateSimpleWindow(display, root, 0, 0, 65535, 65535, 0, 0, 0)
    xlib.XMapWindow(display, cover)
    xlib.XSync(display, 0)
    xlib.XDestroyWindow(display, cover)
    xlib.XSync(display, 0)
    xlib.XCloseDisplay(display)


if __name__ == "__main__" and sys.argv[1:] == ["pointer-entered-again"]:
    pointer_entered_again()
