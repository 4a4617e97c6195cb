"""Checks the committed commentary: the exact RIFF/WAVE layout the program
carries, and that the recording is speech filling its 14.73 s and ending
before the last 0.2 s."""
import math
import struct
import sys
import unittest

from soundcheck import RATE, envelope, wav_samples

SAMPLES = 649684
FULL_SCALE = 32768
WINDOW = RATE // 20  # 50 ms
SPEECH_RMS = 0.01 * FULL_SCALE  # -40 dBFS: quieter windows count as pauses
QUIET_END = RATE // 5  # 0.2 s

PATH = sys.argv.pop(1)


class CommentaryFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(PATH, "rb") as f:
            cls.data = f.read()
        cls.samples = wav_samples(PATH)

    def test_exact_size(self):
        self.assertEqual(len(self.data), 1299412)

    def test_header(self):
        fields = [  # offset, format, name, expected
            (0, "4s", "file tag", b"RIFF"),
            (4, "I", "rest of file", 1299404),
            (8, "4s", "form type", b"WAVE"),
            (12, "4s", "format chunk tag", b"fmt "),
            (16, "I", "format chunk size", 16),
            (20, "H", "format tag (PCM)", 1),
            (22, "H", "channels", 1),
            (24, "I", "samples per second", RATE),
            (28, "I", "bytes per second", 2 * RATE),
            (32, "H", "bytes per frame", 2),
            (34, "H", "bits per sample", 16),
            (36, "4s", "data chunk tag", b"data"),
            (40, "I", "data chunk size", 2 * SAMPLES),
        ]
        for offset, fmt, name, expected in fields:
            with self.subTest(name):
                self.assertEqual(struct.unpack_from("<" + fmt, self.data, offset)[0], expected)

    def test_loud_but_not_clipped(self):
        rms = math.sqrt(sum(x * x for x in self.samples) / len(self.samples))
        peak = max(abs(x) for x in self.samples)
        self.assertGreater(rms, 0.03 * FULL_SCALE)
        self.assertGreater(peak, 0.5 * FULL_SCALE)
        self.assertLess(peak, FULL_SCALE - 1, "clipped")

    def test_speech_fills_the_time(self):
        speech = [i for i, rms in enumerate(envelope(self.samples, window=WINDOW, hop=WINDOW)) if rms > SPEECH_RMS]
        self.assertTrue(speech, "only silence")
        seconds = WINDOW / RATE
        self.assertLess(speech[0] * seconds, 0.5, "speech starts late")
        self.assertGreater((speech[-1] + 1) * seconds, SAMPLES / RATE - 1.0, "long silence at the end")
        self.assertLess(max(abs(x) for x in self.samples[-QUIET_END:]), SPEECH_RMS,
                        "speech in the last 0.2 s")
        longest_pause = max(b - a - 1 for a, b in zip(speech, speech[1:]))
        self.assertLess(longest_pause * seconds, 1.0, "long silence inside the speech")


if __name__ == "__main__":
    unittest.main()
