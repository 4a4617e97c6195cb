#!/usr/bin/env python3
"""Start-up benchmark on Wayland: the converter's first pixels and peak memory against two floors.

    tests/with-desktop --desktop weston [--scale N] bench/startup/wayland_bench.py BUILD_DIR [--runs N]
    tests/with-desktop --desktop gnome[-scale2] bench/startup/wayland_bench.py BUILD_DIR --compositor gnome

Runs on the Wayland compositor of the environment, weston or GNOME Shell
nested under tests/with-desktop (what differs on GNOME is said at
GnomeShell). Each program is started with WAYLAND_DEBUG=client, which
makes the Wayland client library log every request with the time it was
sent; its first pixels are the commit of the first buffer of at least
800 x 400 (times the surface's buffer scale) attached to one of its
surfaces: the frame that holds the converter, once its window's own surface
has a buffer too (on the screen, a subsurface shows only with its parent:
the program's converter has a surface of its own in front of the black
backdrop's, a floor's converter is drawn into its window's buffer). The
time runs from just before the program is started. Its peak
memory is VmHWM, read from /proc once it has run on for 300 ms after the
first pixels, so that it includes the first frame's buffers.

The floors, built as bench-startup builds them: an empty 800 x 400 Qt
window, and the same-screen floor (a black full-screen window with the
converter's first screen inside it, painted by Qt as the program's is on
Wayland). Each floor runs twice: as Qt starts it, with its EGL buffer
integration (libEGL, Mesa and its driver), and without it
(QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none), as the program starts. The
program runs as it starts and, for comparison, with Qt's EGL integration
chosen (QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl). The programs take
turns in every round, their order rotating; each ratio is the median of the
rounds' own ratios. The last line sums up the ratios. Beside them, the wait
for the window's size: from its first commit, which asks for it, to the
first configure as the program reads it, which is the compositor's answer
and whatever the program did meanwhile.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from startup_bench import load

INTEGRATION = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"
SETTLE = 0.3
TIMEOUT = 30
WRAP = 1 << 32  # the client library's time stamps are microseconds in 32 bits

CREATE = re.compile(r"^\[ *(\d+)\.(\d+)\]  -> wl_shm_pool@\d+\.create_buffer\(new id wl_buffer@(\d+), "
                    r"-?\d+, (\d+), (\d+),")
ATTACH = re.compile(r"^\[ *(\d+)\.(\d+)\]  -> wl_surface@(\d+)\.attach\(wl_buffer@(\d+),")
SCALE = re.compile(r"^\[ *\d+\.\d+\]  -> wl_surface@(\d+)\.set_buffer_scale\((\d+)\)")
COMMIT = re.compile(r"^\[ *(\d+)\.(\d+)\]  -> wl_surface@(\d+)\.commit\(\)")
WINDOW = re.compile(r"^\[ *\d+\.\d+\]  -> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\)")
CONFIGURE = re.compile(r"^\[ *(\d+)\.(\d+)\] xdg_surface@\d+\.configure\(")


def stamp_now() -> int:
    """The client library's time stamp of this moment, in microseconds."""
    return (time.clock_gettime_ns(time.CLOCK_REALTIME) // 1000) % WRAP


class Frames:
    """Follows a program's Wayland log to its first large enough frame."""

    def __init__(self, width: int, height: int):
        self.size = (width, height)
        self.buffers: dict[str, tuple[int, int]] = {}
        self.attached: dict[str, str] = {}
        self.scales: dict[str, int] = {}
        self.windows: set[str] = set()
        self.window_filled_at: int | None = None
        self.large_at: int | None = None
        self.shown_at: int | None = None
        self.first_commit_at: int | None = None
        self.configured_at: int | None = None

    def read(self, line: str) -> None:
        if (m := CONFIGURE.match(line)) and self.configured_at is None:
            self.configured_at = int(m[1]) * 1000 + int(m[2])
        elif m := CREATE.match(line):
            self.buffers[m[3]] = (int(m[4]), int(m[5]))
        elif m := ATTACH.match(line):
            self.attached[m[3]] = m[4]
        elif m := SCALE.match(line):
            self.scales[m[1]] = int(m[2])
        elif m := WINDOW.match(line):
            self.windows.add(m[1])
        elif (m := COMMIT.match(line)) and self.shown_at is None:
            at = int(m[1]) * 1000 + int(m[2])
            if self.first_commit_at is None:
                self.first_commit_at = at
            buffer = self.buffers.get(self.attached.get(m[3], ""), (0, 0))
            scale = self.scales.get(m[3], 1)
            if m[3] in self.windows and m[3] in self.attached and self.window_filled_at is None:
                self.window_filled_at = at
            if buffer[0] >= self.size[0] * scale and buffer[1] >= self.size[1] * scale and self.large_at is None:
                self.large_at = at
            if self.large_at is not None and self.window_filled_at is not None:
                self.shown_at = at


def peak_kib(pid: int) -> int:
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    raise RuntimeError("no VmHWM")


class NoFrame(Exception):
    pass


def launch(command: list[str], env: dict[str, str], compositor: "Compositor") -> tuple[float, float, float]:
    """Milliseconds to the first pixels, peak RSS in MiB, milliseconds the
    window waited for its size; a start that shows no frame (it happened
    once in some hundred on a busy machine) is tried again."""
    for _ in range(3):
        compositor.settle()
        try:
            return launch_once(command, env)
        except NoFrame as missed:
            print(f"{missed}; started again", file=sys.stderr)
    sys.exit(f"{' '.join(command)}: no frame of the converter's size, three times")


def launch_once(command: list[str], env: dict[str, str]) -> tuple[float, float, float]:
    frames = Frames(800, 400)
    with tempfile.TemporaryFile() as log:
        started = stamp_now()
        program = subprocess.Popen(command, env=dict(env, WAYLAND_DEBUG="client"), stderr=log,
                                   stdout=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + TIMEOUT
            read = 0
            while frames.shown_at is None:
                if time.monotonic() > deadline or program.poll() is not None:
                    raise NoFrame(f"{' '.join(command)}: no frame of the converter's size seen"
                                  f" ({'ended' if program.poll() is not None else 'timed out'}; buffers"
                                  f" {sorted(set(frames.buffers.values()))}, scales {frames.scales})")
                time.sleep(0.005)
                log.seek(read)
                fresh = log.read()
                # Only whole lines: the program may be writing one.
                whole = fresh[:fresh.rfind(b"\n") + 1]
                read += len(whole)
                for line in whole.decode(errors="replace").splitlines():
                    frames.read(line)
            time.sleep(SETTLE)
            kib = peak_kib(program.pid)
        finally:
            program.kill()
            program.wait()
    configure_wait = 0.0
    if frames.first_commit_at is not None and frames.configured_at is not None:
        configure_wait = ((frames.configured_at - frames.first_commit_at) % WRAP) / 1000
    return ((frames.shown_at - started) % WRAP) / 1000, kib / 1024, configure_wait


def output_scale() -> int:
    """The scale of the first output, as the compositor announces it to every
    client (weston-info reads any compositor's wl_output)."""
    output = subprocess.run(["weston-info"], capture_output=True, text=True, timeout=20).stdout
    return int(re.search(r"scale: (\d+)", output)[1])


class Compositor:
    """The compositor the programs start on; weston nested asks nothing of
    the benchmark: it is ready when the benchmark starts, and idle between
    starts."""

    name = "weston"

    def settle(self) -> None:
        pass


class GnomeShell(Compositor):
    """GNOME Shell 43 nested (mutter), which differs from weston in three ways.

    - Its own start, many seconds, is not timed: tests/with-desktop runs the
      benchmark once the shell has started and has left the overview that it
      starts in, and the uncounted launches that fill the file cache come
      first.
    - It keeps a killed program's window for a moment, and it composites
      with the CPU, as the programs draw: every start waits until the windows
      of the starts before have gone and no overview is shown, so that no
      program is timed while the shell still works on the previous one.
    - A window waits longer for its size than on weston, a full-screen one
      (the program, the same-screen floor) the longest, and its first buffer
      comes the later. A user waits for it as well, so it counts; the
      configure column shows the wait.
    """

    name = "gnome"
    PATIENCE = 60

    def __init__(self) -> None:
        self.bus = os.environ.get("GNOME_SHELL_BUS")
        if not self.bus:
            sys.exit("no GNOME Shell: run under tests/with-desktop --desktop gnome")
        # The shell has windows of its own; those there before any start stay.
        self.own_windows = self.state()[0]

    def state(self) -> tuple[int, bool]:
        """The windows the shell shows, and whether its overview is shown."""
        answer = subprocess.run(
            ["gdbus", "call", "--address", self.bus, "--dest", "org.gnome.Shell",
             "--object-path", "/org/gnome/Shell", "--method", "org.gnome.Shell.Eval",
             "global.get_window_actors().length + ' ' + Main.overview.visible"],
            capture_output=True, text=True, timeout=20).stdout
        found = re.search(r"\(true, '\"(\d+) (true|false)\"'\)", answer)
        if not found:
            sys.exit(f"GNOME Shell did not answer: {answer!r}")
        return int(found[1]), found[2] == "true"

    def settle(self) -> None:
        deadline = time.monotonic() + self.PATIENCE
        while (state := self.state()) != (self.own_windows, False):
            if time.monotonic() > deadline:
                sys.exit(f"GNOME Shell still shows {state[0]} windows (overview {state[1]}),"
                         f" {self.own_windows} of them its own")
            time.sleep(0.02)


COMPOSITORS = {"weston": Compositor, "gnome": GnomeShell}


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir", type=Path)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--program", type=Path, help="the program to measure (default: the build's)")
    parser.add_argument("--compositor", choices=COMPOSITORS, default="weston",
                        help="the compositor that tests/with-desktop started (default: weston)")
    arguments = parser.parse_args()
    if "WAYLAND_DISPLAY" not in os.environ:
        sys.exit("no Wayland compositor: run under tests/with-desktop --desktop weston (or gnome)")
    compositor = COMPOSITORS[arguments.compositor]()

    build = arguments.build_dir
    program = arguments.program or build / "ui/prevodnik-teplot"
    empty = build / "bench/startup/prevodnik_startup_floor"
    same = build / "bench/startup/prevodnik_same_screen_floor"
    for path in (program, empty, same):
        if not path.is_file():
            sys.exit(f"{path} is missing: build the tree first")

    # Without a session bus, and with no integration chosen but where named.
    base = {name: value for name, value in os.environ.items()
            if name not in ("DBUS_SESSION_BUS_ADDRESS", INTEGRATION)}
    without = dict(base, **{INTEGRATION: "none"})
    with_egl = dict(base, **{INTEGRATION: "wayland-egl"})
    programs = {
        "program": (program, base),
        "program, EGL": (program, with_egl),
        "empty, EGL": (empty, base),
        "empty, none": (empty, without),
        "same screen, EGL": (same, base),
        "same screen, none": (same, without),
    }
    scale = output_scale()
    names = list(programs)
    # One launch each to fill the file cache, not counted.
    for path, env in programs.values():
        launch([str(path)], env, compositor)
    results: dict[str, list[tuple[float, float, float]]] = {name: [] for name in names}
    load_before = load()
    for run in range(arguments.runs):
        shift = run % len(names)
        for name in names[shift:] + names[:shift]:
            path, env = programs[name]
            results[name].append(launch([str(path)], env, compositor))
    load_after = load()

    def median(name: str, field: int) -> float:
        return statistics.median(r[field] for r in results[name])

    def paired(name: str, floor: str, field: int) -> float:
        return statistics.median(p[field] / f[field] for p, f in zip(results[name], results[floor]))

    print(f"Wayland start-up on {compositor.name} at scale {scale}, {arguments.runs} rounds "
          f"(load average {load_before} before, {load_after} after)")
    print(f"{'':22}{'pixels ms':>10}{'peak MiB':>10}{'configure ms':>14}")
    for name in names:
        print(f"{name:22}{median(name, 0):10.1f}{median(name, 1):10.1f}{median(name, 2):14.1f}")
    summary = []
    for name, floors in (("program", ("empty, none", "same screen, none")),
                         ("program, EGL", ("empty, EGL", "same screen, EGL"))):
        summary.append(f"{name}: first pixels {paired(name, floors[0], 0):.2f}x empty, "
                       f"{paired(name, floors[1], 0):.2f}x same screen, "
                       f"memory {paired(name, floors[0], 1):.2f}x empty, {paired(name, floors[1], 1):.2f}x same screen")
    print(f"{compositor.name} scale {scale} " + "; ".join(summary) + f" (n={arguments.runs})")


if __name__ == "__main__":
    main()
