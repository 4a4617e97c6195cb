#!/usr/bin/env python3
"""The program draws with Qt's raster engine alone: started on its own, it
loads no OpenGL stack (Mesa's EGL and GLX, its drivers, LLVM's rasteriser,
Qt's OpenGL integrations), read from its memory maps once its window is on
the screen; a buffer or GL integration that the user chose himself is still
loaded. Leaving it out costs no warning on standard error. The
vendor-neutral dispatch libraries (libEGL.so.1, libGLX.so.0, libOpenGL,
libGLdispatch) are linked to Qt's GUI library itself, in every Qt program,
and load no driver until they are used.

    graphics_stack_test.py PROGRAM      # on the desktop of tests/with-desktop

On Wayland (WAYLAND_DISPLAY) the user's choice is
QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl, which Qt would load at start
unasked. On X11 Qt loads its GL integration only when a window draws with
OpenGL, whatever QT_XCB_GL_INTEGRATION says, so there the start alone is
checked.
"""
import os
import re
import subprocess
import sys
import tempfile

from desktop import WINDOW_COLOUR, wait_until

# Mesa's EGL and GLX (libEGL_mesa, libGLX_mesa), libGL, libglapi, libgbm, its
# drivers (*_dri.so), libLLVM, and Qt's OpenGL library and integrations.
GRAPHICS_STACK = re.compile(r"/(libEGL_|libGLX_|libGL\.|libglapi|libgbm|libLLVM|libqxcb-(egl|glx)-integration|"
                            r"libqt-plugin-wayland-egl|libQt6OpenGL)[^/]*$|_dri\.so$")

CHOICES = ("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "QT_XCB_GL_INTEGRATION")

# (case, the user's own environment, whether the stack is loaded)
CASES = [("nothing chosen", {}, False)]
if "WAYLAND_DISPLAY" in os.environ:
    CASES.append(("the user's QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl",
                  {"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION": "wayland-egl"}, True))


def converter_on_screen():
    """Whether the screen's centre shows the converter's colour."""
    geometry = subprocess.run(["xdpyinfo", "-display", os.environ["SCREEN_DISPLAY"]], check=True,
                              capture_output=True, text=True, timeout=20).stdout
    width, height = map(int, re.search(r"dimensions:\s+(\d+)x(\d+)", geometry).groups())
    # A point of the window's plain background, inside the converter.
    raw = subprocess.run(["import", "-display", os.environ["SCREEN_DISPLAY"], "-window", "root", "-crop",
                          f"1x1+{width // 2}+{height // 2 - 140}", "-depth", "8", "rgb:-"],
                         capture_output=True, timeout=20).stdout
    return tuple(raw[:3]) == WINDOW_COLOUR


def graphics_libraries(pid):
    with open(f"/proc/{pid}/maps") as maps:
        paths = {line.split()[-1] for line in maps if "/" in line}
    return sorted(path for path in paths if GRAPHICS_STACK.search(path))


def main():
    program = sys.argv[1]
    failures = []
    for case, chosen, loaded in CASES:
        env = {name: value for name, value in os.environ.items() if name not in CHOICES}
        env.update(chosen)
        with tempfile.TemporaryFile("w+") as errors:
            process = subprocess.Popen([program], env=env, stderr=errors)
            try:
                wait_until(converter_on_screen, f"the converter on the screen ({case})")
                found = graphics_libraries(process.pid)
            finally:
                process.kill()
                process.wait()
            errors.seek(0)
            said = errors.read()
        # Gone from the screen before the next start is looked for.
        wait_until(lambda: not converter_on_screen(), f"the converter gone from the screen ({case})")
        if bool(found) != loaded:
            failures.append(f"{case}: expected {'an' if loaded else 'no'} OpenGL stack, mapped: {found}")
        if not loaded and "integration" in said:
            failures.append(f"{case}: standard error tells of Qt's integration: {said!r}")
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
