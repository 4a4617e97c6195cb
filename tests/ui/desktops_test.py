#!/usr/bin/env python3
"""The two windows on the desktops people use, as seen on the screen.

    desktops_test.py PROGRAM front            # any desktop of tests/with-desktop
    desktops_test.py PROGRAM front-panel      # X11, under a white panel at the top
    desktops_test.py PROGRAM minimised        # X11 with a window manager
    desktops_test.py PROGRAM alt-drag         # openbox
    desktops_test.py PROGRAM task-bar DESKTOP_ENTRY

front: after start the backdrop covers the whole screen, panels included, and
the converter window stands centred in front of it (with the keyboard focus
on X11), also after a click on the black area. What is on the screen is read
from the virtual screen (SCREEN_DISPLAY), below any compositor.
minimised: a minimised converter window comes back in front, active, when
the backdrop is activated, as its task-bar entry does.
alt-drag: Alt+drag, openbox's way to move a window, leaves it in place.
task-bar: one window of the program for the task bar, named as the program,
with its icon and the class of its desktop entry; closing it ends the
program with status 0.
"""
import ctypes
import os
import re
import subprocess
import sys

from desktop import (PROGRAM_NAME, WINDOW_COLOUR, open_xlib, active_window, find_window, request_close,
                     wait_until, window_role, xdotool)

BLACK = (0, 0, 0)


def screen_size():
    output = subprocess.run(["xdpyinfo", "-display", os.environ["SCREEN_DISPLAY"]], check=True,
                            capture_output=True, text=True, timeout=20).stdout
    dimensions = next(line for line in output.splitlines() if "dimensions:" in line).split()[1]
    return tuple(map(int, dimensions.split("x")))


def pixels(points):
    """The colours of the screen at `points`, read from the virtual screen."""
    raw = subprocess.run(["import", "-display", os.environ["SCREEN_DISPLAY"], "-window", "root",
                          "-depth", "8", "rgb:-"], check=True, capture_output=True, timeout=20).stdout
    width = screen_size()[0]
    return [tuple(raw[3 * (y * width + x):3 * (y * width + x) + 3]) for x, y in points]


