#!/usr/bin/env python3
"""What a screen reader finds through AT-SPI: every control named, with its
role; the result lines readable after typing into the field with real X key
events; and the close box pressed as a button ends the program.

    atspi_test.py PROGRAM

Runs inside a D-Bus session (dbus-run-session) on an X desktop with a window
manager (tests/with-desktop); starts the accessibility bus itself.
"""
import os
import sys

from accessibility import program_on_accessibility_bus
from desktop import wait_for_converter, wait_until, xdotool


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def main():
    program = sys.argv[1]
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_NUMERIC="cs_CZ.UTF-8")
    with program_on_accessibility_bus(program, environment) as (process, application):
        import pyatspi
        from gi.repository import GLib
        wait_for_converter()

        def shown():
            return {(node.getRoleName(), node.name) for node in descendants(application)
                    if node.getState().contains(pyatspi.STATE_SHOWING)}

        missing = {("image", "Převodník teplot"), ("push button", "Zavřít"),
                   ("push button", "Přehrát komentář"), ("push button", "Zastavit komentář"),
                   ("label", "Varianta:"), ("radio button", "Známe T (K)"),
                   ("text", "Známá teplota")} - shown()
        if missing:
            sys.exit(f"not found through AT-SPI: {sorted(missing)}")

        xdotool("key", "Tab", "3")
        results = {("label", "t = -270,15 °C"), ("label", "t = -454,27 °F")}
        wait_until(lambda: results <= shown(), f"the result lines {sorted(results)}; shown: {sorted(shown())}",
                   seconds=15)

        close_box = next(node for node in descendants(application) if node.name == "Zavřít")
        action = close_box.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if names != ["Press"]:
            sys.exit(f"the close box offers {names}, not Press alone")
        try:
            action.doAction(0)
        except GLib.Error as error:
            # The program ends before it answers.
            print("pressing the close box:", error.message)
        status = process.wait(timeout=60)
        if status != 0:
            sys.exit(f"pressing the close box ended the program with status {status}")


if __name__ == "__main__":
    main()
