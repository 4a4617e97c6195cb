#!/usr/bin/env python3
"""One running program per user and display.

    single_instance_test.py PROGRAM tokens
    single_instance_test.py PROGRAM frozen
    single_instance_test.py PROGRAM planted
    single_instance_test.py PROGRAM displays
    single_instance_test.py PROGRAM session

tokens: a later start hands the activation token its launcher gave it
(XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11) to the running
program, which reads it as the debug category prevodnik.single_instance
tells; what is no token reaches it as none. Hostile clients of the socket
(garbage, a message of 1 MiB, thousands of connections, connections that
stay silent) leave it answering the next start at once. Needs an X desktop
(tests/with-desktop).

frozen: 13 starts while the running program is stopped (SIGSTOP): each
either ends or shows a window of its own within its deadline; none hangs.
Needs an X desktop.

planted: another user's symbolic links, files, directories and FIFOs where
the program keeps its lock and socket (a runtime directory anyone may write
in, /tmp as root's runtime directory, the names in /tmp without one): nothing
is created where a link points, nothing in a directory the program must not
trust, and a later start is still handed over. Where no private place can be
had, the program says so in one line and runs. Run as root: the other user
is made with useradd and removed after. Needs an X desktop.

displays: one X screen, however it is named (":N", "unix:N", "unix:N.0",
-display over DISPLAY), is one program; the two screens of one X server are
two. Starts X servers of its own, without a desktop.

session: on a Wayland desktop with XWayland, a start for Wayland and one for
X11 through XWayland are one program. Needs tests/with-desktop --desktop
weston-xwayland.
"""
import contextlib
import glob
import os
import pwd
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

from desktop import wait_for_converter, wait_until

LOG_RULES = "prevodnik.single_instance.debug=true"


class Running:
    """The program started with its single instance's log in a file."""

    def __init__(self, program, env=None):
        self.log_file = tempfile.NamedTemporaryFile(prefix="single-instance-")
        env = dict(os.environ if env is None else env, QT_LOGGING_RULES=LOG_RULES)
        self.process = subprocess.Popen([program], env=env, stderr=self.log_file)

    def log(self):
        with open(self.log_file.name, encoding="utf-8", errors="replace") as file:
            return file.read()

    def tokens(self):
        return re.findall(r'started again, activation token "([^"]*)"', self.log())

    def heard(self):
        return len(self.tokens())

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


def the_socket(directory=None):
    found = glob.glob(os.path.join(directory or os.environ["XDG_RUNTIME_DIR"], "**", "prevodnik-teplot-*.socket"),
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
        heard_before = len(running.tokens())
        silent = hostile_clients(the_socket())
        if running.process.poll() is not None:
            sys.exit(f"the program ended among hostile clients, status {running.process.returncode}")
        # The next start is heard, with its token, while the program may still
        # be answering the last of those connections.
        started = time.monotonic()
        if later_start(program, XDG_ACTIVATION_TOKEN="after-them") != 0:
            failures.append("the start after hostile clients did not hand over")
        wait_until(lambda: "after-them" in running.tokens()[heard_before:],
                   lambda: "the token of the start after hostile clients; the last heard: "
                           f"{running.tokens()[-5:]!r} of {len(running.tokens()) - heard_before}")
        print(f"after hostile clients: handed over in {time.monotonic() - started:.1f} s")
        for client in silent:
            client.close()
    finally:
        status = running.end()
    if status != 0:
        failures.append(f"the program ended with status {status}")
    if failures:
        sys.exit("FAIL:\n" + "\n".join(failures))


def shows_a_window(process):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                           capture_output=True, text=True).stdout.split()
    return bool(found)


def frozen(program):
    running = Running(program)
    starts = []
    try:
        wait_for_converter()
        os.kill(running.process.pid, signal.SIGSTOP)
        starts = [subprocess.Popen([program]) for _ in range(13)]
        # A later start waits 10 s for the running program; 13 programs
        # start on a busy machine.
        for number, start in enumerate(starts, 2):
            wait_until(lambda: start.poll() is not None or shows_a_window(start),
                       f"start {number} to end or to show its window", seconds=120)
        print("13 starts beside a stopped program: each ended or runs on its own")
    finally:
        os.kill(running.process.pid, signal.SIGCONT)
        for start in starts:
            if start.poll() is None:
                start.terminate()
            start.wait(timeout=60)
        running.end()


OTHER_USER = "prevodnik-other"


@contextlib.contextmanager
def other_user():
    """A second user of the machine, made for the test and removed after."""
    subprocess.run(["userdel", "-r", OTHER_USER], capture_output=True)
    subprocess.run(["useradd", "--no-create-home", OTHER_USER], check=True)
    try:
        yield pwd.getpwnam(OTHER_USER)
    finally:
        subprocess.run(["userdel", OTHER_USER], check=True)


