#!/usr/bin/env python3
"""Key benchmark: a key press to the converter's result lines on the screen, against a floor.

    tests/with-desktop bench/keys/keys_bench.py BUILD_DIR [--rounds N] [--presses N] [--program PATH]

Runs on the X display of the environment (Xvfb and openbox under
tests/with-desktop). prevodnik_screen_timer launches the program, waits for
its window's first pixels and the keyboard focus, brings the focus to the
field (the converter's with Tab), then presses '1' and
BackSpace in turn through XTest and times each press to the first drawing in
the result lines' area (DAMAGE). The floor is a Qt Widgets program whose field,
at the same place, sets two lines of text on every change. Converter and floor
take turns, a launch each per round; the last line gives the ratios of the
medians and of the 95th percentiles.
"""

import argparse
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "startup"))
from startup_bench import load, run_timer, timer_and_programs  # noqa: E402

# The result lines' area in the 800 x 400 window: right of the field and its
# unit, above the commentary buttons.
REGION = "280,270,520,75"


def presses(timer: Path, command: list[str], count: int, tabs: int) -> list[float]:
    result = run_timer([str(timer), "keys", "--presses", str(count), "--tabs", str(tabs), "--region", REGION,
                        *command])
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)}: {result.stderr.strip()}")
    return [float(line) for line in result.stdout.split()]


def percentile(values: list[float], fraction: float) -> float:
    """Nearest rank."""
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, max(0, round(fraction * len(ordered)) - 1))]


def report(title: str, label: str, times: dict[str, list[float]], n: int, load_before: str, load_after: str) -> None:
    """Prints each program's median and 95th percentile, then one summary line of ratios to the key floor."""
    print(f"{title}, {n} presses each (load average {load_before} before, {load_after} after)")
    print(f"{'':12}{'median ms':>10}{'p95 ms':>10}")
    for name in times:
        print(f"{name:12}{statistics.median(times[name]):10.3f}{percentile(times[name], 0.95):10.3f}")
    median_ratio = statistics.median(times["program"]) / statistics.median(times["key floor"])
    p95_ratio = percentile(times["program"], 0.95) / percentile(times["key floor"], 0.95)
    print(f"{label} {median_ratio:.2f}x key floor at the median, {p95_ratio:.2f}x at p95 (n={n})")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir", type=Path)
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--presses", type=int, default=30)
    parser.add_argument("--program", type=Path, help="the program to measure (default: the build's)")
    arguments = parser.parse_args()

    timer, programs = timer_and_programs(arguments.build_dir, arguments.program,
                                         {"key floor": "bench/keys/prevodnik_key_floor"})

    # The converter's focus starts on the checked radio button: one Tab
    # brings it to the field, its text selected.
    tabs = {"program": 1, "key floor": 0}
    names = list(programs)
    times = {name: [] for name in names}
    load_before = load()
    for round_ in range(arguments.rounds):
        for name in names[round_ % 2:] + names[:round_ % 2]:
            times[name] += presses(timer, [str(programs[name])], arguments.presses, tabs[name])
    load_after = load()

    report("Key press to the result lines", "keys", times, arguments.rounds * arguments.presses,
           load_before, load_after)

if __name__ == "__main__":
    main()
