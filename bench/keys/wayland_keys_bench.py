#!/usr/bin/env python3
"""Key benchmark on Wayland: a key press to the converter's result lines, against a floor.

    tests/with-desktop --desktop weston bench/keys/wayland_keys_bench.py BUILD_DIR [--rounds N] [--presses N]
                                                                                [--program PATH]

Runs under weston nested in Xvfb (tests/with-desktop), whose keyboard is the
virtual screen's: keys are pressed there through XTest. Each program starts
with WAYLAND_DEBUG=client (as in bench/startup/wayland_bench.py); once it has
shown its first frame and has the keyboard, the focus is brought to the field
(the converter's with Tab), and '1' and BackSpace are pressed in turn. A
press is answered by the first commit after it whose damage meets the result
lines' area, timed by the client library's own time stamps from just before
the press. Both programs run without Qt's EGL integration, as the program
starts. The floor is bench-keys' (a field that sets two lines of text on
every change). Converter and floor take turns, a launch each per round; the
last line gives the ratios of the medians and of the 95th percentiles.
"""

import argparse
import ctypes
import os
import random
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "startup"))
from keys_bench import REGION, report  # noqa: E402
from startup_bench import load  # noqa: E402
from wayland_bench import COMMIT, WRAP, Frames, stamp_now  # noqa: E402

TIMEOUT = 10
# The field, in the 800 x 400 window.
FIELD = "80,307,121,40"
GEOMETRY = re.compile(r"^\[ *\d+\.\d+\]  -> xdg_surface@\d+\.set_window_geometry\((-?\d+), (-?\d+), (\d+), (\d+)\)")
DAMAGE = re.compile(r"^\[ *\d+\.\d+\]  -> wl_surface@(\d+)\.damage_buffer\((-?\d+), (-?\d+), (\d+), (\d+)\)")
KEYBOARD = re.compile(r"^\[ *\d+\.\d+\] wl_keyboard@\d+\.enter\(")


class Keyboard:
    """XTest on the virtual screen, which weston takes its keys from."""

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x.XOpenDisplay(os.environ["SCREEN_DISPLAY"].encode())
        if not self.display:
            sys.exit("cannot open the virtual screen")

    def press(self, key: str) -> int:
        """Presses and releases `key`; the time stamp of just before the press."""
        code = self.x.XKeysymToKeycode(self.display, self.x.XStringToKeysym(key.encode()))
        started = stamp_now()
        self.xtest.XTestFakeKeyEvent(self.display, code, True, 0)
        self.x.XFlush(self.display)
        self.xtest.XTestFakeKeyEvent(self.display, code, False, 0)
        self.x.XFlush(self.display)
        return started


