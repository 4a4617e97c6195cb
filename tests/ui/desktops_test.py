#!/usr/bin/env python3
"""The program on the desktops people use, as seen on the screen and by the
window manager.

    desktops_test.py PROGRAM DESKTOP                # DESKTOP as tests/desktops lists it
    desktops_test.py PROGRAM panel                  # openbox under a white panel at the top
    desktops_test.py PROGRAM task-bar DESKTOP_ENTRY # openbox

A desktop is checked in one run of the program, step by step:
- after start the backdrop covers the whole screen, panels included, and the
  converter stands centred in front of it, active (the keyboard's focus in
  the program's window on X11); the same after a click on the black area;
- each of the window manager's commands in DESKTOPS (moving, resizing,
  maximising, full screen with its keys or the mouse) leaves it so;
  minimising hides the converter only with the backdrop, and activating the
  program (as its task-bar entry does) brings both back;
- the window manager manages one window of the program, so its task bar and
  Alt+Tab list one entry;
- on GNOME Shell, the screen switched to a smaller mode and back while the
  program runs leaves the converter centred each time; on sway the same with
  its screen made smaller and back (its window on the virtual screen);
- on Wayland, keys typed reach the converter's field, and the program
  makes no buffer larger than the converter (the black is the
  compositor's: a few black pixels stretched over the backdrop);
- a second start, while another window is active, brings the program to the
  front with the field's text selected, and ends with status 0; on GNOME
  Shell the program is minimised first, and started again once without the
  desktop's activation token (the desktop then marks it as wanting
  attention, or brings it to the front) and once with the token that the
  shell gives a program it launches (it comes to the front); on KWin and
  sway it is started again from a launcher with the token the launcher is
  given for a click in its window (KWin brings the program to the front,
  sway marks it urgent);
- the window manager's close command ends the program with status 0.
What is on the screen is read from the virtual screen (SCREEN_DISPLAY), below
any compositor; input for a Wayland compositor goes there too. GNOME Shell is
asked through its bus (GNOME_SHELL_BUS) which window is active and what its
task switcher lists. On a scaled screen (gnome-scale2, kwin_wayland-scale2)
every length on the screen is twice the program's.
task-bar: the one window for the task bar is named as the program, with its
icon and the class of its desktop entry; closing it ends the program with
status 0.
"""
import ast
import ctypes
import json
import os
import re
import select
import subprocess
import sys
import tempfile
import time

from desktop import (PROGRAM_NAME, WINDOW_COLOUR, open_xlib, active_window, find_window, request_close,
                     wait_until, window_role, xdotool)

BLACK = (0, 0, 0)
# Device pixels to one of the program's pixels on the screen.
SCALE = 1
# The field's selected text stands on the selection colour.
SELECTION = (0, 120, 215)
CONVERTER = (800, 400)
CREATE_BUFFER = re.compile(r"-> wl_shm_pool@\d+\.create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+),")


def screen_size():
    output = subprocess.run(["xdpyinfo", "-display", os.environ["SCREEN_DISPLAY"]], check=True,
                            capture_output=True, text=True, timeout=20).stdout
    dimensions = next(line for line in output.splitlines() if "dimensions:" in line).split()[1]
    return tuple(map(int, dimensions.split("x")))


def screen():
    """The whole virtual screen, as a function of a point giving its colour."""
    raw = subprocess.run(["import", "-display", os.environ["SCREEN_DISPLAY"], "-window", "root",
                          "-depth", "8", "rgb:-"], check=True, capture_output=True, timeout=20).stdout
    width = screen_size()[0]
    return lambda x, y: tuple(raw[3 * (y * width + x):3 * (y * width + x) + 3])


def on_screen(*args):
    """xdotool on the virtual screen: the input a compositor there receives."""
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True, timeout=20,
                          env=dict(os.environ, DISPLAY=os.environ["SCREEN_DISPLAY"])).stdout.split()


def desktop_size():
    """The size of the desktop's screen: the virtual screen's, but where GNOME
    Shell or sway shows a smaller one in its top left corner."""
    if on_gnome():
        return tuple(gnome_shell("[global.screen_width, global.screen_height]"))
    if on_sway():
        mode = sway_output()["current_mode"]
        return mode["width"], mode["height"]
    return screen_size()


