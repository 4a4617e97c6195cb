"""A launcher, as a desktop's dock or menu is one: a window of its own, and
for each click in it, the activation token that it would hand a program it
starts, printed as a line. GTK 4 on Wayland asks the compositor for the token
with its window's surface and the serial of the click (xdg-activation), as
real launchers do. It shows a white window over the whole screen (maximised)
and ends when its standard input ends. Its first line, "active", says that
its window has the keyboard.

    launcher.py     (WAYLAND_DISPLAY names the compositor; GDK_BACKEND=wayland)
"""
import sys

import gi

gi.require_version("Gdk", "4.0")
gi.require_version("Gtk", "4.0")
from gi.repository import Gdk, Gio, GLib, Gtk  # noqa: E402


def main():
    Gtk.init()
    loop = GLib.MainLoop()
    window = Gtk.Window(title="launcher")
    css = Gtk.CssProvider()
    css.load_from_data(b"window { background: white; }")
    Gtk.StyleContext.add_provider_for_display(Gdk.Display.get_default(), css,
                                              Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
    app = Gio.AppInfo.create_from_commandline("true", None, Gio.AppInfoCreateFlags.NONE)

    def clicked(*_):
        context = Gdk.Display.get_default().get_app_launch_context()
        print(context.get_startup_notify_id(app, []), flush=True)
    click = Gtk.GestureClick()
    click.connect("pressed", clicked)
    window.add_controller(click)

    # Told once, the first time the window has the keyboard: every later
    # line is a token.
    def active(*_):
        if window.props.is_active:
            print("active", flush=True)
            window.disconnect(watch)
    watch = window.connect("notify::is-active", active)
    window.connect("close-request", lambda *_: loop.quit())
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, lambda *_: loop.quit())
    window.maximize()
    window.present()
    loop.run()


if __name__ == "__main__":
    main()