def plant(kind, path, owner, target=None):
    """What another user leaves at `path`."""
    if kind == "symlink":
        os.symlink(target, path)
    elif kind == "file":
        open(path, "w").close()
    elif kind == "directory":
        os.mkdir(path, 0o777)
    elif kind == "fifo":
        os.mkfifo(path, 0o666)
    os.lchown(path, owner.pw_uid, owner.pw_gid)
    if kind != "symlink":
        os.chmod(path, 0o777 if kind == "directory" else 0o666)


def remove(path):
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.unlink(path)


def handed_over(program, env):
    """Whether a later start ends with status 0: one that is not handed over
    shows its window and runs."""
    try:
        return subprocess.run([program], env=env, timeout=60).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def planted_case(program, what, env, planted, must_stay):
    """Starts the program in `env` beside what was planted, and a later
    start: the failures. `must_stay` maps each directory the program must
    not write in to its entries as planted."""
    failures = []
    running = Running(program, env)
    try:
        wait_for_converter()
        if not handed_over(program, env):
            failures.append(f"{what}: a later start was not handed over")
        for target in planted:
            if os.path.lexists(target):
                failures.append(f"{what}: {target} was created through a planted link")
        for directory, entries in must_stay.items():
            if sorted(os.listdir(directory)) != entries:
                failures.append(f"{what}: the program wrote in {directory}: {sorted(os.listdir(directory))}")
    finally:
        status = running.end()
    if status != 0:
        failures.append(f"{what}: the program ended with status {status}")
    return failures


def planted(program):
    uid = os.getuid()
    display = os.environ["DISPLAY"]
    failures = []
    # Qt makes a runtime directory of its own where none is set.
    qt_runtime = f"/tmp/runtime-{pwd.getpwuid(uid).pw_name}"
    qt_runtime_there = os.path.exists(qt_runtime)
    with other_user() as other, tempfile.TemporaryDirectory() as work:
        os.chmod(work, 0o755)
        home = os.path.join(work, "home")
        os.mkdir(home, 0o700)
        victims = os.path.join(work, "victims")
        os.mkdir(victims, 0o700)
        base = {key: value for key, value in os.environ.items() if key != "XDG_RUNTIME_DIR"}
        base.update(HOME=home, XDG_CACHE_HOME="")
        # Every name the program has used for its lock and socket, and
        # those it might: links to places of the user's own.
        names = [f"prevodnik-teplot-xcb{display}.lock", f"prevodnik-teplot-xcb{display}.socket"]

        open_runtime = os.path.join(work, "open")
        os.mkdir(open_runtime)
        os.chmod(open_runtime, 0o777)
        links = []
        for number, name in enumerate(names):
            links.append(os.path.join(victims, f"created-{number}"))
            plant("symlink", os.path.join(open_runtime, name), other, links[-1])
        failures += planted_case(program, "a runtime directory anyone may write in",
                                 dict(base, XDG_RUNTIME_DIR=open_runtime), links,
                                 {open_runtime: sorted(os.listdir(open_runtime))})

        links = []
        for number, name in enumerate(names):
            links.append(os.path.join(victims, f"through-tmp-{number}"))
            plant("symlink", os.path.join("/tmp", name), other, links[-1])
        try:
            failures += planted_case(program, "/tmp as the runtime directory",
                                     dict(base, XDG_RUNTIME_DIR="/tmp"), links, {})
        finally:
            for name in names:
                remove(os.path.join("/tmp", name))

        # Without a runtime directory, the name the program took in /tmp.
        taken = f"/tmp/prevodnik-teplot-{uid}"
        remove(taken)
        others = os.path.join(work, "others")
        os.mkdir(others)
        os.chown(others, other.pw_uid, other.pw_gid)
        os.chmod(others, 0o777)
        for kind in ("directory", "file", "fifo", "symlink"):
            plant(kind, taken, other, others)
            try:
                failures += planted_case(program, f"no runtime directory, another user's {kind} in its place",
                                         base, [], {others: []} | ({taken: []} if kind == "directory" else {}))
            finally:
                remove(taken)

        long_runtime = os.path.join(work, "r" * 60, "u" * 60)
        os.makedirs(long_runtime, 0o700)
        failures += planted_case(program, "a runtime directory too long for a socket's name",
                                 dict(base, XDG_RUNTIME_DIR=long_runtime), [], {})

        # Nowhere private: the program says so once, in the user's language,
        # and runs on its own.
        for language, words in [("C", "single instance off"), ("cs_CZ.UTF-8", "jediná instance vypnuta")]:
            nowhere = dict(base, HOME=os.path.join(work, "no-home"), LANG=language, LANGUAGE="", LC_ALL="")
            running = Running(program, nowhere)
            try:
                wait_for_converter()
                lines = [line for line in running.log().splitlines() if words in line]
                if len(lines) != 1:
                    failures.append(f"nowhere private, {language}: {len(lines)} lines about it, not one: "
                                    f"{running.log()!r}")
                else:
                    print(f"nowhere private, {language}: {lines[0]!r}")
            finally:
                status = running.end()
            if status != 0:
                failures.append(f"nowhere private, {language}: the program ended with status {status}")
    if not qt_runtime_there:
        shutil.rmtree(qt_runtime, ignore_errors=True)
    if failures:
        sys.exit("FAIL:\n" + "\n".join(failures))
    print("nothing created through planted links; single instance on in every case")


