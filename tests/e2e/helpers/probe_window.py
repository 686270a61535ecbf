"""Small X clients for the end-to-end tests, each printing "ready" once it is on screen.

  probe_window.py beneath X Y W H   a desktop-type window that prints "press X Y" for every click
  probe_window.py cover             a full-screen window over everything else
  probe_window.py over X Y W H      an ordinary window (full-screen windows sit above even raised ones)
"""

import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def say(text):
    print(text, flush=True)


def main(mode, *geometry):
    window = Gtk.Window(title=f"probe {mode}")
    window.set_decorated(False)
    window.override_background_color(Gtk.StateFlags.NORMAL, Gdk.RGBA(1, 1, 1, 1))
    if mode == "cover":
        window.fullscreen()
    else:
        x, y, width, height = (int(value) for value in geometry)
        window.set_default_size(width, height)
        window.move(x, y)
    if mode == "beneath":
        window.set_type_hint(Gdk.WindowTypeHint.DESKTOP)
        window.add_events(Gdk.EventMask.BUTTON_PRESS_MASK)
        window.connect("button-press-event", lambda _w, event: say(f"press {int(event.x_root)} {int(event.y_root)}"))
    window.connect("map-event", lambda *_: GLib.timeout_add(300, lambda: say("ready")) and False)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main(*sys.argv[1:])
