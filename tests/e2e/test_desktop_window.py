"""The backend's wallpaper window on its own, driven by a probe: raised for a peek and lowered
again, and told of screen changes."""

import os
import pathlib
import re

import pytest

from harness.paths import REPO
from harness.session import SCREEN
from harness.waiting import wait_until

WALLPAPER_LEVEL = "-2147483604"
FLOATING_LEVEL = "3"


def window_probe_command():
    configured = os.environ.get("VELMO_WINDOW_PROBE")
    found = [pathlib.Path(configured)] if configured else sorted(REPO.glob("build*/tests/backend/velmo_desktop_window_probe"))
    if not found or not found[0].is_file():
        pytest.skip("no built velmo_desktop_window_probe (set VELMO_WINDOW_PROBE)")
    return [str(found[0])]


@pytest.fixture
def window_probe(desktop):
    probe = desktop.start_probe(window_probe_command())
    probe.wait_for("visible")
    yield probe
    probe.close()


def window_named(desktop, title):
    for window in desktop.stacking():
        if f'"{title}"' in desktop.run(["xprop", "-id", hex(window), "WM_NAME"], check=False).stdout:
            return window
    return None


def test_a_peek_raises_the_wallpaper_above_windows_and_puts_it_back(desktop):
    clicks = desktop.root_clicks()
    cover = desktop.probe("over", "0", "0", str(SCREEN[0]), str(SCREEN[1]))
    wallpaper = desktop.start_probe(window_probe_command())
    wallpaper.wait_for("ready")
    window = wait_until(lambda: window_named(desktop, "probe wallpaper"), 10, "the wallpaper window")
    assert wallpaper.lines.count("visible") == 0  # the window in front hides it from the start

    wallpaper.send(f"level {FLOATING_LEVEL}")
    raised = wait_until(lambda: (k := desktop.window_kind(window))[0] == "NORMAL" and "ABOVE" in k[1] and k, 10,
                        f"a raised window ({desktop.window_kind(window)})")
    assert {"STICKY", "SKIP_TASKBAR", "SKIP_PAGER"} <= raised[1] and "BELOW" not in raised[1]
    wallpaper.wait_for("visible")
    assert desktop.stacking()[-1] == window

    wallpaper.send(f"level {WALLPAPER_LEVEL}")
    lowered = wait_until(lambda: (k := desktop.window_kind(window))[0] == "DESKTOP" and "BELOW" in k[1] and k, 10,
                         f"the desktop window again ({desktop.window_kind(window)})")
    assert {"STICKY", "SKIP_TASKBAR", "SKIP_PAGER"} <= lowered[1] and "ABOVE" not in lowered[1]
    wallpaper.wait_for("hidden")

    cover.close()
    wallpaper.wait_for("visible", count=2)
    geometry = desktop.run(["xwininfo", "-id", hex(window)]).stdout
    assert re.search(r"Absolute upper-left X:\s+0\b", geometry) and re.search(rf"Width:\s+{SCREEN[0]}\b", geometry)
    # Shown again, the window still lets clicks through to what lies beneath.
    desktop.run(["xdotool", "mousemove", "150", "160", "click", "1"])
    clicks.wait_for("press 150 160")
    wallpaper.close()


def test_one_screen_change_is_told_once(desktop, window_probe):
    desktop.resize_screen(1024, 600)
    window_probe.wait_for("screens changed")
    window_probe.send("frame 0 0 1024 600")  # a round trip through the probe's loop: later posts have arrived
    assert window_probe.lines.count("screens changed") == 1
