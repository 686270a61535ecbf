"""Wayland compositors without layer-shell. GNOME's mutter starts XWayland, and Velmo chooses its X11
path there on its own: a desktop-type window below the others, on every workspace, over the whole
screen. weston without XWayland leaves nothing to put a wallpaper on: Velmo says why and exits."""

import re

from harness.pixels import save, shows_scene
from harness.velmo import Velmo
from harness.waiting import wait_until
from harness.wayland import Mutter, Weston
from harness.x11 import window_geometry, window_pixels


def window_of(session, pid):
    """The X id of the app's own top-level window, found by its _NET_WM_PID."""
    def find():
        for window in session.run(["xdotool", "search", "--pid", str(pid), "--name", "Velmo"], check=False).stdout.split():
            info = session.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], check=False).stdout
            if "_NET_WM_WINDOW_TYPE_DESKTOP" in info:
                return window
        return None
    return wait_until(find, 20, "the wallpaper window on XWayland")


def test_under_mutter_the_wallpaper_is_an_x11_desktop_window_through_xwayland(tmp_path, fixture_bundle):
    with Mutter(tmp_path) as mutter:
        app = Velmo.quiet(mutter, fixture_bundle)
        app.wait_until_settled("rate 60")
        assert app.lines()[0] == (f"session X11 through XWayland on {mutter.env['DISPLAY']}: the Wayland compositor "
                                  f"on {mutter.env['WAYLAND_DISPLAY']} offers no layer-shell")
        window = window_of(mutter, app.process.pid)
        states = mutter.run(["xprop", "-id", window, "_NET_WM_STATE"]).stdout
        assert {"BELOW", "STICKY", "SKIP_TASKBAR", "SKIP_PAGER"} <= set(re.findall(r"_NET_WM_STATE_(\w+)", states))
        assert window_geometry(mutter, window) == (0, 0, *mutter.screen)
        # The window's own pixels: XWayland keeps them for each window, where its root shows nothing.
        shot = wait_until(lambda: (shot := window_pixels(mutter.env, window, mutter.screen)) and shows_scene(shot)
                          and shot, 15, "the scene in the window")
        save(mutter, "xwayland-window", shot)


def test_under_weston_without_xwayland_it_says_why_and_exits(tmp_path, fixture_bundle):
    with Weston(tmp_path) as weston:
        app = Velmo(weston, fixture_bundle)
        assert app.exit_status(timeout=20) == 1
        why = f"cannot start: the Wayland compositor on {weston.env['WAYLAND_DISPLAY']} offers no layer-shell " \
              "and DISPLAY names no X11 display"
        assert app.lines() == [why]
        assert f"velmo: {why}" in (tmp_path / "velmo.out").read_text()
