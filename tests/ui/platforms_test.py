#!/usr/bin/env python3
"""The program on every platform Qt can load here.

    platforms_test.py PROGRAM

On each platform the program either runs, or ends with its one line on
standard error and status 1: never by a signal. That it runs is seen from
outside: it reaches its message loop, where it answers a later start on the
same platform (which then ends with status 0), and ends with status 0 on
SIGTERM. Needs a Wayland desktop
with XWayland (tests/with-desktop --desktop weston-xwayland), for xcb and
wayland; the others need no display.
"""
import os
import re
import socket
import subprocess
import sys
import tempfile

from desktop import wait_until

def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


PLATFORMS = ["xcb", "wayland", "offscreen", "minimal", f"vnc:port={free_port()}", "linuxfb", "eglfs"]


def outcome(program, platform, work):
    """How the program fares on the platform: "runs", "one line and status 1",
    or what went wrong."""
    runtime = tempfile.mkdtemp(dir=work)
    wayland = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
    env = dict(os.environ, QT_QPA_PLATFORM=platform, LANG="C", LC_ALL="C",
               XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=wayland)
    with tempfile.TemporaryFile(dir=work) as log:
        def said():
            log.seek(0)
            return log.read().decode(errors="replace")

        first = subprocess.Popen([program], env=env, stderr=log, cwd=work)
        try:
            wait_until(lambda: first.poll() is not None or any(name.endswith(".socket") for name in os.listdir(runtime)),
                       f"{platform}: the program to listen or to end", seconds=60)
            if first.poll() is None:
                try:
                    status = subprocess.run([program], env=env, cwd=work, timeout=60).returncode
                except subprocess.TimeoutExpired:
                    return "a later start neither handed over nor ended"
                if status != 0:
                    return f"a later start ended with status {status}"
            if first.poll() is None:
                first.terminate()
                status = first.wait(timeout=60)
                return "runs" if status == 0 else f"ran, then ended with status {status} on SIGTERM"
            status = first.returncode
        finally:
            if first.poll() is None:
                first.kill()
                first.wait()
        lines = said().splitlines()
        if status == 1 and len(lines) == 1 and re.fullmatch(r"prevodnik-teplot: .+", lines[0]):
            return "one line and status 1"
        return f"status {status}, standard error {said()!r}"


def main():
    program = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for platform in PLATFORMS:
            result = outcome(program, platform, work)
            print(f"{platform}: {result}")
            if result not in ("runs", "one line and status 1"):
                failures.append(f"{platform}: {result}")
            if os.path.exists(os.path.join(work, "core")):
                failures.append(f"{platform}: left a core file")
    if failures:
        sys.exit("FAIL:\n" + "\n".join(failures))


if __name__ == "__main__":
    main()
