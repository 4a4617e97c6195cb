#!/usr/bin/env python3
"""The program, run as a process, ends with status 0 however the user ends it.

    exit_test.py PROGRAM alt-f4|close-box|close-backdrop|sigterm|sighup
    exit_test.py PROGRAM log-off SESSION_MANAGER

Needs an X desktop with a window manager (tests/with-desktop). For log-off
the program runs under the test's session manager, which ends with the
program's status.
"""
import signal
import subprocess
import sys

from desktop import find_window, request_close, wait_for_converter, xdotool


def main():
    program, way = sys.argv[1], sys.argv[2]
    if way == "log-off":
        process = subprocess.Popen([sys.argv[3], program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   text=True)
    else:
        process = subprocess.Popen([program])
    try:
        if way == "log-off" and process.stdout.readline().strip() != "registered":
            sys.exit("the program never registered with the session manager")
        converter = wait_for_converter()
        backdrop = find_window("Form2")
        if way == "alt-f4":
            xdotool("key", "alt+F4")
        elif way == "close-box":
            # The close box stands at 776, 16 and is 10 pixels square.
            xdotool("mousemove", "--window", str(converter), "781", "21", "click", "1")
        elif way == "close-backdrop":
            request_close(backdrop)
        elif way in ("sigterm", "sighup"):
            # As a session ends its programs at log-off.
            process.send_signal(signal.Signals[way.upper()])
        elif way == "log-off":
            process.stdin.write("log off\n")
            process.stdin.flush()
        else:
            sys.exit(f"unknown way of ending: {way}")
        status = process.wait(timeout=60)
    finally:
        if process.poll() is None:
            process.kill()
    if status != 0:
        sys.exit(f"the program ended with status {status}")


if __name__ == "__main__":
    main()
