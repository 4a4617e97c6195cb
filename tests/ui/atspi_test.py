#!/usr/bin/env python3
"""What a screen reader finds through AT-SPI: every control named, and the
result lines readable after typing into the field with real X key events.

    atspi_test.py PROGRAM

Runs inside a D-Bus session (dbus-run-session) on an X desktop with a window
manager (tests/with-desktop); starts the accessibility bus itself.
"""
import os
import subprocess
import sys
import time


def wait_for(find, what, seconds=15):
    deadline = time.monotonic() + seconds
    while True:
        found = find()
        if found:
            return found
        if time.monotonic() > deadline:
            sys.exit(f"timed out waiting for {what}")
        time.sleep(0.1)


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def main():
    program = sys.argv[1]
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    process = None
    try:
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_NUMERIC="cs_CZ.UTF-8")
        process = subprocess.Popen([program], env=environment)
        application = wait_for(lambda: next((a for a in desktop if a is not None and a.name ==
                                             os.path.basename(program)), None),
                               "the program on the accessibility bus")
        converter = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Form1$"],
                                   check=True, capture_output=True, text=True, timeout=20).stdout.split()[0]
        wait_for(lambda: subprocess.run(["xdotool", "getactivewindow"], capture_output=True,
                                        text=True).stdout.strip() == converter,
                 "the converter window to become active")

        def shown():
            return {(node.getRoleName(), node.name) for node in descendants(application)
                    if node.getState().contains(pyatspi.STATE_SHOWING)}

        missing = {("filler", "Převodník teplot"), ("filler", "Zavřít"), ("filler", "Přehrát komentář"),
                   ("filler", "Zastavit komentář"), ("label", "Varianta:"),
                   ("radio button", "Známe T (K)"), ("text", "Známá teplota")} - shown()
        if missing:
            sys.exit(f"not found through AT-SPI: {sorted(missing)}")

        subprocess.run(["xdotool", "key", "Tab", "3"], check=True, timeout=20)
        results = {("label", "t = -270,15 °C"), ("label", "t = -454,27 °F")}
        wait_for(lambda: results <= shown(), f"the result lines {sorted(results)}; shown: {sorted(shown())}")
    finally:
        if process is not None:
            process.kill()
            process.wait()
        bus.terminate()
        bus.wait()


if __name__ == "__main__":
    main()