def expected_screen():
    """What the screen shows where the windows stand as they should: the
    converter's corners in its colour, black just outside them, and black in
    the screen's corners and along its top, where panels are."""
    width, height = screen_size()
    left, top = max(0, (width - 800) // 2), max(0, (height - 400) // 2)
    return {
        (left, top): WINDOW_COLOUR, (left + 799, top + 399): WINDOW_COLOUR,
        (left + 400, top + 60): WINDOW_COLOUR,
        (left - 1, top - 1): BLACK, (left + 800, top + 400): BLACK,
        (2, 2): BLACK, (width - 3, height - 3): BLACK, (width // 3, 8): BLACK, (2, height // 2): BLACK,
    }


def wait_for_screen(when):
    expected = expected_screen()
    points = list(expected)
    seen = []

    def as_expected():
        seen[:] = pixels(points)
        return seen == [expected[point] for point in points]
    wait_until(as_expected, lambda: f"the converter centred in front of the black screen {when}; "
               f"at {points}: expected {[expected[p] for p in points]}, seen {seen}", seconds=20)


def on_x11():
    return os.environ.get("WAYLAND_DISPLAY") is None


def x_focus():
    return int(xdotool("getwindowfocus")[0])


def front(program):
    process = subprocess.Popen([program])
    try:
        wait_for_screen("after start")
        if on_x11():
            converter = find_window("Form1")
            wait_until(lambda: x_focus() == converter, "the keyboard focus on the converter window")
        # A click on the black area, through the compositor where there is one.
        subprocess.run(["xdotool", "mousemove", "30", "700", "click", "1"], check=True, timeout=20,
                       env=dict(os.environ, DISPLAY=os.environ["SCREEN_DISPLAY"]))
        wait_for_screen("after a click on the black area")
        if on_x11():
            wait_until(lambda: x_focus() == converter, "the keyboard focus back on the converter window")
        if process.poll() is not None:
            sys.exit(f"the program ended with status {process.returncode}")
    finally:
        process.kill()
        process.wait()


class Panel:
    """A white dock window along the top of the screen that keeps its room
    (_NET_WM_STRUT), as a desktop's panel does."""
    HEIGHT = 40

    def __enter__(self):
        self.xlib, self.display = open_xlib()
        xlib, display = self.xlib, self.display
        root = xlib.XDefaultRootWindow(display)
        white = xlib.XWhitePixel(display, 0)
        self.window = xlib.XCreateSimpleWindow(display, root, 0, 0, screen_size()[0], self.HEIGHT, 0, white, white)

        def set_property(name, kind, values):
            array = (ctypes.c_long * len(values))(*values)
            xlib.XChangeProperty(display, self.window, xlib.XInternAtom(display, name, 0),
                                 xlib.XInternAtom(display, kind, 0), 32, 0, ctypes.cast(array, ctypes.c_void_p),
                                 len(values))
        set_property(b"_NET_WM_WINDOW_TYPE", b"ATOM", [xlib.XInternAtom(display, b"_NET_WM_WINDOW_TYPE_DOCK", 0)])
        set_property(b"_NET_WM_STRUT", b"CARDINAL", [0, 0, self.HEIGHT, 0])
        xlib.XMapWindow(display, self.window)
        # Window managers place new windows themselves; moved once mapped.
        xlib.XMoveWindow(display, self.window, 0, 0)
        xlib.XFlush(display)
        wait_until(lambda: pixels([(screen_size()[0] // 3, 8)]) == [(255, 255, 255)], "the panel shown")
        return self

    def __exit__(self, *exception):
        self.xlib.XCloseDisplay(self.display)


def map_state(window):
    output = subprocess.run(["xwininfo", "-id", str(window)], check=True, capture_output=True, text=True).stdout
    return next(line.split(":")[1].strip() for line in output.splitlines() if "Map State" in line)


def minimised(program):
    process = subprocess.Popen([program])
    try:
        converter = find_window("Form1")
        backdrop = find_window("Form2")
        wait_until(lambda: active_window() == converter, "the converter window to become active")
        xdotool("windowminimize", str(converter))
        wait_until(lambda: map_state(converter) == "IsUnMapped", "the converter window to be minimised")
        # What a click on the task-bar entry (or on the black area) does.
        xdotool("windowactivate", str(backdrop))
        wait_until(lambda: map_state(converter) == "IsViewable", "the converter window shown again")
        wait_until(lambda: active_window() == converter, "the converter window active again")
        wait_for_screen("after the backdrop's activation")
    finally:
        process.kill()
        process.wait()


def wm_has_handled_earlier_events(desktops):
    """The window manager handles X events in order: once it has answered a
    request made now, it has handled the input sent before it."""
    xdotool("set_num_desktops", str(desktops))
    wait_until(lambda: xdotool("get_num_desktops") == [str(desktops)], "the window manager's answer")


def geometry(window):
    output = subprocess.run(["xwininfo", "-id", str(window)], check=True, capture_output=True, text=True).stdout
    values = {line.split(":")[0].strip(): line.split(":")[1].strip() for line in output.splitlines() if ":" in line}
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def alt_drag(program):
    process = subprocess.Popen([program])
    try:
        converter = find_window("Form1")
        wait_until(lambda: active_window() == converter, "the converter window to become active")
        before = geometry(converter)
        # A press on the window colour between the controls, dragged with Alt.
        x, y = before[0] + 500, before[1] + 250
        xdotool("mousemove", str(x), str(y), "keydown", "alt", "mousedown", "1")
        for step in range(1, 11):
            xdotool("mousemove", str(x + 12 * step), str(y + 8 * step))
        xdotool("mouseup", "1", "keyup", "alt")
        wm_has_handled_earlier_events(3)
        after = geometry(converter)
        if after != before:
            sys.exit(f"Alt+drag moved the converter window from {before} to {after}")
        wait_for_screen("after Alt+drag")
    finally:
        process.kill()
        process.wait()


def x_property(window, name):
    return subprocess.run(["xprop", "-id", str(window), name], check=True, capture_output=True,
                          text=True).stdout.strip()


def task_bar(program, desktop_entry):
    with open(desktop_entry, encoding="utf-8") as entry:
        fields = dict(line.strip().split("=", 1) for line in entry if "=" in line)
    if "StartupWMClass" not in fields:
        sys.exit("the desktop entry names no StartupWMClass")
    process = subprocess.Popen([program])
    try:
        find_window("Form1")
        find_window("Form2")
        managed = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=True, capture_output=True,
                                 text=True).stdout.split("#", 1)[1].split(",")
        ours = [int(w, 16) for w in managed if x_property(int(w, 16), "_NET_WM_PID").endswith(f" {process.pid}")]
        listed = {w for w in ours if "_NET_WM_STATE_SKIP_TASKBAR" not in x_property(w, "_NET_WM_STATE")}
        if len(listed) != 1:
            sys.exit(f"{len(listed)} windows for the task bar: {[window_role(w) for w in listed]}")
        entry = listed.pop()
        name = x_property(entry, "_NET_WM_NAME")
        if name != f'_NET_WM_NAME(UTF8_STRING) = "{PROGRAM_NAME}"':
            sys.exit(f"the task-bar entry is named {name}")
        # The icon drawn at each size, for task bars, switchers and docks: the
        # property is width, height and the pixels, one icon after another.
        icon = subprocess.run(["xprop", "-len", "100000000", "-id", str(entry), "-f", "_NET_WM_ICON", "32c",
                               "_NET_WM_ICON"], check=True, capture_output=True, text=True).stdout
        numbers = [int(n) for n in re.findall(r"\d+", icon.split("=", 1)[-1])] if "=" in icon else []
        sizes = []
        while len(numbers) >= 2:
            width, height = numbers[:2]
            sizes.append((width, height))
            numbers = numbers[2 + width * height:]
        if sorted(sizes) != [(size, size) for size in (32, 48, 64, 128, 256)]:
            sys.exit(f"the task-bar entry's icons are {sizes}, not the square ones of 32 to 256 pixels")
        wm_class = x_property(entry, "WM_CLASS")
        if not wm_class.endswith(f', "{fields["StartupWMClass"]}"'):
            sys.exit(f"{wm_class} does not match StartupWMClass={fields['StartupWMClass']}")
        request_close(entry)
        status = process.wait(timeout=60)
        if status != 0:
            sys.exit(f"closing the task-bar entry ended the program with status {status}")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    program, case = sys.argv[1], sys.argv[2]
    if case == "front":
        front(program)
    elif case == "front-panel":
        with Panel():
            front(program)
    elif case == "minimised":
        minimised(program)
    elif case == "alt-drag":
        alt_drag(program)
    elif case == "task-bar":
        task_bar(program, sys.argv[3])
    else:
        sys.exit(f"unknown case: {case}")
    print("PASS")


if __name__ == "__main__":
    main()