@contextlib.contextmanager
def x_server(*screens):
    """An X server of the test's own with the screens: its display number."""
    read_end, write_end = os.pipe()
    arguments = [argument for number, size in enumerate(screens) for argument in ("-screen", str(number), size)]
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", *arguments],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as number:
            yield number.readline().strip()
    finally:
        server.terminate()
        server.wait()


def comes_true(condition, seconds=30):
    """Whether `condition()` comes true within `seconds`."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def windows_on_screen(display, screen):
    return subprocess.run(["xdotool", "search", "--screen", str(screen), "--onlyvisible", "--class",
                           "^prevodnik-teplot$"], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True).stdout.split()


def displays(program):
    failures = []
    with tempfile.TemporaryDirectory() as runtime, x_server("1024x768x24", "1024x768x24") as n, \
            x_server("640x480x24") as m:
        env = {key: value for key, value in os.environ.items() if key not in ("WAYLAND_DISPLAY",)}
        env.update(XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
        first = Running(program, dict(env, DISPLAY=f":{n}"))
        second = None
        try:
            wait_until(lambda: windows_on_screen(f":{n}", 0), "the first program's window on screen 0")
            second = Running(program, dict(env, DISPLAY=f":{n}.1"))
            wait_until(lambda: second.process.poll() is not None or windows_on_screen(f":{n}", 1),
                       "the start on screen 1 to show its window")
            if second.process.poll() is not None:
                failures.append(f"the start on screen 1 ended with status {second.process.returncode} "
                                "instead of showing its window there")
            cases = [
                # (what, DISPLAY, arguments, the program that must hear it)
                (":N", f":{n}", [], first),
                ("unix:N", f"unix:{n}", [], first),
                ("unix:N.0", f"unix:{n}.0", [], first),
                ("-display :N over DISPLAY=:M", f":{m}", ["-display", f":{n}"], first),
                (":N.1", f":{n}.1", [], second),
                ("unix:N.1", f"unix:{n}.1", [], second),
            ]
            for what, display, arguments, hearer in cases:
                if hearer.process.poll() is not None:
                    continue
                heard = {program_: program_.heard() for program_ in (first, second)}
                try:
                    status = subprocess.run([program, *arguments], env=dict(env, DISPLAY=display),
                                            timeout=60).returncode
                except subprocess.TimeoutExpired:
                    status = "none: it ran on its own"
                if status != 0:
                    failures.append(f"{what}: the later start ended with status {status}")
                    continue
                if not comes_true(lambda: hearer.heard() > heard[hearer]):
                    failures.append(f"{what}: the program on its screen did not hear it")
                    continue
                for program_ in (first, second):
                    if program_ is not hearer and program_.heard() != heard[program_]:
                        failures.append(f"{what}: the program on the other screen heard it as well")
                print(f"{what}: handed over to the program on screen {0 if hearer is first else 1}")
        finally:
            for running in (first, second):
                if running:
                    running.end()
    if failures:
        sys.exit("FAIL:\n" + "\n".join(failures))


def session(program):
    failures = []
    wayland = Running(program, dict(os.environ, QT_QPA_PLATFORM="wayland"))
    try:
        wait_until(lambda: glob.glob(os.path.join(os.environ["XDG_RUNTIME_DIR"], "**", "prevodnik-teplot-*.socket"),
                                     recursive=True) or wayland.process.poll() is not None,
                   "the program on Wayland to listen")
        for platform in ("xcb", "wayland"):
            if not handed_over(program, dict(os.environ, QT_QPA_PLATFORM=platform)):
                failures.append(f"a start for {platform} was not handed over to the program on Wayland")
            else:
                print(f"a start for {platform}: handed over to the program on Wayland")
    finally:
        status = wayland.end()
    if status != 0:
        failures.append(f"the program on Wayland ended with status {status}")
    if failures:
        sys.exit("FAIL:\n" + "\n".join(failures))


def main():
    program, mode = sys.argv[1:3]
    program = os.path.abspath(program)
    {"tokens": tokens, "frozen": frozen, "planted": planted, "displays": displays,
     "session": session}[mode](program, *sys.argv[3:])


if __name__ == "__main__":
    main()
