#!/usr/bin/env python3
"""The program, run as a process, ends with status 0 however the user ends it.

    exit_test.py PROGRAM alt-f4|close-box|close-backdrop

Needs an X desktop with a window manager (tests/with-desktop).
"""
import ctypes
import subprocess
import sys

from desktop import find_window, wait_for_converter, xdotool


class ClientMessage(ctypes.Structure):
    # XClientMessageEvent, padded to the size of an XEvent.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def request_close(window):
    """Asks the window manager to close `window`, as a taskbar's close command does."""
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

    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the X display")
    client_message, source_pager = 33, 2
    substructure_notify_and_redirect = (1 << 19) | (1 << 20)
    event = ClientMessage(type=client_message, send_event=1, window=window, format=32,
                          message_type=xlib.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0))
    event.data[1] = source_pager
    xlib.XSendEvent(display, xlib.XDefaultRootWindow(display), 0, substructure_notify_and_redirect,
                    ctypes.byref(event))
    xlib.XFlush(display)
    xlib.XCloseDisplay(display)


def main():
    program, way = sys.argv[1], sys.argv[2]
    process = subprocess.Popen([program])
    try:
        converter = wait_for_converter()
        backdrop = find_window("Form2")
        if way == "alt-f4":
            xdotool("key", "alt+F4")
        elif way == "close-box":
            # The close box stands at 776, 16 and is 10 pixels square.
            xdotool("mousemove", "--window", str(converter), "781", "21", "click", "1")
        elif way == "close-backdrop":
            request_close(backdrop)
        else:
            sys.exit(f"unknown way of ending: {way}")
        status = process.wait(timeout=10)
    finally:
        if process.poll() is None:
            process.kill()
    if status != 0:
        sys.exit(f"the program ended with status {status}")


if __name__ == "__main__":
    main()
