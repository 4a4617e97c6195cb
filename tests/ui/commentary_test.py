#!/usr/bin/env python3
"""The commentary buttons of the running program, clicked with the real
pointer.

    commentary_test.py PROGRAM AUDIO1.wav playback   # a private PulseAudio server
    commentary_test.py PROGRAM AUDIO1.wav no_server  # no sound server at all

playback records the server's null sink and finds in it the commentary from
its beginning after each click on play, and silence after each click on stop.
no_server finds that the clicks change nothing on the screen and that the
program goes on and ends normally. Needs an X desktop with a window manager
(tests/with-desktop).
"""
import os
import subprocess
import sys
import tempfile

from desktop import WINDOW_COLOUR, wait_for_converter, wait_until, xdotool
from soundcheck import (PulseServer, Recorder, expect_only_the_no_server_message, expect_scenario_heard, fail,
                        play_scenario, wav_samples)

# Points inside the buttons, in the window: the play button stands at 648, 368
# and the stop button at 760, 368, both at least 26 pixels high.
PLAY = (648 + 47, 368 + 13)
STOP = (760 + 12, 368 + 13)
BUTTONS = {"play": PLAY, "stop": STOP}


def window_corner():
    """Where the converter window stands: centred on the screen."""
    width, height = map(int, xdotool("getdisplaygeometry"))
    return (width - 800) // 2, (height - 400) // 2


def click(point):
    left, top = window_corner()
    xdotool("mousemove", str(left + point[0]), str(top + point[1]), "click", "1")


def move_pointer_to(point):
    left, top = window_corner()
    xdotool("mousemove", str(left + point[0]), str(top + point[1]))


def move_pointer_away():
    xdotool("mousemove", "5", "5")


def close_with_alt_f4(program, when):
    xdotool("key", "alt+F4")
    try:
        status = program.wait(timeout=60)
    except subprocess.TimeoutExpired:
        fail(f"Alt+F4 {when} did not end the program")
    if status != 0:
        fail(f"Alt+F4 {when} ended the program with status {status}")


def sound_clients(server, pid):
    listing = subprocess.run(["pactl", "list", "clients"], env=server.client_env(), check=True,
                             capture_output=True, text=True).stdout
    return listing.count(f'application.process.id = "{pid}"')


def playback(program_path, reference):
    with PulseServer() as server, Recorder(server) as recorder:
        program = subprocess.Popen([program_path], env=server.client_env(os.environ))
        try:
            wait_for_converter()
            # The sound output is opened on the first click on play, not at start.
            if sound_clients(server, program.pid):
                fail("the program connected to the sound server at start-up")

            def still_a_client(name):
                if name == "play" and not sound_clients(server, program.pid):
                    fail("the program is not a client of the sound server while it plays")

            marks = play_scenario(recorder, lambda button: click(BUTTONS[button]), still_a_client)
            closing = recorder.mark()
            click(PLAY)
            recorder.listen(closing, "sound", 0.5, "play before closing")
            close_with_alt_f4(program, "while the commentary plays")
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
        recorded = recorder.samples()
    expect_scenario_heard(recorded, reference, marks, closing)


def screen():
    return subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], check=True,
                          capture_output=True, timeout=20).stdout


def screen_when(condition, what, seconds=30):
    """The screen once `condition` holds for it; `what`, given the last
    reading, says what was waited for."""
    shot = [None]

    def seen():
        shot[0] = screen()
        return condition(shot[0])
    wait_until(seen, lambda: what(shot[0]), seconds)
    return shot[0]


def changed_pixels(before, after):
    """Where two readings of the screen differ, for a failure's message."""
    width = int(xdotool("getdisplaygeometry")[0])
    changed = [i // 3 for i in range(0, len(before), 3) if before[i:i + 3] != after[i:i + 3]]
    if not changed:
        return "nothing changed"
    xs = [i % width for i in changed]
    ys = [i // width for i in changed]
    return f"{len(changed)} pixels changed, within ({min(xs)}, {min(ys)}) to ({max(xs)}, {max(ys)})"


def no_server(program_path):
    with tempfile.TemporaryDirectory() as nowhere:
        env = dict(os.environ, PULSE_SERVER="unix:" + os.path.join(nowhere, "native"))
        program = subprocess.Popen([program_path], env=env, stderr=subprocess.PIPE, text=True)
        try:
            wait_for_converter()
            move_pointer_away()
            # The converter comes to the screen whole, in one frame.
            left, top = window_corner()
            width = int(xdotool("getdisplaygeometry")[0])
            corner = 3 * (top * width + left)
            before = screen_when(lambda shot: shot[corner:corner + 3] == bytes(WINDOW_COLOUR),
                                 lambda shot: "the converter window on the screen")
            for button in (PLAY, STOP, PLAY, PLAY, STOP, STOP):
                # The button turns red once the program has the pointer over
                # it, and black again once it has seen the pointer leave, and
                # so the click before that too.
                move_pointer_to(button)
                screen_when(lambda shot: shot != before, lambda shot: "the button to turn red under the pointer")
                xdotool("click", "1")
                move_pointer_away()
                screen_when(lambda shot: shot == before,
                            lambda shot: "the screen as before the click: " + changed_pixels(before, shot), 20)
                if program.poll() is not None:
                    fail(f"the program ended with status {program.returncode} after the clicks")
            close_with_alt_f4(program, "after the clicks")
        finally:
            if program.poll() is None:
                program.kill()
            errors = program.communicate()[1]
    expect_only_the_no_server_message(errors, "the program")


def main():
    program, audio, mode = sys.argv[1:]
    if mode == "playback":
        playback(program, wav_samples(audio))
    elif mode == "no_server":
        no_server(program)
    else:
        sys.exit(f"unknown mode: {mode}")
    print("PASS")


if __name__ == "__main__":
    main()
