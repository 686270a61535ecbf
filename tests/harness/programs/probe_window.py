"""Small X clients for the tests, each printing "ready" once it is on screen (run as
harness.programs.probe_window MODE ...).

  probe_window.py beneath X Y W H   a desktop-type window that prints "press X Y" for every click
  probe_window.py cover             a full-screen window over everything else
  probe_window.py over X Y W H      an ordinary window (full-screen windows sit above even raised ones)
  probe_window.py root              no window: prints "press X Y" for every click that reaches the root window
  probe_window.py maximised         an ordinary window, maximised
  probe_window.py plain             an ordinary window of its own small size (tiled where the manager tiles)
"""

import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def say(text):
    print(text, flush=True)


def watch_root():
    """Clicks that no window takes reach the root window, the desktop beneath everything."""
    def handle(event):
        if event.type == Gdk.EventType.BUTTON_PRESS and event.window == root:
            say(f"press {int(event.x_root)} {int(event.y_root)}")
        Gtk.main_do_event(event)
    root = Gdk.get_default_root_window()
    root.set_events(root.get_events() | Gdk.EventMask.BUTTON_PRESS_MASK)
    Gdk.event_handler_set(handle)
    Gdk.Display.get_default().sync()
    say("ready")
    Gtk.main()


def main(mode, *geometry):
    if mode == "root":
        return watch_root()
    window = Gtk.Window(title=f"probe {mode}")
    window.set_decorated(False)
    window.override_background_color(Gtk.StateFlags.NORMAL, Gdk.RGBA(1, 1, 1, 1))
    if mode == "cover":
        window.fullscreen()
    elif mode == "maximised":
        window.set_default_size(300, 200)
        window.maximize()
    elif mode == "plain":
        window.set_default_size(300, 200)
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
