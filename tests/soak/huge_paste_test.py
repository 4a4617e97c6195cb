#!/usr/bin/env python3
"""A paste far larger than anyone types leaves the window answering.

    huge_paste_test.py PROGRAM CHARACTERS

Puts CHARACTERS digits 7 on the clipboard (xclip) and pastes them over the
field's text in the running program with Shift+Insert. The result lines must show
the paste's result, the program must come to rest with the field holding
it, and then the keys that follow (Tab, Tab back into the
field, which selects its text, and 5) must be answered: the result lines
must read what they read when 5 is typed into a fresh window. Each waits
with a generous deadline, as a user would give up. Needs an X desktop with a
window manager (tests/with-desktop).
"""
import os
import subprocess
import sys
import time

from desktop import wait_for_converter, xdotool

# The result lines, in the window: the upper one stands at 287, 276 and the
# lower one at 288, 310; both are 32 pixels high and grow to the right.
RESULTS = "512x70+280+272"


def results(converter):
    return subprocess.run(["import", "-window", str(converter), "-crop", RESULTS, "-depth", "8", "rgb:-"],
                          check=True, capture_output=True, timeout=60).stdout


def wait_for_results(converter, what, condition, seconds):
    started = time.monotonic()
    while not condition(shown := results(converter)):
        if time.monotonic() - started > seconds:
            sys.exit(f"FAIL: {what} not shown within {seconds} s")
        time.sleep(0.1)
    print(f"{what}: shown after {time.monotonic() - started:.1f} s")
    return shown


def cpu_seconds(pid):
    """The processor time the process has used so far."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_for_rest(pid, seconds):
    """Waits until the process uses less than a fifth of a processor over
    two seconds: an idle window only blinks its caret."""
    started = time.monotonic()
    while True:
        before, at = cpu_seconds(pid), time.monotonic()
        time.sleep(2)
        share = (cpu_seconds(pid) - before) / (time.monotonic() - at)
        if share < 0.2:
            print(f"at rest after {time.monotonic() - started:.1f} s ({share:.0%} of a processor)")
            return
        if time.monotonic() - started > seconds:
            sys.exit(f"FAIL: still busy {seconds} s after the paste ({share:.0%} of a processor)")


def main():
    program, characters = sys.argv[1], int(sys.argv[2])

    # What 5 typed into a fresh window shows: Tab takes the focus from the
    # checked radio button into the field and selects its text.
    process = subprocess.Popen([program])
    try:
        converter = wait_for_converter()
        blank = results(converter)
        xdotool("key", "Tab", "5")
        five = wait_for_results(converter, "5 typed into a fresh window", lambda shown: shown != blank, 30)
    finally:
        process.kill()
        process.wait()

    clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    clipboard.stdin.write(b"7" * characters)
    clipboard.stdin.close()
    process = subprocess.Popen([program])
    try:
        converter = wait_for_converter()
        blank = results(converter)
        xdotool("key", "Tab", "shift+Insert")
        wait_for_results(converter, f"the result of {characters} digits pasted",
                                  lambda shown: shown not in (blank, five), 60)
        # The field keeps the focus with its caret blinking behind the paste.
        wait_for_rest(process.pid, 30)
        xdotool("key", "Tab", "Tab", "5")
        wait_for_results(converter, "5 typed after the paste", lambda shown: shown == five, 30)
        if process.poll() is not None:
            sys.exit(f"FAIL: the program ended with status {process.returncode}")
    finally:
        process.kill()
        process.wait()
        clipboard.kill()
        clipboard.wait()
    print("PASS")


if __name__ == "__main__":
    main()
