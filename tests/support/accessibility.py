"""Helpers for tests that reach the program through AT-SPI: the accessibility
bus for the test's own D-Bus session (dbus-run-session), the processes run on
it, and the program found there."""
import contextlib
import os
import subprocess

from desktop import wait_until


@contextlib.contextmanager
def accessibility_bus():
    """Runs the accessibility bus for the block; import pyatspi inside it, as
    pyatspi looks for the bus when it is first imported."""
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    try:
        yield
    finally:
        bus.terminate()
        bus.wait()


@contextlib.contextmanager
def running(command, **popen_arguments):
    """Runs `command` for the block, ended at its close unless it has ended
    by itself: asked to end first, killed if it does not."""
    process = subprocess.Popen(command, **popen_arguments)
    try:
        yield process
    finally:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def application_on_bus(program, seconds=15):
    """The accessible application of `program` once it is on the bus."""
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    name = os.path.basename(program)
    return wait_until(lambda: next((a for a in desktop if a is not None and a.name == name), None),
                      "the program on the accessibility bus", seconds)


@contextlib.contextmanager
def program_on_accessibility_bus(program, environment):
    """Runs the bus and `program` on it for the block, and gives the program's
    process and, once it is there, its accessible application."""
    with accessibility_bus():
        # Reached before the program starts, so that the program finds it up.
        import pyatspi
        pyatspi.Registry.getDesktop(0)
        with running([program], env=environment) as process:
            yield process, application_on_bus(program)