class Log:
    """A program's Wayland log, read as it grows."""

    def __init__(self, file):
        self.file = file
        self.read = 0
        self.frames = Frames(800, 400)
        self.geometry = (0, 0, 800, 400)
        self.keyboard = False
        self.damage: dict[str, list[tuple[int, int, int, int]]] = {}
        # Commits: (time stamp, surface, damaged rectangles in buffer pixels).
        self.commits: list[tuple[int, str, list[tuple[int, int, int, int]]]] = []

    def follow(self) -> None:
        self.file.seek(self.read)
        fresh = self.file.read()
        whole = fresh[:fresh.rfind(b"\n") + 1]
        self.read += len(whole)
        for line in whole.decode(errors="replace").splitlines():
            self.frames.read(line)
            if m := GEOMETRY.match(line):
                self.geometry = tuple(int(v) for v in m.groups())
            elif m := DAMAGE.match(line):
                self.damage.setdefault(m[1], []).append(tuple(int(v) for v in m.groups()[1:]))
            elif KEYBOARD.match(line):
                self.keyboard = True
            elif m := COMMIT.match(line):
                self.commits.append((int(m[1]) * 1000 + int(m[2]), m[3], self.damage.pop(m[3], [])))

    def region(self, area: str, surface: str) -> tuple[int, int, int, int]:
        """An area of the 800 x 400 converter ("x,y,w,h") in buffer pixels
        of `surface`: the converter's own surface (the program's on Wayland,
        the floor's window), or a larger window's with the converter centred
        in it."""
        left, top, w, h = map(int, area.split(","))
        scale = self.frames.scales.get(surface, max(self.frames.scales.values(), default=1))
        buffer = self.frames.buffers.get(self.frames.attached.get(surface, ""), (0, 0))
        if buffer == (800 * scale, 400 * scale):
            origin = (left, top)
        else:
            x, y, width, height = self.geometry
            origin = (x + (width - 800) // 2 + left, y + (height - 400) // 2 + top)
        return origin[0] * scale, origin[1] * scale, w * scale, h * scale

    def drawn(self, area: str, since: int) -> int | None:
        """The time stamp of the first commit from the `since`th on that
        damages the area, if any."""
        return next((stamp for stamp, surface, rects in self.commits[since:]
                     if any(meets(rect, self.region(area, surface)) for rect in rects)), None)


def meets(a: tuple[int, int, int, int], b: tuple[int, int, int, int]) -> bool:
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def wait(log: Log, process: subprocess.Popen, condition, what: str) -> None:
    deadline = time.monotonic() + TIMEOUT
    while True:
        log.follow()
        if condition():
            return
        if time.monotonic() > deadline or process.poll() is not None:
            raise RuntimeError(f"no {what}")
        time.sleep(0.002)


def presses(keyboard: Keyboard, command: list[str], count: int, tabs: int, env: dict[str, str]) -> list[float]:
    """The times of `count` presses in one launch; a launch in which the
    program misses a step (on a busy machine) is made again."""
    for _ in range(3):
        try:
            return launch(keyboard, command, count, tabs, env)
        except RuntimeError as missed:
            print(f"{' '.join(command)}: {missed}; started again", file=sys.stderr)
    sys.exit(f"{' '.join(command)}: missed three times")


def launch(keyboard: Keyboard, command: list[str], count: int, tabs: int, env: dict[str, str]) -> list[float]:
    with tempfile.TemporaryFile() as file:
        process = subprocess.Popen(command, env=dict(env, WAYLAND_DEBUG="client"), stderr=file,
                                   stdout=subprocess.DEVNULL)
        log = Log(file)
        times = []
        try:
            wait(log, process, lambda: log.frames.shown_at is not None and log.keyboard, "first frame and keyboard")
            for _ in range(tabs):
                seen = len(log.commits)
                keyboard.press("Tab")
                wait(log, process, lambda: log.drawn(FIELD, seen) is not None, "the field drawn after Tab")
            for press in range(count):
                log.follow()
                seen = len(log.commits)
                started = keyboard.press("1" if press % 2 == 0 else "BackSpace")
                wait(log, process, lambda: log.drawn(REGION, seen) is not None, f"answer to press {press + 1}")
                times.append(((log.drawn(REGION, seen) - started) % WRAP) / 1000)
                time.sleep(random.uniform(0.05, 0.15))
        finally:
            process.kill()
            process.wait()
    return times


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir", type=Path)
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--presses", type=int, default=30)
    parser.add_argument("--program", type=Path, help="the program to measure (default: the build's)")
    arguments = parser.parse_args()
    if "WAYLAND_DISPLAY" not in os.environ:
        sys.exit("no Wayland compositor: run under tests/with-desktop --desktop weston")
    programs = {"program": arguments.program or arguments.build_dir / "ui/prevodnik-teplot",
                "key floor": arguments.build_dir / "bench/keys/prevodnik_key_floor"}
    for path in programs.values():
        if not path.is_file():
            sys.exit(f"{path} is missing: build the tree first")
    env = {name: value for name, value in os.environ.items() if name != "DBUS_SESSION_BUS_ADDRESS"}
    env["QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"] = "none"
    keyboard = Keyboard()
    # The converter's focus starts on the checked radio button: one Tab
    # brings it to the field, its text selected.
    tabs = {"program": 1, "key floor": 0}
    names = list(programs)
    times = {name: [] for name in names}
    load_before = load()
    for round_ in range(arguments.rounds):
        for name in names[round_ % 2:] + names[:round_ % 2]:
            times[name] += presses(keyboard, [str(programs[name])], arguments.presses, tabs[name], env)
    load_after = load()

    report("Key press to the result lines on Wayland", "wayland keys", times, arguments.rounds * arguments.presses,
           load_before, load_after)

if __name__ == "__main__":
    main()
