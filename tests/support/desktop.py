"""Helpers for tests that drive the program on an X desktop with a window
manager (tests/with-desktop): xdotool, waiting, and finding the windows."""
import subprocess
import sys
import time


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                          timeout=20).stdout.split()


def wait_until(condition, what, seconds=10):
    """Waits until `condition()` gives something true, and returns that."""
    deadline = time.monotonic() + seconds
    while not (found := condition()):
        if time.monotonic() > deadline:
            sys.exit(f"timed out waiting for {what}")
        time.sleep(0.05)
    return found


def find_window(title):
    return int(xdotool("search", "--sync", "--onlyvisible", "--name", f"^{title}$")[0])


def active_window():
    result = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True)
    return int(result.stdout) if result.returncode == 0 else None


def wait_for_converter():
    """The converter window's id, once it is shown and active."""
    converter = find_window("Form1")
    wait_until(lambda: active_window() == converter, "the converter window to become active")
    return converter
