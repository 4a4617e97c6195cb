"""Helpers for tests that listen to what the program plays: a private
PulseAudio server with a null sink, a recording of the sink's monitor, and
the analysis of that recording against the commentary file.

    with PulseServer() as server, Recorder(server) as rec:
        program = subprocess.Popen(..., env=server.client_env())
        ...                        # play
        mark = rec.mark()          # sample index "now" in the recording
        ...
        recorded = rec.samples()
        start = find_start(recorded, reference, mark, seconds(0.5))
        similarity(recorded, start, reference, seconds(1.0))  # 1.0: alone, from the start

Both playback tests, of the sound service alone and of the buttons in the
window, press the same SCENARIO (play_scenario) and expect the same of the
recording (expect_scenario_heard).
"""
import array
import math
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

RATE = 44100
SINK = "prevodnik_test"
WINDOW = RATE // 100  # 10 ms envelope windows
HOP = WINDOW // 2
SILENCE = 64  # peak sample value below which a stretch counts as silent
# Digital silence this long means that no sound plays: the commentary's
# pauses are never all zero for so long.
CUT = RATE // 10
# The recording's latency. The null sink renders up to that far ahead of
# what the recording has delivered, and a sound that starts at once is
# rewound into it: its first milliseconds then fall before the moment it was
# asked for, where the recording already holds the silence rendered before,
# so it is looked for from twice that before that moment.
RECORDING_LATENCY_MS = 10
AHEAD = RATE * 2 * RECORDING_LATENCY_MS // 1000
MATCH = 0.98  # the commentary alone scores 1.0; mixed with itself at most about 0.9


class PulseServer:
    """A PulseAudio server of the test's own, reachable only through a socket
    in a temporary directory, whose only sink is a null sink. It can be
    killed and started again at the same socket, as a sound server that goes
    away and comes back; PulseServer(running=False) begins without one."""

    def __init__(self, running=True):
        self.running = running

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="prevodnik-pulse-")
        self.socket = os.path.join(self.dir, "native")
        # HOME and XDG_* point into the temporary directory so the server
        # neither reads nor writes the user's configuration; it runs as root
        # in the test containers, which it allows with a warning.
        self.env = dict(os.environ, HOME=self.dir, XDG_RUNTIME_DIR=self.dir,
                        XDG_CONFIG_HOME=self.dir, XDG_STATE_HOME=self.dir)
        self.env.pop("PULSE_SERVER", None)
        self.log = open(os.path.join(self.dir, "server.log"), "w+")
        self.process = None
        if self.running:
            self.start()
        return self

    def start(self):
        self.process = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--system=no",
             "--use-pid-file=no", "--log-target=stderr",
             "-L", f"module-native-protocol-unix auth-anonymous=1 socket={self.socket}",
             "-L", f"module-null-sink sink_name={SINK} rate={RATE}"],
            env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 10
        while subprocess.run(["pactl", "info"], env=self.client_env(),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.__exit__(None, None, None)
                raise RuntimeError("PulseAudio did not start:\n" + self.server_log())
            time.sleep(0.05)

    def kill(self):
        """Ends the server at once, as a crash would."""
        self.process.kill()
        self.process.wait()

    def client_env(self, base=None):
        return dict(base or self.env, PULSE_SERVER="unix:" + self.socket)

    def server_log(self):
        self.log.seek(0)
        return self.log.read()

    def __exit__(self, *exc):
        if self.process:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.kill()
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)


