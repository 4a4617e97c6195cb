#!/usr/bin/env python3
"""Failures at start-up.

    startup_failure_test.py error-box PROGRAM
    startup_failure_test.py no-display PROGRAM

error-box: a failure while the windows are built is shown in the error box,
no window of the program appears, and the program ends with status 0 once
the box is closed. The failure is a real one: the program runs from a copy
whose converter window description names a close box picture that the
program does not have (":/closebox.bmp" changed to "X/closebox.bmp"), so the
window cannot be built from its description. Needs an X desktop with a
window manager (tests/with-desktop).

no-display: where no display can be opened, the program says so in one line
on standard error, in the user's language, and ends with status 1, not by a
signal (which would leave a core file). Needs Xvfb and xauth, and no desktop.
"""
import contextlib
import os
import secrets
import shutil
import subprocess
import sys
import tempfile

from desktop import program_windows, xdotool


def error_box(program):
    with tempfile.TemporaryDirectory() as work:
        copy = shutil.copy(program, work)
        with open(copy, "rb") as file:
            binary = file.read()
        name = b"\0:/closebox.bmp\0"
        if binary.count(name) != 1:
            sys.exit(f"the program names its close box's picture {binary.count(name)} times, not once")
        with open(copy, "wb") as file:
            file.write(binary.replace(name, b"\0X/closebox.bmp\0"))
        process = subprocess.Popen([copy])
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


@contextlib.contextmanager
def refusing_display(work):
    """An X server that lets in only clients with its secret cookie."""
    cookies = os.path.join(work, "server-cookies")
    subprocess.run(["xauth", "-f", cookies, "add", ":0", ".", secrets.token_hex(16)], check=True,
                   capture_output=True)
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-auth", cookies, "-nolisten", "tcp"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as number:
            yield ":" + number.readline().strip()
    finally:
        server.terminate()
        server.wait()


MESSAGES = {
    "cs_CZ.UTF-8": "nelze otevřít displej",
    "de_DE.UTF-8": "Anzeige kann nicht geöffnet werden",
    "en_US.UTF-8": "cannot open a display",
    "C": "cannot open a display",
}


def no_display(program):
    failures = []
    with tempfile.TemporaryDirectory() as work, refusing_display(work) as refusing:
        cases = [
            ("no display named", "en_US.UTF-8", {}),
            ("a display nobody serves", "cs_CZ.UTF-8", {"DISPLAY": ":"}),
            ("a display that refuses the program", "de_DE.UTF-8",
             {"DISPLAY": refusing, "XAUTHORITY": os.path.join(work, "no-cookies")}),
            ("a framebuffer that is not there", "C", {"QT_QPA_PLATFORM": f"linuxfb:fb={work}/fb0"}),
            ("no Wayland compositor", "de_DE.UTF-8", {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "nowhere"}),
        ]
        for what, language, settings in cases:
            if settings.get("DISPLAY") == ":":
                settings = dict(settings, DISPLAY=":" + str(unused_display_number()))
            env = {key: value for key, value in os.environ.items()
                   if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE")}
            env.update(settings, LANG=language, LC_ALL=language, XDG_RUNTIME_DIR=work)
            result = subprocess.run([program], env=env, cwd=work, capture_output=True, timeout=60)
            expected = f"{os.path.basename(program)}: {MESSAGES[language]}\n"
            errors = result.stderr.decode(errors="replace")
            if result.returncode != 1 or errors != expected:
                failures.append(f"{what}: status {result.returncode}, standard error {errors!r}")
            else:
                print(f"{what}: {errors.strip()!r}, status 1")
            if os.path.exists(os.path.join(work, "core")):
                failures.append(f"{what}: left a core file")
    if failures:
        sys.exit("FAIL:\n" + "\n".join(failures))


def unused_display_number():
    return next(n for n in range(999, 100, -1) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))


def main():
    mode, program = sys.argv[1:]
    program = os.path.abspath(program)
    if mode == "error-box":
        error_box(program)
    elif mode == "no-display":
        no_display(program)
    else:
        sys.exit(f"unknown mode: {mode}")


if __name__ == "__main__":
    main()
