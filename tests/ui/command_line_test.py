#!/usr/bin/env python3
"""The command line: --help and --version are answered on standard output
without a display, and Qt's own options still reach Qt.

    command_line_test.py PROGRAM VERSION answers
    command_line_test.py PROGRAM VERSION starts    (on a desktop: tests/with-desktop)
"""
import os
import subprocess
import sys

from desktop import find_window, request_close, wait_for_converter

# Arguments, and how the standard output begins.
ANSWERS = [
    (["--help"], "Usage: "),
    (["-h"], "Usage: "),
    (["--version"], "prevodnik-teplot {version}\n"),
    (["-v"], "prevodnik-teplot {version}\n"),
    # Qt's one-dash words stay whole: -stylesheet is not -s -t -y ... -h.
    (["-stylesheet", "none.qss", "--version"], "prevodnik-teplot {version}\n"),
    (["-platform", "xcb", "--help"], "Usage: "),
]


def answers(program, version):
    # No display of any kind: X11 is asked for and there is none.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["QT_QPA_PLATFORM"] = "xcb"
    failures = []
    for args, expected in ANSWERS:
        expected = expected.format(version=version)
        run = subprocess.run([program, *args], env=env, capture_output=True, text=True, timeout=60)
        if run.returncode != 0 or not run.stdout.startswith(expected) or run.stderr:
            failures.append(f"{args}: status {run.returncode}, stdout {run.stdout[:80]!r}, stderr {run.stderr!r}")
        if "--help" in args or "-h" in args:
            for option in ("--help", "--version"):
                if option not in run.stdout:
                    failures.append(f"{args}: the help does not list {option}")
    if failures:
        sys.exit("\n".join(failures))


def starts(program):
    # Qt's options with their values go past the program's own parser to Qt.
    process = subprocess.Popen([program, "-platform", "xcb", "-stylesheet", "/dev/null"])
    try:
        # The program's one window on the desktop is the backdrop; closing
        # it ends the program.
        wait_for_converter()
        request_close(find_window("Form2"))
        status = process.wait(timeout=60)
    finally:
        if process.poll() is None:
            process.kill()
    if status != 0:
        sys.exit(f"the program ended with status {status}")


def main():
    program, version, case = sys.argv[1:4]
    if case == "answers":
        answers(program, version)
    else:
        starts(program)


if __name__ == "__main__":
    main()
