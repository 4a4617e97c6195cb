"""End-to-end tests of the sound service through the test driver.

    test_playback.py playback  DRIVER AUDIO1.wav   # a private PulseAudio server
    test_playback.py no_server DRIVER AUDIO1.wav   # no sound server at all
    test_playback.py outage    DRIVER AUDIO1.wav   # a server that goes and comes back
"""
import os
import subprocess
import sys
import tempfile

from soundcheck import (PulseServer, Recorder, expect_commentary_from_its_beginning,
                        expect_only_the_no_server_message, expect_scenario_heard, fail, play_scenario, seconds,
                        wav_samples)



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
        _, errors = self.process.communicate(timeout=60)
        if self.process.returncode != 0:
            fail(f"driver exited with {self.process.returncode}: {errors}")
        return errors


def playback(driver_path, reference):
    with PulseServer() as server, Recorder(server) as recorder:
        driver = Driver(driver_path, server.client_env())
        marks = play_scenario(recorder, driver.send)
        driver.quit()
        recorded = recorder.samples()
    expect_scenario_heard(recorded, reference, marks, len(recorded))


def no_server(driver_path):
    with tempfile.TemporaryDirectory() as nowhere:
        env = dict(os.environ, PULSE_SERVER="unix:" + os.path.join(nowhere, "native"), XDG_RUNTIME_DIR=nowhere)
        driver = Driver(driver_path, env)
        # Each command is answered once it is done.
        for command in ("stop", "play", "play", "stop", "stop", "play"):
            driver.send(command)
        errors = driver.quit()
    expect_only_the_no_server_message(errors, "the driver")


def outage(driver_path, reference):
    """Play while no sound server is there, then once it has come; then the
    server killed while playing, started again, and play."""
    def heard_once_back(server, driver, what):
        server.start()
        with Recorder(server) as recorder:
            mark = recorder.mark()
            driver.send("play")
            recorder.listen(mark, "sound", 1.5, what)
            recorded = recorder.samples()
        expect_commentary_from_its_beginning(recorded, reference, mark, len(recorded), seconds(1.5), what)

    with PulseServer(running=False) as server:
        driver = Driver(driver_path, server.client_env())
        driver.send("play")
        heard_once_back(server, driver, "play once the server has come")
        server.kill()
        heard_once_back(server, driver, "play once the server killed while playing is back")
        errors = driver.quit()
    expect_only_the_no_server_message(errors, "the driver")


def main():
    mode, driver_path, audio_path = sys.argv[1:]
    if mode == "playback":
        playback(driver_path, wav_samples(audio_path))
    elif mode == "outage":
        outage(driver_path, wav_samples(audio_path))
    else:
        no_server(driver_path)
    print("PASS")


if __name__ == "__main__":
    main()
