#!/usr/bin/env python3
"""Start-up benchmark: the converter's first pixels and peak memory against two floors.

    tests/with-desktop bench/startup/startup_bench.py BUILD_DIR [--runs N] [--program PATH]

Runs on the X display of the environment (Xvfb and openbox under
tests/with-desktop). prevodnik_screen_timer launches each program and times
the mapping of its 800 x 400 window and its first pixels: the moment the
drawings on the screen since the mapping cover the whole window (DAMAGE). The
floors:

- empty: a Qt Widgets program with one empty 800 x 400 window;
- same screen: the least Qt program that shows the converter's first screen
  (a black full-screen window and the 800 x 400 window with the same captions,
  radio buttons, field and four pictures, from raw pixels).

Each is run without a session bus and with one (a private dbus-daemon, as on
a desktop, where Qt's accessibility bridge finds it). The programs take turns
in every round, their order rotating, so that a slow spell of the machine
falls on all of them; each ratio is the median of the rounds' own ratios.
The last line sums up the ratios.
"""

import argparse
import os
import statistics
import subprocess
import sys
from pathlib import Path


# The timer's exit status when it was too late to watch the window.
TOO_LATE = 3


def run_timer(arguments: list[str], env: dict[str, str] | None = None) -> subprocess.CompletedProcess:
    """Runs the timer, again where it was too late (a busy machine)."""
    for _ in range(5):
        result = subprocess.run(arguments, capture_output=True, text=True, env=env, check=False)
        if result.returncode != TOO_LATE:
            break
    return result


def launch(timer: Path, command: list[str], env: dict[str, str]) -> tuple[float, float, float]:
    """Milliseconds to the mapped window and to its first pixels, peak RSS in MiB."""
    result = run_timer([str(timer), "start", *command], env)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)}: {result.stderr.strip()}")
    # The program's own messages are on stderr; stdout is the timer's line.
    mapped, shown, kib = result.stdout.split()
    return float(mapped), float(shown), int(kib) / 1024


def load() -> str:
    return Path("/proc/loadavg").read_text().split()[0]


def timer_and_programs(build: Path, program: Path | None, floors: dict[str, str]) -> tuple[Path, dict[str, Path]]:
    """The build's screen timer, and the program (the build's unless given)
    with the floors by name, each checked to be there."""
    timer = build / "bench/startup/prevodnik_screen_timer"
    programs = {"program": program or build / "ui/prevodnik-teplot"}
    programs.update({name: build / path for name, path in floors.items()})
    for path in [timer, *programs.values()]:
        if not path.is_file():
            sys.exit(f"{path} is missing: build the tree first")
    return timer, programs


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir", type=Path)
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--program", type=Path, help="the program to measure (default: the build's)")
    arguments = parser.parse_args()

    timer, programs = timer_and_programs(arguments.build_dir, arguments.program, {
        "empty": "bench/startup/prevodnik_startup_floor",
        "same screen": "bench/startup/prevodnik_same_screen_floor",
    })

    without_bus = {name: value for name, value in os.environ.items() if name != "DBUS_SESSION_BUS_ADDRESS"}
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, text=True, env=without_bus)
    try:
        with_bus = dict(without_bus, DBUS_SESSION_BUS_ADDRESS=bus.stdout.readline().strip())
        variants = {"no bus": without_bus, "bus": with_bus}
        names = list(programs)
        # One launch each to fill the file cache and start the bus's services, not counted.
        for env in variants.values():
            for path in programs.values():
                launch(timer, [str(path)], env)
        results = {(variant, name): [] for variant in variants for name in names}
        load_before = load()
        for run in range(arguments.runs):
            for variant, env in variants.items():
                for name in names[run % 3:] + names[:run % 3]:
                    results[variant, name].append(launch(timer, [str(programs[name])], env))
        load_after = load()
    finally:
        bus.terminate()
        bus.wait()

    def median(variant: str, name: str, field: int) -> float:
        return statistics.median(r[field] for r in results[variant, name])

    def paired(variant: str, floor: str, field: int) -> float:
        return statistics.median(p[field] / f[field]
                                 for p, f in zip(results[variant, "program"], results[variant, floor]))

    print(f"Start-up, {arguments.runs} rounds (load average {load_before} before, {load_after} after)")
    print(f"{'':22}{'mapped ms':>10}{'pixels ms':>10}{'peak MiB':>10}")
    for variant in variants:
        for name in names:
            print(f"{name + ', ' + variant:22}{median(variant, name, 0):10.1f}{median(variant, name, 1):10.1f}"
                  f"{median(variant, name, 2):10.1f}")
    summary = []
    for variant in variants:
        summary.append(f"{variant}: first pixels {paired(variant, 'empty', 1):.2f}x empty, "
                       f"{paired(variant, 'same screen', 1):.2f}x same screen, "
                       f"memory {paired(variant, 'empty', 2):.2f}x empty")
    print("startup " + "; ".join(summary) + f" (n={arguments.runs})")


if __name__ == "__main__":
    main()
