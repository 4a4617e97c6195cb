"""End-to-end tests of the sound service through the test driver.

    test_playback.py playback  DRIVER AUDIO1.wav   # a private PulseAudio server
    test_playback.py no_server DRIVER AUDIO1.wav   # no sound server at all
"""
import os
import subprocess
import sys
import tempfile
import time

from soundcheck import SILENCE, PulseServer, Recorder, find_start, peak, seconds, similarity, wav_samples

MATCH = 0.98  # the commentary alone scores 1.0; mixed with itself at most about 0.9


class Driver:
    def __init__(self, path, env):
        self.process = subprocess.Popen([path], env=dict(env, QT_QPA_PLATFORM="offscreen"), text=True,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        reply = self.process.stdout.readline().strip()
        if reply != "ok " + command:
            fail(f"driver answered {reply!r} to {command!r}: {self.process.stderr.read()}")

    def quit(self):
        self.send("quit")
        _, errors = self.process.communicate(timeout=10)
        if self.process.returncode != 0:
            fail(f"driver exited with {self.process.returncode}: {errors}")
        return errors


def fail(message):
    sys.exit("FAIL: " + message)


def playback(driver_path, reference):
    with PulseServer() as server, Recorder(server) as recorder:
        driver = Driver(driver_path, server.client_env())
        marks = {}

        def step(name, command, pause):
            driver.send(command)
            marks[name] = recorder.mark()
            time.sleep(pause)

        step("idle stop", "stop", 0.5)
        step("play", "play", 1.5)
        step("stop", "stop", 0.7)
        step("stop again", "stop", 0.5)
        step("replay", "play", 2.0)
        step("play over", "play", 2.0)
        step("last stop", "stop", 0.5)
        driver.quit()
        recorded = recorder.samples()

    def silent(begin, end, what):
        loudest = peak(recorded, begin, end)
        print(f"{what}: peak {loudest}")
        if loudest >= SILENCE:
            fail(f"{what}: sound (peak {loudest}) where silence was expected")

    def from_the_beginning(name, until):
        # A loaded machine may start the sound late: look for it a second ahead.
        start = find_start(recorded, reference, marks[name], seconds(1.0))
        score = similarity(recorded, start, reference, min(seconds(1.0), marks[until] - start))
        print(f"{name}: heard {(start - marks[name]) / 44100:.3f} s later, match {score:.4f}")
        if score < MATCH:
            fail(f"{name}: not the commentary alone from its beginning (match {score:.4f})")

    silent(0, marks["play"], "stop with nothing played yet")
    from_the_beginning("play", "stop")
    silent(marks["stop"] + seconds(0.2), marks["replay"], "stop, then stop with nothing playing")
    from_the_beginning("replay", "play over")
    from_the_beginning("play over", "last stop")
    silent(marks["last stop"] + seconds(0.2), len(recorded), "stop while playing over")


def no_server(driver_path):
    with tempfile.TemporaryDirectory() as nowhere:
        env = dict(os.environ, PULSE_SERVER="unix:" + os.path.join(nowhere, "native"), XDG_RUNTIME_DIR=nowhere)
        driver = Driver(driver_path, env)
        for command in ("stop", "play", "play", "stop", "stop", "play"):
            driver.send(command)
            time.sleep(0.2)
        errors = driver.quit()
    print("driver's messages:", errors or "(none)")
    if "No audio device detected" in errors:
        fail("a play was tried without a sound output")


def main():
    mode, driver_path, audio_path = sys.argv[1:]
    if mode == "playback":
        playback(driver_path, wav_samples(audio_path))
    else:
        no_server(driver_path)
    print("PASS")


if __name__ == "__main__":
    main()
