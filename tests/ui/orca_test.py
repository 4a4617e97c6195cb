#!/usr/bin/env python3
"""What Orca says: the result lines after typing into the field with real X
key events, and the below-absolute-zero message after a pasted value, each
within a generous deadline, and the results of the filter's blanking never.

    orca_test.py PROGRAM

Runs inside a D-Bus session (dbus-run-session) on an X desktop with a window
manager (tests/with-desktop); starts the accessibility bus and Orca itself.
Orca's speech goes to its debug log, where every utterance is written as
"SPEECH OUTPUT: '...'", whether or not a speech synthesiser is there to say
it; speech is switched off in its settings, so that nothing else is started.
"""
import contextlib
import json
import os
import pty
import re
import subprocess
import sys
import tempfile
import threading

from accessibility import accessibility_bus, application_on_bus, running
from desktop import wait_for_converter, wait_until, xdotool

SETTINGS = {
    "general": {"enableSpeech": False, "enableBraille": False, "enableSound": False,
                "enableEchoByCharacter": True, "enableKeyEcho": False},
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {},
}


class OrcaLog:
    """Orca's debug log as it is written. Orca writes it through a buffered
    file, so it is given a terminal, to which Python writes line by line."""

    def __init__(self, path):
        self.path = path
        self.lines = []
        self.seen = 0
        self.master, self.terminal = pty.openpty()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        pending = b""
        with open(self.path, "wb") as copy:
            while True:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:
                    break
                if not chunk:
                    break
                copy.write(chunk)
                pending += chunk
                *complete, pending = pending.split(b"\n")
                self.lines.extend(line.decode("utf-8", "replace").rstrip("\r") for line in complete)

    def close(self):
        os.close(self.terminal)
        self.reader.join(timeout=10)
        os.close(self.master)

    def contains(self, text):
        return any(text in line for line in list(self.lines))

    def speech(self):
        """Every utterance so far."""
        return [match.group(1) for line in list(self.lines)
                if (match := re.search(r"SPEECH OUTPUT: '(.*?)'", line))]

    def new_speech(self):
        """The utterances since the last call."""
        spoken = self.speech()
        new = spoken[self.seen:]
        self.seen = len(spoken)
        return new


def main():
    program = sys.argv[1]
    workdir = tempfile.mkdtemp(prefix="orca-test-")
    home = os.path.join(workdir, "home")
    prefs = os.path.join(workdir, "orca")
    os.makedirs(home)
    os.makedirs(prefs)
    with open(os.path.join(prefs, "user-settings.conf"), "w") as settings:
        json.dump(SETTINGS, settings)
    # Nothing Orca sets or remembers may outlive the test.
    private = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), GSETTINGS_BACKEND="memory")
    log = OrcaLog(os.path.join(workdir, "orca.log"))

    def end_log():
        log.close()
        if os.environ.get("KEEP_ORCA_LOG"):
            print("Orca's log:", log.path)
        else:
            subprocess.run(["rm", "-rf", workdir], check=False)

    # Ended in the reverse order: the program, Orca, the bus, the log.
    with contextlib.ExitStack() as stack:
        stack.callback(end_log)
        stack.enter_context(accessibility_bus())
        stack.enter_context(running(["orca", "--user-prefs", prefs, "--debug-file", "/dev/stdout"],
                                    env=private, stdin=subprocess.DEVNULL, stdout=log.terminal,
                                    stderr=log.terminal))
        wait_until(lambda: log.contains("ORCA: Startup complete notification made"), "Orca to start",
                   seconds=60)

        environment = dict(private, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_NUMERIC="cs_CZ.UTF-8")
        stack.enter_context(running([program], env=environment))
        wait_for_converter()
        log.new_speech()

        # Kelvin is known. Into the field and 300 typed over its text.
        xdotool("key", "--delay", "100", "Tab", "3", "0", "0")
        wait_until(lambda: any("26,85" in line and "80,33" in line for line in log.speech()),
                   "Orca to say the results t = 26,85 °C and t = 80,33 °F", seconds=30)
        spoken = log.new_speech()
        print("spoken:", spoken)
        # The lines the filter blanks before each conversion are never read.
        empty = [line for line in spoken if line.rstrip(".").strip() == "notification"]
        if empty:
            sys.exit(f"Orca announced blank result lines: {spoken}")

        # A value below absolute zero, pasted: put into the field without typing.
        import pyatspi
        application = application_on_bus(program)
        field = pyatspi.findDescendant(application, lambda node: node.getRole() == pyatspi.ROLE_TEXT)
        field.queryEditableText().setTextContents("-5")
        message = "Zadána teplota nižší než absolutní nula!"
        wait_until(lambda: any(message in line for line in log.speech()), f"Orca to say {message}",
                   seconds=30)
        print("spoken:", log.new_speech())


if __name__ == "__main__":
    main()
