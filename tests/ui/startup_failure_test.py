#!/usr/bin/env python3
"""Failures at start-up.

    startup_failure_test.py error-box PROGRAM [SCREEN_TIMER]
    startup_failure_test.py no-display PROGRAM

error-box: a failure while the converter is built is shown in the error box
alone, and the program ends with status 0 once the box is closed. The
failure is a real one: the program runs from a copy whose converter
description names a close box picture that the program does not have
(":/closebox.bmp" changed to "X/closebox.bmp"), so the converter cannot be
built from its description. No black screen is shown at any moment: the
backdrop goes on the screen before the converter is built, but the X server
must draw nothing into it until the converter stands in it. With
SCREEN_TIMER (bench/startup/screen_timer), which reports the first pixels
drawn into a window of the screen's size through the X server's DAMAGE
extension, a start of the copy is watched for any such drawing. Needs an X
desktop with a window manager (tests/with-desktop).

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

from desktop import program_windows, wait_until, xdotool


def failing_copy(program, work):
    """A copy of the program whose converter cannot be built."""
    copy = shutil.copy(program, work)
    with open(copy, "rb") as file:
        binary = file.read()
    name = b"\0:/closebox.bmp\0"
    if binary.count(name) != 1:
        sys.exit(f"the program names its close box's picture {binary.count(name)} times, not once")
    with open(copy, "wb") as file:
        file.write(binary.replace(name, b"\0X/closebox.bmp\0"))
    return copy


def error_box_window(program):
    return int(xdotool("search", "--sync", "--onlyvisible", "--name", f"^{os.path.basename(program)}$")[0])


def screen_size():
    width, height = xdotool("getdisplaygeometry")
    return f"{width}x{height}"


TIMER_TOO_LATE = 3


def nothing_drawn_on_screen(program, timer):
    """Starts the failing copy under the screen timer, which ends once the
    X server draws a screenful into a window of the screen's size (the
    backdrop's black), or after its timeout, ending the copy. The copy's
    error box must come meanwhile, and the timer see nothing drawn."""
    box_name = f"^{os.path.basename(program)}$"
    with tempfile.TemporaryDirectory() as work:
        copy = failing_copy(program, work)
        for attempt in range(5):
            watch = subprocess.Popen([timer, "start", "--size", screen_size(), "--settle", "0", "--timeout", "15000",
                                      copy], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            box_shown = wait_until(
                lambda: watch.poll() is not None or subprocess.run(
                    ["xdotool", "search", "--onlyvisible", "--name", box_name], capture_output=True).returncode == 0,
                "the error box or the timer's end", 60) and watch.poll() is None
            output, errors = watch.communicate(timeout=60)
            if watch.returncode == 0:
                sys.exit(f"the X server drew a screenful into the backdrop before the error box: {output.strip()}")
            if box_shown and watch.returncode != TIMER_TOO_LATE:
                break
            print(f"not watched to the error box ({errors.strip()}); again")
        else:
            sys.exit("the start was never watched to the error box in five tries")
    if "did not cover it in time" not in errors and "no window of the size" not in errors:
        sys.exit(f"the screen timer failed: {errors.strip()}")
    print("nothing drawn into a window of the screen's size before the error box")


def error_box(program, timer=None):
    if timer:
        nothing_drawn_on_screen(program, timer)
    with tempfile.TemporaryDirectory() as work:
        copy = failing_copy(program, work)
        process = subprocess.Popen([copy])
        try:
            box = error_box_window(program)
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
    mode, program, *timer = sys.argv[1:]
    program = os.path.abspath(program)
    if mode == "error-box":
        error_box(program, *timer)
    elif mode == "no-display":
        no_display(program)
    else:
        sys.exit(f"unknown mode: {mode}")


if __name__ == "__main__":
    main()
