"""tests/with-desktop takes its virtual screen down when the command ends,
also where a program of the desktop has ended before: a screen left running
keeps the test's output open, and CTest waits on it until the test's time
limit.

    desktop_teardown_test.py WITH_DESKTOP"""
import os
import subprocess
import sys
import tempfile
import time

# The command ends the window manager, tells the X server's process and
# ends; its parent is with-desktop, which started both.
COMMAND = """
pkill -KILL -P "$PPID" -x openbox
while pgrep -P "$PPID" -x openbox >/dev/null; do sleep 0.05; done
pgrep -P "$PPID" -x Xvfb
"""


def running(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def main():
    with_desktop = sys.argv[1]
    # The output goes to a file: through a pipe, a screen left running would
    # hold this test up as it held CTest.
    with tempfile.TemporaryFile(mode="w+") as output:
        status = subprocess.run([with_desktop, "sh", "-c", COMMAND], stdout=output, timeout=120).returncode
        output.seek(0)
        screen = int(output.read().split()[0])
    deadline = time.monotonic() + 30
    while running(screen):
        if time.monotonic() > deadline:
            os.kill(screen, 9)
            sys.exit("FAIL: the virtual screen still runs after with-desktop ended")
        time.sleep(0.05)
    if status != 0:
        sys.exit(f"FAIL: with-desktop ended with status {status}, where the command gave 0")
    print("PASS: the screen ended with the desktop's window manager gone before")


if __name__ == "__main__":
    main()
