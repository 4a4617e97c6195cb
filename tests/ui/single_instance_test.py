#!/usr/bin/env python3
"""One running program per user and display.

    single_instance_test.py PROGRAM tokens

tokens: a later start hands the activation token its launcher gave it
(XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11) to the running
program, which reads it as the debug category prevodnik.single_instance
tells; what is no token reaches it as none. Hostile clients of the socket
(garbage, a message of 1 MiB, thousands of connections, connections that
stay silent) leave it answering the next start at once. Needs an X desktop
(tests/with-desktop).
"""
import contextlib
import glob
import os
import re
import socket
import subprocess
import sys
import tempfile
import time

from desktop import wait_for_converter, wait_until

LOG_RULES = "prevodnik.single_instance.debug=true"


class Running:
    """The program started with its single instance's log in a file."""

    def __init__(self, program, env=None, log_dir=None):
        self.log_file = tempfile.NamedTemporaryFile(prefix="single-instance-", dir=log_dir)
        env = dict(os.environ if env is None else env, QT_LOGGING_RULES=LOG_RULES)
        self.process = subprocess.Popen([program], env=env, stderr=self.log_file)

    def log(self):
        with open(self.log_file.name, errors="replace") as file:
            return file.read()

    def tokens(self):
        return re.findall(r'started again, activation token "([^"]*)"', self.log())

    def end(self):
        if self.process.poll() is None:
            self.process.terminate()
        status = self.process.wait(timeout=60)
        self.log_file.close()
        return status


def later_start(program, seconds=60, **settings):
    """A later start with the settings in its environment: its status."""
    env = {key: value for key, value in os.environ.items()
           if key not in ("XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID")}
    env.update(settings)
    return subprocess.run([program], env=env, timeout=seconds).returncode


def the_socket():
    found = glob.glob(os.path.join(os.environ["XDG_RUNTIME_DIR"], "**", "prevodnik-teplot-*.socket"),
                      recursive=True)
    if len(found) != 1:
        sys.exit(f"not one socket of the program in the runtime directory: {found}")
    return found[0]


def connected(path):
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.connect(path)
    client.settimeout(30)
    return client


TOKEN_CASES = [
    # (what, the later start's environment, the token that must arrive)
    ("an XDG activation token", {"XDG_ACTIVATION_TOKEN": "xyz"}, "xyz"),
    ("a startup id", {"DESKTOP_STARTUP_ID": "launcher-42-host-prevodnik_TIME1234"},
     "launcher-42-host-prevodnik_TIME1234"),
    ("both, the Wayland one taken", {"XDG_ACTIVATION_TOKEN": "wayland-1", "DESKTOP_STARTUP_ID": "x11-1"},
     "wayland-1"),
    ("none", {}, ""),
    ("an empty one", {"XDG_ACTIVATION_TOKEN": ""}, ""),
    ("one with a space, which no token has", {"XDG_ACTIVATION_TOKEN": "a b"}, ""),
    ("one too long", {"XDG_ACTIVATION_TOKEN": "t" * 5000}, ""),
]


def hostile_clients(path):
    """What no start of the program sends: each connection is answered, and
    none holds the program up. The silent ones are returned still open."""
    with connected(path) as client:
        client.sendall(bytes(range(256)) * 4)
        client.shutdown(socket.SHUT_WR)
        client.recv(1)
    with connected(path) as client:
        # Answered before it is all sent: the rest is refused.
        with contextlib.suppress(OSError):
            client.sendall(b"x" * (1 << 20))
            client.recv(1)
    silent = [connected(path) for _ in range(40)]
    for _ in range(5000):
        with contextlib.suppress(OSError):
            connected(path).close()
    return silent


def tokens(program):
    failures = []
    running = Running(program)
    try:
        wait_for_converter()
        expected = []
        for what, settings, token in TOKEN_CASES:
            status = later_start(program, **settings)
            if status != 0:
                failures.append(f"{what}: the later start ended with status {status}")
            expected.append(token)
            wait_until(lambda: len(running.tokens()) >= len(expected), f"{what}: the running program to hear it")
            heard = running.tokens()[len(expected) - 1]
            if heard != token:
                failures.append(f"{what}: the running program heard {heard!r}, not {token!r}")
            else:
                print(f"{what}: {heard!r}")
        silent = hostile_clients(the_socket())
        if running.process.poll() is not None:
            sys.exit(f"the program ended among hostile clients, status {running.process.returncode}")
        # The next start is heard at once: its token comes after all that.
        started = time.monotonic()
        if later_start(program, XDG_ACTIVATION_TOKEN="after-them") != 0:
            failures.append("the start after hostile clients did not hand over")
        wait_until(lambda: running.tokens() and running.tokens()[-1] == "after-them",
                   "the token of the start after hostile clients")
        print(f"after hostile clients: handed over in {time.monotonic() - started:.1f} s")
        for client in silent:
            client.close()
    finally:
        status = running.end()
    if status != 0:
        failures.append(f"the program ended with status {status}")
    if failures:
        sys.exit("FAIL:\n" + "\n".join(failures))


def main():
    program, mode = sys.argv[1:3]
    program = os.path.abspath(program)
    {"tokens": tokens}[mode](program, *sys.argv[3:])


if __name__ == "__main__":
    main()
