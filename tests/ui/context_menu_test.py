#!/usr/bin/env python3
"""The field's context menu, read through AT-SPI: in Czech under a Czech
locale, in English under an English one. Its texts are Qt's own, so this is
where the program's loading of Qt's translations shows.

    context_menu_test.py PROGRAM LOCALE ITEM...

Runs the program with LANG and LC_ALL set to LOCALE, selects the field's
text with Tab, opens the menu with a real right click into the field and
walks its items with the Down key; a screen reader hears each item's name as
it gets the focus. Expects every ITEM among them. Runs inside a D-Bus session
(dbus-run-session) on an X desktop with a window manager
(tests/with-desktop); starts the accessibility bus itself.
"""
import os
import sys

from accessibility import program_on_accessibility_bus
from desktop import wait_for_converter, wait_until, xdotool

# A point inside the field, which stands at 80, 307 in the window, 121 x 40.
FIELD = (80 + 60, 307 + 20)


def the_field(application):
    """The temperature field, the one editable text of the window."""
    import pyatspi
    found = pyatspi.findDescendant(application, lambda node: node is not None and
                                   node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))
    if found is None:
        sys.exit("no editable text found on the accessibility bus")
    return found


def main():
    program, locale, expected = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANG=locale, LC_ALL=locale)
    environment.pop("LANGUAGE", None)
    with program_on_accessibility_bus(program, environment) as (_, application):
        import pyatspi
        from gi.repository import GLib
        wait_for_converter()

        # An item's name is its text and, after a tab, its shortcut.
        heard = set()

        def focused(event):
            if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_MENU_ITEM:
                heard.add(event.source.name.split("\t")[0])

        field = the_field(application)

        def walk_the_menu():
            width, height = map(int, xdotool("getdisplaygeometry"))
            left, top = (width - 800) // 2, (height - 400) // 2
            # To the field, its text selected: Cut and Copy enabled. A busy
            # program may take the Tab later than the click, so wait for it.
            xdotool("key", "Tab")
            wait_until(lambda: field.queryText().getNSelections() > 0,
                       "the field's text selected by Tab", seconds=20)
            xdotool("mousemove", str(left + FIELD[0]), str(top + FIELD[1]), "click", "3")
            GLib.timeout_add(150, next_item)
            return False

        # Down, one key at a time, until every item expected has been heard:
        # the menu may open later than the click.
        def next_item():
            xdotool("key", "Down")
            return not expected <= heard

        pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
        GLib.timeout_add(100, walk_the_menu)

        def stop_when_heard():
            if expected <= heard:
                pyatspi.Registry.stop()
            return True

        GLib.timeout_add(100, stop_when_heard)
        GLib.timeout_add_seconds(30, pyatspi.Registry.stop)
        pyatspi.Registry.start()
        if not expected <= heard:
            sys.exit(f"the context menu under {locale} lacks {sorted(expected - heard)}; "
                     f"heard {sorted(heard)}")
        print(f"under {locale}: {sorted(heard)}")


if __name__ == "__main__":
    main()
