"""End-to-end tests of the sound service through the test driver.

    test_playback.py playback  DRIVER AUDIO1.wav   # a private PulseAudio server
    test_playback.py no_server DRIVER AUDIO1.wav   # no sound server at all
"""
import os
import subprocess
import sys
import tempfile
import time

from soundcheck import (PulseServer, Recorder, expect_commentary_from_its_beginning, expect_only_the_no_server_message,
                        expect_silence, seconds, wav_samples)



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

    def from_the_beginning(name, until):
        expect_commentary_from_its_beginning(recorded, reference, marks[name], marks[until], seconds(1.0), name)

    expect_silence(recorded, 0, marks["play"], "stop with nothing played yet")
    from_the_beginning("play", "stop")
    expect_silence(recorded, marks["stop"] + seconds(0.2), marks["replay"], "stop, then stop with nothing playing")
    from_the_beginning("replay", "play over")
    from_the_beginning("play over", "last stop")
    expect_silence(recorded, marks["last stop"] + seconds(0.2), len(recorded), "stop while playing over")


def no_server(driver_path):
    with tempfile.TemporaryDirectory() as nowhere:
        env = dict(os.environ, PULSE_SERVER="unix:" + os.path.join(nowhere, "native"), XDG_RUNTIME_DIR=nowhere)
        driver = Driver(driver_path, env)
        for command in ("stop", "play", "play", "stop", "stop", "play"):
            driver.send(command)
            time.sleep(0.2)
        errors = driver.quit()
    expect_only_the_no_server_message(errors, "the driver")


def main():
    mode, driver_path, audio_path = sys.argv[1:]
    if mode == "playback":
        playback(driver_path, wav_samples(audio_path))
    else:
        no_server(driver_path)
    print("PASS")


if __name__ == "__main__":
    main()