class Recorder:
    """Records the null sink's monitor, mono 16 bit, from entry to exit."""

    def __init__(self, server):
        self.server = server
        self.data = bytearray()
        self.lock = threading.Lock()

    def __enter__(self):
        self.process = subprocess.Popen(
            ["parec", "-d", SINK + ".monitor", "--format=s16le", f"--rate={RATE}", "--channels=1",
             "--raw", f"--latency-msec={RECORDING_LATENCY_MS}"],
            env=self.server.client_env(), stdout=subprocess.PIPE)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()
        # An idle null sink's monitor starts late: wait until it delivers.
        deadline = time.monotonic() + 10
        while self.mark() == 0:
            if time.monotonic() > deadline:
                raise RuntimeError("parec delivered nothing")
            time.sleep(0.01)
        return self

    def _read(self):
        while chunk := os.read(self.process.stdout.fileno(), 4096):
            with self.lock:
                self.data += chunk

    def mark(self):
        """The index of the sample being recorded now."""
        with self.lock:
            return len(self.data) // 2

    def listen(self, after, heard, pause, what, timeout=20):
        """Waits until what was asked at sample `after` is heard ("sound", or
        "cut" for the sound stopping; "none" when nothing changes), then for
        `pause` seconds more of recording: a slow machine only makes it
        later. Only what arrives is looked at, so the recording keeps up."""
        found = after if heard == "none" else None
        position, zeros = after, 0
        deadline = time.monotonic() + timeout
        while found is None or self.mark() < found + seconds(pause):
            if time.monotonic() > deadline:
                fail(f"{what}: nothing heard within {timeout} s")
            time.sleep(0.05)
            if found is not None:
                continue
            new = self.samples(position)
            for offset, value in enumerate(new):
                zeros = zeros + 1 if value == 0 else 0
                if (heard == "sound" and abs(value) >= SILENCE) or (heard == "cut" and zeros == CUT):
                    found = position + offset + 1 - (CUT if heard == "cut" else 1)
                    break
            position += len(new)

    def samples(self, begin=0):
        """The recording so far, from sample `begin` on."""
        with self.lock:
            recorded = array.array("h", self.data[2 * begin:len(self.data) // 2 * 2])
        if sys.byteorder != "little":
            recorded.byteswap()
        return recorded

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()
        self.thread.join()


def fail(message):
    """Ends the test with its verdict."""
    sys.exit("FAIL: " + message)


def wav_samples(path):
    """The samples of a 16-bit mono WAVE file with the 44-byte header."""
    with open(path, "rb") as f:
        samples = array.array("h", f.read()[44:])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def seconds(n):
    return round(n * RATE)


def find_cut(samples, after, end, length=CUT):
    """Where the sound stops from `after` on, before `end`: the first of
    `length` samples of digital silence, or None."""
    zeros = 0
    for i in range(after, min(end, len(samples))):
        zeros = zeros + 1 if samples[i] == 0 else 0
        if zeros == length:
            return i - length + 1
    return None


def peak(samples, begin, end):
    return max((abs(x) for x in samples[begin:end]), default=0)


def envelope(samples, begin=0, end=None, window=WINDOW, hop=HOP):
    """RMS of `window` samples every `hop` samples: 10 ms every 5 ms unless
    given."""
    end = len(samples) if end is None else end
    return [math.sqrt(sum(x * x for x in samples[i:i + window]) / window)
            for i in range(begin, end - window + 1, hop)]


def correlation(a, b):
    n = min(len(a), len(b))
    if n == 0:
        return 0.0
    a, b = a[:n], b[:n]
    mean_a, mean_b = sum(a) / n, sum(b) / n
    cov = sum((x - mean_a) * (y - mean_b) for x, y in zip(a, b))
    var_a = sum((x - mean_a) ** 2 for x in a)
    var_b = sum((y - mean_b) ** 2 for y in b)
    return cov / math.sqrt(var_a * var_b) if var_a and var_b else 0.0


def find_start(recorded, reference, after, within):
    """The sample index at which the reference's beginning is heard, asked
    for at `after`: looked for from just before it (AHEAD) to `after + within`,
    first on the loudness contour, then to the sample on the waveform."""
    length = seconds(1.0)
    begin = max(0, after - AHEAD)
    ref = envelope(reference, 0, length)
    rec = envelope(recorded, begin, after + within + length)
    _, lag = max((correlation(rec[lag:lag + len(ref)], ref), lag)
                 for lag in range(0, len(rec) - len(ref) + 1))
    coarse = begin + lag * HOP
    # Whatever the sink had rendered ahead (AHEAD) before the sound started
    # stays in the recording over its first milliseconds, so the waveform is
    # matched after them: the voice repeats every few milliseconds, and a
    # spoilt onset can make a match one period late win.
    piece = reference[AHEAD:AHEAD + seconds(0.1)]
    _, start = max((similarity(recorded, start + AHEAD, piece, len(piece)), start)
                   for start in range(max(0, coarse - HOP), coarse + HOP + 1))
    return start


def similarity(recorded, start, reference, length):
    """How well the recording from `start` matches the reference's first
    `length` samples: 1.0 for the same sound alone at any volume; another
    sound mixed in, or a different part of the reference, lowers it."""
    return correlation(recorded[start:start + length], reference[:length])


def expect_silence(recorded, begin, end, what):
    """Ends the test unless the recording is silent from `begin` to `end`."""
    loudest = peak(recorded, begin, end)
    print(f"{what}: peak {loudest}")
    if loudest >= SILENCE:
        fail(f"{what}: sound (peak {loudest}) where silence was expected")


# What the sound plugin says, once in a process, when a play finds no sound
# server: its name shows that the plugin was loaded, the reason that it asked.
NO_SERVER_MESSAGE = "prevodnik-teplot-sound: no sound server: Connection refused"


def expect_only_the_no_server_message(errors, who):
    """Ends the test unless `errors`, what a program wrote to its standard
    error after plays without a sound server, is that one message: it shows
    that the sound plugin was loaded and asked the server, and that nothing
    else went wrong."""
    print(f"{who}'s messages:", errors or "(none)")
    lines = [line for line in errors.splitlines() if line.strip()]
    if NO_SERVER_MESSAGE not in lines:
        fail(f"{who} never asked for the sound server: was the sound plugin loaded?")
    others = [line for line in lines if line != NO_SERVER_MESSAGE]
    if others:
        fail(f"{who} said more than that no sound server is there: {others}")


def expect_stopped(recorded, after, until, within, what):
    """Ends the test unless the sound stops within `within` samples after
    `after` (a loaded machine may stop it late) and stays silent until
    `until`."""
    cut = find_cut(recorded, after, min(until, after + within + CUT))
    if cut is None:
        fail(f"{what}: still sounding {within / RATE:.1f} s later")
    print(f"{what}: silent {(cut - after) / RATE:.3f} s later")
    expect_silence(recorded, cut, until, what)


def expect_commentary_from_its_beginning(recorded, reference, after, until, within, what):
    """Ends the test unless the commentary alone is heard from its beginning,
    starting within `within` samples after `after` (a loaded machine may
    start it late), and compared up to `until` or for a second."""
    start = find_start(recorded, reference, after, within)
    score = similarity(recorded, start, reference, min(seconds(1.0), until - start))
    print(f"{what}: heard {(start - after) / RATE:.3f} s later, match {score:.4f}")
    if score < MATCH:
        fail(f"{what}: not the commentary alone from its beginning (match {score:.4f})")
    # A sound still playing may be heard until it is cut; once cut, nothing
    # more of it may come before the new beginning. (The commentary's own
    # pauses are all zero for 5 ms only between its sentences.)
    cut = find_cut(recorded, after, start, seconds(0.005))
    if cut is not None:
        expect_silence(recorded, cut, start - seconds(0.002), f"{what}: from the cut to its beginning")


# What both playback tests press, in order: a name for the step, the button,
# what the press should be heard to do (Recorder.listen), and how long the
# step then lets the commentary play or the silence last.
SCENARIO = (
    ("idle stop", "stop", "none", 0.5),
    ("play", "play", "sound", 2.0),
    ("stop", "stop", "cut", 0.7),
    ("stop again", "stop", "none", 0.5),
    ("replay", "play", "sound", 2.0),
    ("play over", "play", "sound", 2.0),
    ("last stop", "stop", "cut", 0.7),
)


def play_scenario(recorder, press, after_step=lambda name: None):
    """Presses the buttons of SCENARIO with `press("play")` or
    `press("stop")`, calls `after_step(name)` after each step, and returns
    where in the recording each step began."""
    marks = {}
    for name, button, heard, pause in SCENARIO:
        marks[name] = recorder.mark()
        press(button)
        recorder.listen(marks[name], heard, pause, name)
        after_step(name)
    return marks


def expect_scenario_heard(recorded, reference, marks, end):
    """Ends the test unless the recording, up to `end`, is what SCENARIO
    sounds like: silence before the first play, the commentary from its
    beginning after each play, alone and with nothing of the old sound after
    its cut, and silence from where each stop took effect."""
    def from_the_beginning(name, until):
        expect_commentary_from_its_beginning(recorded, reference, marks[name], marks[until], seconds(1.5), name)

    expect_silence(recorded, 0, marks["play"], "stop with nothing played yet")
    from_the_beginning("play", "stop")
    expect_stopped(recorded, marks["stop"], marks["replay"], seconds(1.5), "stop, then stop with nothing playing")
    from_the_beginning("replay", "play over")
    from_the_beginning("play over", "last stop")
    expect_stopped(recorded, marks["last stop"], end, seconds(1.5), "stop while playing over")
