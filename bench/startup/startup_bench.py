#!/usr/bin/env python3
"""Start-up benchmark: the program against the floor, a Qt Widgets program
that maps one empty 800 x 400 window.

    tests/with-desktop bench/startup/startup_bench.py BUILD_DIR [--runs N]

Runs on the X display of the environment (Xvfb and openbox under
tests/with-desktop). The programs are launched in turn, the time to the
mapping of their 800 x 400 window and their peak resident memory are taken
by prevodnik_startup_map_timer, and the medians are printed with the ratios to the
floor. A third row, the floor with one line edit, shows how much of the
difference is the font system, which an empty window never loads.
"""

import argparse
import statistics
import subprocess
import sys
from pathlib import Path


def launch(timer: Path, command: list[str]) -> tuple[float, float, bool]:
    """Milliseconds to the mapped window, peak RSS in MiB, and whether the
    window was found mapped on creation rather than by its MapNotify."""
    result = subprocess.run([str(timer), *command], capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)}: {result.stderr.strip()}")
    # The program's own messages are on stderr; stdout is the timer's line.
    milliseconds, kib, early = result.stdout.split()
    return float(milliseconds), int(kib) / 1024, early == "1"


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir", type=Path)
    parser.add_argument("--runs", type=int, default=15)
    arguments = parser.parse_args()

    build = arguments.build_dir
    timer = build / "bench/startup/prevodnik_startup_map_timer"
    program = build / "ui/prevodnik-teplot"
    floor = build / "bench/startup/prevodnik_startup_floor"
    for path in [timer, program, floor]:
        if not path.is_file():
            sys.exit(f"{path} is missing: build the tree first")
    programs = {
        "program": [str(program)],
        "floor": [str(floor)],
        "floor+text": [str(floor), "--field"],
    }

    # One launch each to fill the file cache, not counted.
    for command in programs.values():
        launch(timer, command)
    times = {name: [] for name in programs}
    memory = {name: [] for name in programs}
    found_mapped = 0
    # In turn, so that a slow spell of the machine falls on both.
    for _ in range(arguments.runs):
        for name, command in programs.items():
            milliseconds, mib, late = launch(timer, command)
            times[name].append(milliseconds)
            memory[name].append(mib)
            found_mapped += late

    time_median = {name: statistics.median(values) for name, values in times.items()}
    memory_median = {name: statistics.median(values) for name, values in memory.items()}
    print(f"Start-up to the mapped 800 x 400 window, median of {arguments.runs} runs each")
    print(f"{'':12}{'time ms':>10}{'peak RSS MiB':>15}{'time/floor':>12}{'RSS/floor':>11}")
    for name in programs:
        print(
            f"{name:12}{time_median[name]:10.1f}{memory_median[name]:15.1f}"
            f"{time_median[name] / time_median['floor']:12.2f}{memory_median[name] / memory_median['floor']:11.2f}"
        )
    if found_mapped:
        print(
            f"({found_mapped} of {len(programs) * arguments.runs} windows were mapped before the timer listened on them; "
            "those are timed when found, at most one X round trip late)"
        )


if __name__ == "__main__":
    main()
