"""Wayland compositors without layer-shell. GNOME's mutter starts XWayland, and Velmo chooses its X11
path there on its own: a desktop-type window below the others, on every workspace, over the whole
screen. weston without XWayland leaves nothing to put a wallpaper on: Velmo says why and exits."""

import re
import subprocess

from conftest import Velmo, wait_until
from pixels import shows_scene
from wayland_sessions import Mutter, Weston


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
        mutter.store_defaults(skipOnNote=True)
        app = Velmo(mutter, fixture_bundle)
        app.wait_until_settled("rate 60")
        assert app.lines()[0] == (f"session X11 through XWayland on {mutter.env['DISPLAY']}: the Wayland compositor "
                                  f"on {mutter.env['WAYLAND_DISPLAY']} offers no layer-shell")
        window = window_of(mutter, app.process.pid)
        states = mutter.run(["xprop", "-id", window, "_NET_WM_STATE"]).stdout
        assert {"BELOW", "STICKY", "SKIP_TASKBAR", "SKIP_PAGER"} <= set(re.findall(r"_NET_WM_STATE_(\w+)", states))
        geometry = mutter.run(["xwininfo", "-id", window]).stdout
        fields = dict(line.strip().split(":", 1) for line in geometry.splitlines() if ":" in line)
        assert [int(fields[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")] \
            == [0, 0, *mutter.screen]
        # The window's own pixels: XWayland keeps them for each window, where its root shows nothing.
        def window_shot():
            data = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"], env=mutter.env, check=True,
                                  capture_output=True, timeout=30).stdout
            return (*mutter.screen, data)
        shot = wait_until(lambda: (shot := window_shot()) and shows_scene(shot) and shot, 15, "the scene in the window")
        (tmp_path / "xwayland-window.ppm").write_bytes(b"P6 %d %d 255\n" % mutter.screen + shot[2])


def test_under_weston_without_xwayland_it_says_why_and_exits(tmp_path, fixture_bundle):
    with Weston(tmp_path) as weston:
        app = Velmo(weston, fixture_bundle)
        assert app.exit_status(timeout=20) == 1
        why = f"cannot start: the Wayland compositor on {weston.env['WAYLAND_DISPLAY']} offers no layer-shell " \
              "and DISPLAY names no X11 display"
        assert app.lines() == [why]
        assert f"velmo: {why}" in (tmp_path / "velmo.out").read_text()
