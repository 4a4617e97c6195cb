#!/usr/bin/env python3
"""The program, run as a process, ends with status 0 however the user ends it.

    exit_test.py PROGRAM WAY [--while-playing ROUNDS]
    exit_test.py PROGRAM log-off SESSION_MANAGER [--while-playing ROUNDS]

WAY is alt-f4, close-box, close-backdrop, sigterm, sighup, sigint, or
sigterm-at-start: SIGTERM as soon as the program has connected to the
display, while it builds its windows.
--while-playing starts the program ROUNDS times beside a PulseAudio server of
the test's own, plays the commentary, lets it play for a while and ends the
program while it sounds: every round must end with status 0 and the sound
must stop. Ending while the sound server still delivers the sound is when
the sound system's teardown could crash, now and then, so it takes many
rounds to show.

Needs an X desktop with a window manager (tests/with-desktop). For log-off
the program runs under the test's session manager, which ends with the
program's status.
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import time

from desktop import find_window, request_close, wait_for_converter, xdotool

SIGNALS = {"sigterm", "sighup", "sigint"}
WAYS = {"alt-f4", "close-box", "close-backdrop", "log-off", "sigterm-at-start"} | SIGNALS

# A point inside the play button, in the converter window: the button stands
# at 648, 368 and is 94 x 26 pixels or more.
PLAY = (648 + 47, 368 + 13)


def start(program, way, session_manager, env=None):
    if way == "log-off":
        process = subprocess.Popen([session_manager, program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True, env=env)
        if process.stdout.readline().strip() != "registered":
            process.kill()
            sys.exit("the program never registered with the session manager")
        return process
    return subprocess.Popen([program], stderr=subprocess.PIPE, text=True, env=env)


def end(process, way, converter):
    """Ends the program the way named and returns its exit status."""
    if way == "alt-f4":
        xdotool("key", "alt+F4")
    elif way == "close-box":
        # The close box stands at 776, 16 and is 10 pixels square.
        xdotool("mousemove", "--window", str(converter), "781", "21", "click", "1")
    elif way == "close-backdrop":
        request_close(find_window("Form2"))
    elif way in SIGNALS:
        # As a session ends its programs at log-off, a terminal that goes
        # away its program, and Ctrl+C in the terminal that started it.
        process.send_signal(signal.Signals[way.upper()])
    elif way == "log-off":
        process.stdin.write("log off\n")
        process.stdin.flush()
    try:
        return process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        sys.exit(f"{way} did not end the program within 60 s")


def stop(process):
    if process.poll() is None:
        process.kill()
    return process.communicate()[1] or ""


def connected(pid):
    """Whether the process has opened a socket: its connection to the display,
    the first it opens."""
    try:
        return any(os.readlink(f"/proc/{pid}/fd/{fd}").startswith("socket:") for fd in os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return False


def terminate_at_start(process):
    deadline = time.monotonic() + 30
    while not connected(process.pid):
        if process.poll() is not None or time.monotonic() > deadline:
            sys.exit("the program never connected to the display")
        time.sleep(0.001)
    process.send_signal(signal.SIGTERM)
    return process.wait(timeout=60)


def once(program, way, session_manager):
    process = start(program, way, session_manager)
    try:
        if way == "sigterm-at-start":
            status = terminate_at_start(process)
        else:
            status = end(process, way, wait_for_converter())
    finally:
        errors = stop(process)
    if status != 0:
        sys.exit(f"{way}: the program ended with status {status}\n{errors}")


def while_playing(program, way, session_manager, rounds):
    from soundcheck import PulseServer, Recorder, fail

    random.seed(f"{way} {rounds}")
    with PulseServer() as server, Recorder(server) as recorder:
        for round_ in range(1, rounds + 1):
            process = start(program, way, session_manager, server.client_env(os.environ))
            try:
                converter = wait_for_converter()
                playing = recorder.mark()
                xdotool("mousemove", "--window", str(converter), str(PLAY[0]), str(PLAY[1]), "click", "1")
                # Heard, then ended at a moment that differs from round to
                # round: the crash showed after 4 to 9 s of playing.
                recorder.listen(playing, "sound", random.uniform(4, 9), f"round {round_}: play")
                ending = recorder.mark()
                status = end(process, way, converter)
                recorder.listen(ending, "cut", 0, f"round {round_}: the sound after {way}")
            finally:
                errors = stop(process)
            if status != 0:
                fail(f"round {round_}: {way} while the commentary played ended the program with status "
                     f"{status}\n{errors}")
    print(f"{rounds} rounds of {way} while the commentary played: status 0 and silence each time")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("way", choices=sorted(WAYS))
    parser.add_argument("session_manager", nargs="?")
    parser.add_argument("--while-playing", type=int, metavar="ROUNDS")
    arguments = parser.parse_args()
    if arguments.way == "log-off" and not arguments.session_manager:
        parser.error("log-off needs the session manager")
    if arguments.while_playing:
        while_playing(arguments.program, arguments.way, arguments.session_manager, arguments.while_playing)
    else:
        once(arguments.program, arguments.way, arguments.session_manager)


if __name__ == "__main__":
    main()
