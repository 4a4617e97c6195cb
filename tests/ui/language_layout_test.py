#!/usr/bin/env python3
"""The window's layout is the same whatever the user's language: Qt's own
translation of a right-to-left language (Arabic, Persian) must not turn the
window, so that the radio buttons' captions stay left of their circles.

    language_layout_test.py PROGRAM LOCALE...

Runs the program under American English, then under each LOCALE (LANG and
LC_ALL), and compares what the converter window shows above the field (the
title, "Varianta:", the three radio buttons, the close box) with the English
one, pixel for pixel. Needs an X desktop with a window manager
(tests/with-desktop).
"""
import os
import subprocess
import sys
import time

from desktop import wait_for_converter, xdotool

# The rows above the field, which stands at 307: no caret blinks there.
ROWS = 300


def top_of_window(converter):
    return subprocess.run(["import", "-window", str(converter), "-crop", f"800x{ROWS}+0+0", "-depth", "8", "rgb:-"],
                          check=True, capture_output=True, timeout=20).stdout


def settled_picture(converter, like=None, seconds=20):
    """The window's top once two pictures in a row agree (the window has
    painted), or once it equals `like`; the last picture after `seconds`."""
    deadline = time.monotonic() + seconds
    previous = None
    while True:
        picture = top_of_window(converter)
        if picture == like or (like is None and picture == previous) or time.monotonic() > deadline:
            return picture
        previous = picture
        time.sleep(0.1)


def window_under(program, locale, reference=None):
    environment = dict(os.environ, LANG=locale, LC_ALL=locale)
    environment.pop("LANGUAGE", None)
    process = subprocess.Popen([program], env=environment)
    try:
        converter = wait_for_converter()
        xdotool("mousemove", "0", "0")
        return settled_picture(converter, reference)
    finally:
        process.kill()
        process.wait()


def differing_columns(a, b):
    """The leftmost and rightmost column in which two pictures differ."""
    columns = [i // 3 % 800 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]
    return min(columns), max(columns), len(columns)


def main():
    program, locales = sys.argv[1], sys.argv[2:]
    reference = window_under(program, "en_US.UTF-8")
    failures = []
    for locale in locales:
        picture = window_under(program, locale, reference)
        if picture != reference:
            left, right, count = differing_columns(reference, picture)
            failures.append(f"{locale}: {count} pixels differ from the English window, columns {left} to {right}")
        else:
            print(f"{locale}: the same as in English")
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
