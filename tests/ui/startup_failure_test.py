#!/usr/bin/env python3
"""A failure while the windows are built is shown in the error box, no window
of the program appears, and the program ends with status 0 once the box is
closed.

    startup_failure_test.py PROGRAM QT_PLATFORM_PLUGINS_DIR

The failure is a real one: the program runs from a copy whose qt.conf gives
Qt no image readers (only the X11 platform plugin is found), so its first
JPEG picture cannot be read. Needs an X desktop with a window manager
(tests/with-desktop).
"""
import os
import shutil
import subprocess
import sys
import tempfile

from desktop import program_windows, xdotool


def main():
    program, platform_plugins = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        copy = shutil.copy(program, work)
        os.mkdir(os.path.join(work, "no-plugins"))
        with open(os.path.join(work, "qt.conf"), "w") as conf:
            conf.write(f"[Paths]\nPlugins = {work}/no-plugins\n")
        env = dict(os.environ, QT_QPA_PLATFORM_PLUGIN_PATH=platform_plugins)
        process = subprocess.Popen([copy], env=env)
        try:
            box = int(xdotool("search", "--sync", "--onlyvisible", "--name", f"^{os.path.basename(program)}$")[0])
            if program_windows():
                sys.exit("a window of the program is shown beside the error box")
            xdotool("windowactivate", "--sync", str(box), "key", "Return")
            status = process.wait(timeout=60)
        finally:
            if process.poll() is None:
                process.kill()
    if program_windows():
        sys.exit("a window of the program was left")
    if status != 0:
        sys.exit(f"the program ended with status {status}")
    print("error box shown alone; status 0")


if __name__ == "__main__":
    main()