def converter_corner():
    width, height = desktop_size()
    return max(0, (width - SCALE * CONVERTER[0]) // 2), max(0, (height - SCALE * CONVERTER[1]) // 2)


def expected_screen():
    """What the screen shows where the windows stand as they should: the
    converter's corners in its colour, black just outside them, and black in
    the screen's corners and along its edges, where panels are."""
    width, height = desktop_size()
    left, top = converter_corner()
    right, bottom = left + SCALE * CONVERTER[0], top + SCALE * CONVERTER[1]
    return {
        (left, top): WINDOW_COLOUR, (right - 1, bottom - 1): WINDOW_COLOUR,
        (left + SCALE * 400, top + SCALE * 60): WINDOW_COLOUR,
        (left - 1, top - 1): BLACK, (right, bottom): BLACK,
        (2, 2): BLACK, (width - 3, 2): BLACK, (2, height - 3): BLACK, (width - 3, height - 3): BLACK,
        (width // 3, 8): BLACK, (width // 3, height - 8): BLACK, (2, height // 2): BLACK,
        (width - 3, height // 2): BLACK,
    }


def wait_for_screen(when):
    """Waits for the expected screen. Each point is read beside a second one
    64 pixels along the same line, and either showing its colour will do: a
    compositor's pointer, drawn wherever it thinks the pointer is (in a
    corner before it has seen it move), covers one of the two at most."""
    expected = expected_screen()
    width = screen_size()[0]

    def beside(point):
        x, y = point
        return (x + 64 if x < width // 2 else x - 64, y)
    seen = {}

    def as_expected():
        pixel = screen()
        seen.update({point: (pixel(*point), pixel(*beside(point))) for point in expected})
        return all(expected[point] in seen[point] for point in expected)
    wait_until(as_expected, lambda: f"the converter centred in front of the black screen {when}; differing: "
               f"{ {p: (seen[p], expected[p]) for p in expected if expected[p] not in seen.get(p, ())} } "
               "(seen there and beside, expected)", seconds=30)


def on_x11():
    """Whether the program runs on X11 (under weston too, through XWayland)."""
    return os.environ.get("QT_QPA_PLATFORM") == "xcb"


def on_weston():
    """Whether the desktop is a Wayland compositor (weston, GNOME Shell)."""
    return "WAYLAND_DISPLAY" in os.environ


def on_gnome():
    return "GNOME_SHELL_BUS" in os.environ


def gnome_shell(script):
    """What GNOME Shell's JavaScript `script` gives (the shell hands it over
    as JSON)."""
    output = subprocess.run(["gdbus", "call", "--address", os.environ["GNOME_SHELL_BUS"], "--dest", "org.gnome.Shell",
                             "--object-path", "/org/gnome/Shell", "--method", "org.gnome.Shell.Eval", script],
                            check=True, capture_output=True, text=True, timeout=20).stdout.strip()
    succeeded, result = output[1:-1].split(", ", 1)
    if succeeded != "true":
        sys.exit(f"GNOME Shell could not run {script}: {result}")
    text = ast.literal_eval(result)
    return json.loads(text) if text else None


def program_windows_in_gnome(pid, what):
    """`what` of each window of the program in GNOME Shell's task switcher."""
    return gnome_shell(f"global.display.get_tab_list(0, null).filter(w => w.get_pid() == {pid}).map(w => {what})")


def gnome_focus_pid():
    return gnome_shell("global.display.focus_window ? global.display.focus_window.get_pid() : 0")


def x_focus():
    result = subprocess.run(["xdotool", "getwindowfocus", "-f"], capture_output=True, text=True)
    return int(result.stdout) if result.returncode == 0 else None


def window_manager():
    return "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                                         text=True).stdout


def wait_until_active(program, when):
    """The program active, with the keyboard (on X11 and GNOME Shell)."""
    if on_gnome():
        wait_until(lambda: gnome_focus_pid() == program.process.pid, f"the program's window active {when}")
        if not on_x11():
            return
    ours = (program.window("Form2"), program.window("Form1"))
    if window_manager():
        wait_until(lambda: active_window() in ours, f"the program's window active {when}")
    wait_until(lambda: x_focus() in ours,
               f"the keyboard's focus in the program's window {when}")


class Program:
    def __init__(self, path):
        self.path = path
        # Where the pointer stands is no part of the screen checked: away
        # from every point read, where a compositor draws it.
        on_screen("mousemove", "30", "700")
        # On Wayland its requests to the compositor are logged, to read the
        # buffers it made.
        self.requests = tempfile.TemporaryFile("w+")
        if on_x11():
            self.process = subprocess.Popen([path])
        else:
            self.process = subprocess.Popen([path], env=dict(os.environ, WAYLAND_DEBUG="client"),
                                            stderr=self.requests)
        self.windows = {}

    def buffers(self):
        """The sizes of the buffers the program made on Wayland so far."""
        self.requests.seek(0)
        return [(int(w), int(h)) for w, h in CREATE_BUFFER.findall(self.requests.read())]

    def window(self, role):
        if role not in self.windows:
            self.windows[role] = find_window(role, seconds=60)
        return self.windows[role]

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        # What the program itself said, without its requests.
        self.requests.seek(0)
        said = [line for line in self.requests if not re.match(r"\[ *\d+\.\d+\] ", line)]
        sys.stderr.writelines(said)
        self.requests.close()


def no_screenful_buffer(program):
    """On Wayland the black backdrop costs no buffer of the screen's size:
    the compositor stretches a few black pixels over it, and the converter
    has buffers of its own size."""
    sizes = program.buffers()
    if not sizes or any(width > SCALE * CONVERTER[0] or height > SCALE * CONVERTER[1] for width, height in sizes):
        sys.exit(f"buffers made: {sizes}; none larger than the converter's "
                 f"{SCALE * CONVERTER[0]} x {SCALE * CONVERTER[1]} expected")


def map_state(window):
    output = subprocess.run(["xwininfo", "-id", str(window)], check=True, capture_output=True, text=True).stdout
    return next(line.split(":")[1].strip() for line in output.splitlines() if "Map State" in line)


def wm_has_handled_earlier_events():
    """The window manager handles X events in order: once it has answered a
    request made now, it has handled the input sent before it."""
    desktops = int(xdotool("get_num_desktops")[0])
    for count in (desktops + 1, desktops):
        xdotool("set_num_desktops", str(count))
        wait_until(lambda: xdotool("get_num_desktops") == [str(count)], "the window manager's answer")


def compositor_has_handled_earlier_events(when):
    """A compositor passes input on in order: once the play button has turned
    red under the pointer and black again after it, the input before has
    been handled."""
    left, top = converter_corner()
    button_row = top + SCALE * (368 + 13)

    def red():
        pixel = screen()
        return any(pixel(left + SCALE * (648 + x), button_row)[0] > 150 and
                   pixel(left + SCALE * (648 + x), button_row)[1] < 100 for x in range(27))

    # The pointer moves a pixel to and fro on the button while waiting: a
    # window that the compositor puts back under a pointer standing still
    # learns of the pointer only from its next move (sway with Xwayland).
    steps = iter(range(1 << 30))

    def red_after_a_move():
        on_screen("mousemove", str(left + SCALE * (648 + 47) + next(steps) % 2), str(button_row))
        return red()
    wait_until(red_after_a_move, f"the play button red under the pointer {when}")
    on_screen("mousemove", "30", "700")
    wait_until(lambda: not red(), f"the play button black again {when}")


def drag(modifier, button):
    """A press on the converter's colour between the controls, dragged with
    the modifier held."""
    left, top = converter_corner()
    x, y = left + SCALE * 500, top + SCALE * 250
    on_screen("mousemove", str(x), str(y), "keydown", modifier, "mousedown", button)
    for step in range(1, 11):
        on_screen("mousemove", str(x + 12 * step), str(y + 8 * step))
    on_screen("mouseup", button, "keyup", modifier)


def keyboard_move(key):
    """A window manager's keyboard move or resize: its key, arrows, Enter."""
    def command():
        on_screen("key", key)
        on_screen("key", "Right", "Right", "Right", "Down", "Down", "Down", "Return")
    return command


def keys(key):
    return lambda: on_screen("key", key)


def minimise(key):
    """A window manager's minimise command. The converter must not go alone."""
    def command(program):
        if on_gnome():
            minimise_in_gnome(program, key)
            # What a click on the program in the dash does.
            gnome_shell(f"global.display.get_tab_list(0, null).filter(w => w.get_pid() == {program.process.pid})"
                        ".forEach(w => w.activate(global.display.get_current_time_roundtrip()))")
            return
        backdrop, converter = program.window("Form2"), program.window("Form1")
        if key == "pager":
            # A pager's request to minimise the converter's window.
            xdotool("windowminimize", str(converter))
        else:
            on_screen("key", key)
        wm_has_handled_earlier_events()
        shown = map_state(backdrop) == "IsViewable", map_state(converter) == "IsViewable"
        if shown[0] != shown[1]:
            sys.exit(f"{key}: the backdrop {'shown' if shown[0] else 'hidden'}, "
                     f"the converter {'shown' if shown[1] else 'hidden'}")
        # What a click on the task-bar entry does.
        xdotool("windowactivate", str(backdrop))
    return command


def minimise_in_gnome(program, key):
    on_screen("key", key)
    wait_until(lambda: program_windows_in_gnome(program.process.pid, "w.minimized") == [True],
               lambda: f"the program minimised by {key}, as one window: "
                       f"{program_windows_in_gnome(program.process.pid, '[w.get_title(), w.minimized]')}")


ALT_DRAG = ("Alt+drag", lambda: drag("alt", "1"))
ALT_RIGHT_DRAG = ("Alt+right drag", lambda: drag("alt", "3"))
SUPER_DRAG = ("Super+drag", lambda: drag("super", "1"))
SUPER_RIGHT_DRAG = ("Super+right drag", lambda: drag("super", "3"))
MOVE_RESIZE_KEYS = [("Alt+F7 move", keyboard_move("alt+F7")), ("Alt+F8 resize", keyboard_move("alt+F8"))]
MAXIMISE_FULL_SCREEN_KEYS = [("Alt+F10 maximise", keys("alt+F10")), ("Alt+F11 full screen", keys("alt+F11"))]


class Desktop:
    def __init__(self, commands=(), minimise_key=None, close_key=None):
        self.commands = list(commands)
        self.minimise_key = minimise_key
        self.close_key = close_key


# What each window manager binds for moving, resizing, maximising, full
# screen, minimising and closing a window (none: nothing; weston with a
# Qt program on Wayland: the compositor's own bindings).
DESKTOPS = {
    "none": Desktop(),
    "openbox": Desktop([ALT_DRAG, ALT_RIGHT_DRAG], minimise_key="pager", close_key="alt+F4"),
    "openbox-focus-new-off": Desktop([ALT_DRAG], close_key="alt+F4"),
    "xfwm4": Desktop([ALT_DRAG, ALT_RIGHT_DRAG, *MOVE_RESIZE_KEYS, *MAXIMISE_FULL_SCREEN_KEYS],
                     minimise_key="alt+F9", close_key="alt+F4"),
    "icewm": Desktop([ALT_DRAG, ALT_RIGHT_DRAG, *MOVE_RESIZE_KEYS, *MAXIMISE_FULL_SCREEN_KEYS],
                     minimise_key="alt+F9", close_key="alt+F4"),
    "fluxbox": Desktop([ALT_DRAG, ALT_RIGHT_DRAG, *MAXIMISE_FULL_SCREEN_KEYS], minimise_key="alt+F9",
                       close_key="alt+F4"),
    "kwin_x11": Desktop([ALT_DRAG, SUPER_DRAG, SUPER_RIGHT_DRAG, ("Super+PgUp maximise", keys("super+Prior"))],
                        minimise_key="super+Next", close_key="alt+F4"),
    "weston": Desktop([SUPER_DRAG, SUPER_RIGHT_DRAG]),
    "weston-xwayland": Desktop([SUPER_DRAG, SUPER_RIGHT_DRAG]),
    "weston-xcb": Desktop([SUPER_DRAG, SUPER_RIGHT_DRAG]),
}
GNOME = Desktop([SUPER_DRAG, *MOVE_RESIZE_KEYS, ("Alt+F10 maximise", keys("alt+F10")),
                 ("Super+Up maximise", keys("super+Up")), ("Super+Down", keys("super+Down"))],
                minimise_key="super+h", close_key="alt+F4")
DESKTOPS.update({"gnome": GNOME, "gnome-xcb": GNOME, "gnome-scale2": GNOME})
# KWin on Wayland, bare (no Plasma panel): its mouse and keyboard commands;
# closing is checked where the program's window can be seen active (X11).
KWIN_WAYLAND = [SUPER_DRAG, SUPER_RIGHT_DRAG, ("Super+PgUp maximise", keys("super+Prior"))]
DESKTOPS.update({"kwin_wayland": Desktop(KWIN_WAYLAND), "kwin_wayland-xcb": Desktop(KWIN_WAYLAND, close_key="alt+F4"),
                 "kwin_wayland-scale2": Desktop(KWIN_WAYLAND)})
# sway with its default settings: Super+drag floats and moves, Super+F
# toggles full screen, Super+Shift+Space floating, Super+Shift+Q closes.
SWAY = [SUPER_DRAG, SUPER_RIGHT_DRAG, ("Super+F full screen", keys("super+f")),
        ("Super+Shift+Space floating", keys("super+shift+space"))]
DESKTOPS.update({"sway": Desktop(SWAY), "sway-xcb": Desktop(SWAY, close_key="super+shift+q")})


# Where a second start from a launcher is tried. With the program on X11,
# KWin left the launcher's window, active, below the full-screen program.
STARTED_FROM_A_LAUNCHER = {"kwin_wayland", "kwin_wayland-scale2", "sway", "sway-xcb"}


def managed_windows(pid):
    """The program's windows that the window manager manages: what its task
    bar and task switcher list, less those asked to stay out of the task bar."""
    managed = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=True, capture_output=True,
                             text=True).stdout.split("#", 1)[1].split(",")
    ours = [int(w, 16) for w in managed if x_property(int(w, 16), "_NET_WM_PID").endswith(f" {pid}")]
    return {w: "_NET_WM_STATE_SKIP_TASKBAR" not in x_property(w, "_NET_WM_STATE") for w in ours}


class OtherWindow:
    """Another program's window, a small white one, made active."""

    def __enter__(self):
        self.xlib, self.display = open_xlib()
        xlib, display = self.xlib, self.display
        white = xlib.XWhitePixel(display, 0)
        self.window = xlib.XCreateSimpleWindow(display, xlib.XDefaultRootWindow(display), 0, 0, 200, 100, 0, white,
                                               white)
        xlib.XMapWindow(display, self.window)
        xlib.XFlush(display)
        wait_until(lambda: map_state(self.window) == "IsViewable", "the other window shown")
        if window_manager():
            xdotool("windowactivate", str(self.window))
            wait_until(lambda: active_window() == self.window, "the other window active")
        else:
            xdotool("windowfocus", str(self.window))
            wait_until(lambda: x_focus() == self.window, "the keyboard's focus in the other window")
        return self

    def __exit__(self, *exception):
        self.xlib.XCloseDisplay(self.display)


def field_text_selected():
    left, top = converter_corner()
    pixel = screen()
    # The field stands at 80, 307 and is 121 x 40 pixels.
    return any(pixel(left + SCALE * x, top + SCALE * 327) == SELECTION for x in range(84, 196))


def result_lines():
    """What the screen shows where the two result lines stand, right of the
    field, from 288, 278 to 460, 340 in the converter."""
    left, top = converter_corner()
    pixel = screen()
    return [pixel(left + SCALE * x, top + SCALE * y) for y in range(280, 340, 3) for x in range(290, 460, 2)]


def typed_into_converter():
    """Tab from the checked scale to the field and a digit typed: the result
    lines change. On Wayland the compositor gives the keyboard to the
    backdrop's surface, never to the converter's in front of it. Shift+Tab
    then takes the keyboard back to the scale, as before, and weston hides
    the on-screen keyboard it shows for a field."""
    before = result_lines()
    on_screen("key", "--delay", "100", "Tab", "5", "shift+Tab")
    wait_until(lambda: result_lines() != before, "the result lines changed by Tab and 5 typed")


def second_start(program):
    if field_text_selected():
        sys.exit("the field's text is selected before the second start")
    with OtherWindow() if on_x11() and not on_weston() else _nothing():
        status = subprocess.run([program.path], timeout=60).returncode
        if status != 0:
            sys.exit(f"the second start ended with status {status}")
        if on_x11():
            wait_until_active(program, "after a second start")
        wait_until(field_text_selected, "the field's text selected after a second start")
        wait_for_screen("after a second start")


def screen_resized_in_gnome():
    """The screen switched to its smaller mode and back, as xrandr or the
    desktop's display settings do, and as a monitor plugged in or out."""
    import gi
    gi.require_version("Gio", "2.0")
    from gi.repository import Gio, GLib
    bus = Gio.DBusConnection.new_for_address_sync(
        os.environ["GNOME_SHELL_BUS"],
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def display_config(method, arguments, reply=None):
        return bus.call_sync("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                             "org.gnome.Mutter.DisplayConfig", method, arguments,
                             GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, 20000, None)
    state_type = "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})"
    serial, monitors, logical_monitors, _ = display_config("GetCurrentState", None, state_type).unpack()
    connector, modes = monitors[0][0][0], monitors[0][1]
    scale = logical_monitors[0][2]
    # The larger mode is the one the desktop started in.
    for mode in sorted(modes, key=lambda m: m[1] * m[2]) + [max(modes, key=lambda m: m[1] * m[2])]:
        name, width, height = mode[0], mode[1], mode[2]
        serial = display_config("GetCurrentState", None, state_type).unpack()[0]
        temporarily = 1
        display_config("ApplyMonitorsConfig", GLib.Variant(
            "(uua(iiduba(ssa{sv}))a{sv})", (serial, temporarily, [(0, 0, scale, 0, True, [(connector, name, {})])], {})))
        wait_until(lambda: desktop_size() == (width, height), f"the screen at {name}")
        wait_for_screen(f"with the screen switched to {name}")


def on_sway():
    return "SWAYSOCK" in os.environ


def sway_output():
    """sway's one output, as swaymsg -t get_outputs gives it."""
    return json.loads(subprocess.run(["swaymsg", "-t", "get_outputs"], check=True, capture_output=True, text=True,
                                     timeout=20).stdout)[0]


def screen_resized_in_sway():
    """sway's window on the virtual screen made smaller and back, which its
    X11 back end takes for its output's new size, as a monitor's does when
    its mode is switched or another monitor is plugged in its place."""
    nested = subprocess.run(["xwininfo", "-root", "-children", "-display", os.environ["SCREEN_DISPLAY"]],
                            check=True, capture_output=True, text=True, timeout=20).stdout
    window = re.search(r"^\s+(0x[0-9a-f]+) ", nested, re.MULTILINE)[1]
    for width, height in ((960 * SCALE, 600 * SCALE), screen_size()):
        on_screen("windowsize", window, str(width), str(height))
        wait_until(lambda: desktop_size() == (width, height), f"sway's screen at {width} x {height}")
        wait_for_screen(f"with sway's screen at {width} x {height}")


def sway_tree():
    """sway's windows, each as swaymsg -t get_tree gives it."""
    tree = json.loads(subprocess.run(["swaymsg", "-t", "get_tree"], check=True, capture_output=True, text=True,
                                     timeout=20).stdout)
    found, nodes = [], [tree]
    while nodes:
        node = nodes.pop()
        nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        if node.get("pid"):
            found.append(node)
    return found


def sway_state(pid):
    """Whether the program's window in sway is focused and urgent, and those of other programs focused."""
    return [(node["pid"] == pid, node["focused"], node["urgent"]) for node in sway_tree()
            if node["pid"] == pid or node["focused"]]


def start_again(program, how, token=None):
    """Starts the program again: with a launcher's activation token (as both
    XDG_ACTIVATION_TOKEN and DESKTOP_STARTUP_ID), or without one, as from a
    terminal. The later start must end with status 0."""
    env = {name: value for name, value in os.environ.items()
           if name not in ("XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID")}
    if token:
        env.update(XDG_ACTIVATION_TOKEN=token, DESKTOP_STARTUP_ID=token)
    status = subprocess.run([program.path], timeout=60, env=env).returncode
    if status != 0:
        sys.exit(f"the second start {how} ended with status {status}")


def sway_workspace(number):
    subprocess.run(["swaymsg", "workspace", str(number)], check=True, capture_output=True, timeout=20)


def read_line(process, what, seconds=60):
    deadline = time.monotonic() + seconds
    while not select.select([process.stdout], [], [], max(0, deadline - time.monotonic()))[0]:
        if time.monotonic() > deadline:
            sys.exit(f"timed out waiting for {what}")
    line = process.stdout.readline().strip()
    if not line:
        sys.exit(f"the launcher ended before {what}")
    return line


def second_start_from_launcher(program):
    """Started again by a launcher (tests/support/launcher.py, a window that
    is clicked, and the activation token it is given for that click). KWin
    brings the program to the front over the launcher's window. sway, whose
    focus_on_window_activation is urgent by default, marks it urgent and
    leaves the keyboard with the launcher, which stands on a workspace of its
    own there."""
    pid = program.process.pid
    if on_sway():
        # From a terminal on another workspace first, without a token: the
        # program asks for one of its own, which sway takes as any other.
        sway_workspace(2)
        start_again(program, "without a token")
        wait_until(lambda: sway_state(pid) == [(True, False, True)],
                   lambda: "the program marked urgent after a second start without a token; "
                           f"(the program's, focused, urgent): {sway_state(pid)}")
        sway_workspace(1)
        wait_until(lambda: sway_state(pid) == [(True, True, False)],
                   lambda: f"the program focused on its workspace again; (the program's, focused, urgent): "
                           f"{sway_state(pid)}")
        sway_workspace(2)
    launcher = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), "..", "support",
                                                              "launcher.py")],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                env=dict(os.environ, GDK_BACKEND="wayland", GSK_RENDERER="cairo"))
    try:
        read_line(launcher, "the launcher's window active")
        width, height = desktop_size()
        wait_until(lambda: screen()(width // 2, height // 2) == (255, 255, 255), "the launcher's window shown")
        on_screen("mousemove", str(width // 2), str(height // 2), "click", "1")
        token = read_line(launcher, "the launcher's activation token")
        start_again(program, "from the launcher", token)
        if on_sway():
            wait_until(lambda: sorted(sway_state(pid)) == [(False, True, False), (True, False, True)],
                       lambda: "the program marked urgent, the launcher keeping the keyboard, after a second start "
                               f"from the launcher; (the program's, focused, urgent): {sway_state(pid)}")
        else:
            wait_for_screen("after a second start from the launcher")
            wait_until(field_text_selected, "the field's text selected after a second start from the launcher")
    finally:
        launcher.stdin.close()
        launcher.wait(timeout=60)
    if on_sway():
        sway_workspace(1)
        wait_for_screen("back on the program's workspace")


def second_start_in_gnome(program):
    """Started again while minimised: with the token the shell gives a
    program it launches, the program comes to the front. Without a token it
    comes to the front as well, or is marked as wanting attention."""
    pid = program.process.pid
    if field_text_selected():
        sys.exit("the field's text is selected before the second start")
    minimise_in_gnome(program, "super+h")
    start_again(program, "without a token")
    state = "[w.minimized, w.demands_attention, w.has_focus()]"
    wait_until(lambda: program_windows_in_gnome(pid, state) in ([[True, True, False]], [[False, False, True]]),
               lambda: "the program marked as wanting attention or active after a second start without a "
                       f"token; minimised, wanting attention, active: {program_windows_in_gnome(pid, state)}")
    if program_windows_in_gnome(pid, state) == [[False, False, True]]:
        wait_until(field_text_selected, "the field's text selected after a second start without a token")
    minimise_in_gnome(program, "super+h")
    # The startup id of a launch by the shell, which is also the token that
    # it gives a Wayland program.
    token = gnome_shell(f"global.create_app_launch_context(global.display.get_current_time_roundtrip(), -1)"
                        f".get_startup_notify_id(Gio.AppInfo.create_from_commandline({json.dumps(program.path)}, "
                        f"null, 0), [])")
    start_again(program, "with a token", token)
    wait_until(lambda: program_windows_in_gnome(pid, state) == [[False, False, True]],
               lambda: "the program in front after a second start with a token; minimised, wanting attention, "
                       f"active: {program_windows_in_gnome(pid, state)}")
    wait_until(field_text_selected, "the field's text selected after a second start")
    wait_for_screen("after a second start")


class _nothing:
    def __enter__(self):
        return self

    def __exit__(self, *exception):
        pass


def check_desktop(path, name):
    global SCALE
    SCALE = 2 if name.endswith("-scale2") else 1
    desktop = DESKTOPS[name]
    program = Program(path)
    try:
        wait_for_screen("after start")
        if on_x11():
            wait_until_active(program, "after start")
        # A click on the black area, through the compositor where there is one.
        on_screen("mousemove", "30", str(screen_size()[1] - 68), "click", "1")
        wait_for_screen("after a click on the black area")
        if on_x11():
            wait_until_active(program, "after a click on the black area")
        for command_name, command in desktop.commands:
            command()
            if on_weston():
                compositor_has_handled_earlier_events(f"after {command_name}")
            else:
                wm_has_handled_earlier_events()
            wait_for_screen(f"after {command_name}")
            if on_x11():
                wait_until_active(program, f"after {command_name}")
        if on_gnome():
            screen_resized_in_gnome()
        if on_sway():
            screen_resized_in_sway()
        if desktop.minimise_key:
            minimise(desktop.minimise_key)(program)
            wait_for_screen(f"after {desktop.minimise_key} and the program activated again")
            wait_until_active(program, f"after {desktop.minimise_key} and the program activated again")
        if on_gnome():
            titles = program_windows_in_gnome(program.process.pid, "w.get_title()")
            if titles != [PROGRAM_NAME]:
                sys.exit(f"the task switcher lists {titles}: the program once expected")
        if on_x11() and not on_weston() and name != "none":
            listed = [w for w, in_task_bar in managed_windows(program.process.pid).items() if in_task_bar]
            managed = managed_windows(program.process.pid)
            if len(managed) != 1 or len(listed) != 1:
                sys.exit(f"the window manager manages {[window_role(w) for w in managed]}, "
                         f"the task bar lists {[window_role(w) for w in listed]}: one window each expected")
        if not on_x11():
            typed_into_converter()
        if on_gnome():
            second_start_in_gnome(program)
        else:
            second_start(program)
        if name in STARTED_FROM_A_LAUNCHER:
            second_start_from_launcher(program)
        if program.process.poll() is not None:
            sys.exit(f"the program ended with status {program.process.returncode}")
        if not on_x11():
            no_screenful_buffer(program)
        if desktop.close_key:
            wait_until_active(program, "before closing")
            on_screen("key", desktop.close_key)
            status = program.process.wait(timeout=60)
            if status != 0:
                sys.exit(f"{desktop.close_key} ended the program with status {status}")
    finally:
        program.end()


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
        wait_until(lambda: screen()(screen_size()[0] // 3, 8) == (255, 255, 255), "the panel shown")
        return self

    def __exit__(self, *exception):
        self.xlib.XCloseDisplay(self.display)


def x_property(window, name):
    return subprocess.run(["xprop", "-id", str(window), name], check=True, capture_output=True,
                          text=True).stdout.strip()


def task_bar(path, desktop_entry):
    with open(desktop_entry, encoding="utf-8") as entry:
        fields = dict(line.strip().split("=", 1) for line in entry if "=" in line)
    if "StartupWMClass" not in fields:
        sys.exit("the desktop entry names no StartupWMClass")
    program = Program(path)
    try:
        program.window("Form1")
        listed = [w for w, in_task_bar in managed_windows(program.process.pid).items() if in_task_bar]
        if len(listed) != 1:
            sys.exit(f"{len(listed)} windows for the task bar: {[window_role(w) for w in listed]}")
        entry = listed.pop()
        name = x_property(entry, "_NET_WM_NAME")
        if name != f'_NET_WM_NAME(UTF8_STRING) = "{PROGRAM_NAME}"':
            sys.exit(f"the task-bar entry is named {name}")
        # The icon drawn at each size, for task bars and window switchers: the
        # property is width, height and the pixels, one icon after another.
        icon = subprocess.run(["xprop", "-len", "100000000", "-id", str(entry), "-f", "_NET_WM_ICON", "32c",
                               "_NET_WM_ICON"], check=True, capture_output=True, text=True).stdout
        numbers = [int(n) for n in re.findall(r"\d+", icon.split("=", 1)[-1])] if "=" in icon else []
        sizes = []
        while len(numbers) >= 2:
            width, height = numbers[:2]
            sizes.append((width, height))
            numbers = numbers[2 + width * height:]
        if sorted(sizes) != [(size, size) for size in (32, 48, 64)]:
            sys.exit(f"the task-bar entry's icons are {sizes}, not the square ones of 32, 48 and 64 pixels")
        wm_class = x_property(entry, "WM_CLASS")
        if not wm_class.endswith(f', "{fields["StartupWMClass"]}"'):
            sys.exit(f"{wm_class} does not match StartupWMClass={fields['StartupWMClass']}")
        request_close(entry)
        status = program.process.wait(timeout=60)
        if status != 0:
            sys.exit(f"closing the task-bar entry ended the program with status {status}")
    finally:
        program.end()


def main():
    path, case = sys.argv[1], sys.argv[2]
    if case == "panel":
        with Panel():
            check_desktop(path, "openbox")
    elif case == "task-bar":
        task_bar(path, sys.argv[3])
    elif case in DESKTOPS:
        check_desktop(path, case)
    else:
        sys.exit(f"unknown desktop: {case}")
    print("PASS")


if __name__ == "__main__":
    main()
