"""The wallpaper on a real X server: what it shows, how it sits among other windows, how it
follows the screen, and how it recovers when the page's process stops."""

import os
import re
import shutil
import signal
import time

import pytest

from harness.pixels import BACKGROUND, PALETTE, close_to, pixel, wait_for_scene
from harness.session import SCREEN
from harness.velmo import Velmo, scene_bundle
from harness.waiting import wait_until
from harness.x11 import MetacityDesktop


def test_launch_logs_and_runs_the_page_at_full_rate(velmo, fixture_bundle):
    lines = velmo.wait_for_line("rate 60")
    assert lines[0] == f"session X11 on {velmo.desktop.env['DISPLAY']}"
    assert re.fullmatch(rf"launch 0\.1\.0 from {re.escape(str(fixture_bundle))} view shot paused false login (true|false)",
                        velmo.launch_line())
    assert not any(line.startswith("load failed") for line in lines)


def test_the_page_is_drawn_over_the_whole_screen(velmo, desktop):
    # The scene paints five bands once its module and data have come through the private scheme.
    shot = wait_for_scene(desktop)
    band = SCREEN[0] // len(PALETTE)
    for index, colour in enumerate(PALETTE):
        for y in (5, SCREEN[1] // 2, SCREEN[1] - 5):
            seen = pixel(shot, index * band + band // 2, y)
            assert close_to(seen, colour), f"band {index} at y {y}: {seen}"
    assert background_share(shot) == 0


def background_share(shot):
    """The share of sampled pixels that show only the wallpaper's background colour."""
    _, _, data = shot
    samples = range(0, len(data) - 2, 3 * 53)
    return sum(close_to(tuple(data[i:i + 3]), BACKGROUND, 4) for i in samples) / len(samples)


def test_the_built_scene_is_drawn(desktop):
    app = Velmo(desktop, scene_bundle())
    app.wait_for_line("rate 60")
    wait_until(lambda: background_share(desktop.screenshot()) < 0.2, 20, "the scene to cover the background")
    assert not any(line.startswith("load failed") for line in app.lines())


def test_window_sits_on_the_desktop_below_everything(velmo, desktop):
    velmo.wait_for_line("rate 60")
    window = velmo.window()
    properties = desktop.run(["xprop", "-id", hex(window), "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "WM_HINTS"]).stdout
    assert "_NET_WM_WINDOW_TYPE_DESKTOP" in properties
    state = re.search(r"_NET_WM_STATE\(ATOM\) = (.*)", properties).group(1)
    for flag in ("_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                 "_NET_WM_STATE_SKIP_PAGER"):
        assert flag in state
    assert "Client accepts input or input focus: False" in properties
    assert velmo.geometry() == (0, 0, *SCREEN)


def test_a_login_launch_is_reported_and_not_passed_on(desktop, fixture_bundle):
    app = Velmo(desktop, fixture_bundle, {"VELMO_LAUNCHED_AT_LOGIN": "1"})
    app.wait_for_line("rate 60")
    assert app.launch_line().endswith(" login true")
    for pid in app.web_processes():
        environment = open(f"/proc/{pid}/environ", "rb").read().split(b"\0")
        assert not any(entry.startswith(b"VELMO_LAUNCHED_AT_LOGIN=") for entry in environment)


def test_a_click_on_the_wallpaper_reaches_the_desktop_beneath(velmo, desktop):
    clicks = desktop.root_clicks()
    velmo.wait_until_settled()
    desktop.run(["xdotool", "mousemove", "150", "160", "click", "1"])
    clicks.wait_for("press 150 160")


def test_a_window_covering_the_wallpaper_stops_it(velmo, desktop):
    velmo.wait_for_line("rate 60")
    cover = desktop.probe("cover")
    velmo.wait_for_line("rate 0 (not on screen)")
    cover.close()
    lines = velmo.wait_for_line("rate 60", count=sum(line == "rate 60" for line in velmo.lines()) + 1)
    assert lines[-1] == "rate 60"


@pytest.fixture
def compositing_velmo(tmp_path, fixture_bundle):
    compositing = MetacityDesktop(tmp_path, compositing=True)
    try:
        if not compositing.is_composited():
            pytest.skip("metacity does not composite on this X server")
        app = Velmo(compositing, fixture_bundle)
        app.wait_for_line("rate 60")
        yield app
    finally:
        compositing.close()


def rate_60_lines(app):
    return sum(line == "rate 60" for line in app.lines())


def test_under_a_compositor_only_windows_that_together_cover_it_stop_it(compositing_velmo):
    # A compositing manager reports every window as unobscured: the stacking list decides.
    app, desktop = compositing_velmo, compositing_velmo.desktop
    half = SCREEN[0] // 2
    left = desktop.probe("over", "0", "0", str(half), str(SCREEN[1]))
    time.sleep(1)
    assert app.lines()[-1] == "rate 60"
    right = desktop.probe("over", str(half), "0", str(SCREEN[0] - half), str(SCREEN[1]))
    app.wait_for_line("rate 0 (not on screen)")
    seen = rate_60_lines(app)
    left.close()
    app.wait_for_line("rate 60", count=seen + 1)
    right.close()


def test_under_a_compositor_a_window_on_another_desktop_does_not_hide_it(compositing_velmo):
    app, desktop = compositing_velmo, compositing_velmo.desktop
    desktop.probe("cover")
    app.wait_for_line("rate 0 (not on screen)")
    seen = rate_60_lines(app)
    desktop.run(["xdotool", "set_desktop", "1"])
    app.wait_for_line("rate 60", count=seen + 1)
    desktop.run(["xdotool", "set_desktop", "0"])
    app.wait_for_line("rate 0 (not on screen)", count=2)


def test_the_page_is_reloaded_three_times_then_left_down(velmo, desktop):
    # Each kill waits for a page, so that every reload is seen to bring one back.
    wait_for_scene(desktop)
    rate_lines = sum(line == "rate 60" for line in velmo.lines())
    for attempt in range(1, 4):
        (process,) = wait_until(velmo.web_processes, 10, "the page's process")
        os.kill(process, signal.SIGKILL)
        velmo.wait_for_line("reloading after the page stopped", count=attempt)
        velmo.wait_for_line("rate 60", count=rate_lines + attempt)
    (process,) = wait_until(velmo.web_processes, 10, "the page's process")
    os.kill(process, signal.SIGKILL)
    velmo.wait_for_line("the page's process stopped", count=4)
    time.sleep(3)
    lines = velmo.lines()
    # The page says once that it waits for its budget.
    assert lines[-2] == "the page's process stopped"
    assert re.fullmatch(r"the page waits until \d+ s from now to reload \(3 reloads in 600 s are spent\)", lines[-1])
    assert sum(line == "reloading after the page stopped" for line in lines) == 3


def test_a_bundle_without_resources_logs_the_failed_load(desktop, fixture_bundle, tmp_path):
    bare = tmp_path / "Bare"
    shutil.copytree(fixture_bundle / "bin", bare / "bin")
    app = Velmo(desktop, bare)
    lines = app.wait_for_line("load failed: ")
    time.sleep(2)
    lines = app.lines()
    assert app.launch_line().startswith("launch  from ")  # no Info.ini, so no version
    assert sum(line.startswith("load failed: ") for line in lines) == 1
    assert not any(line.startswith("reloading") for line in lines)
    assert app.process.poll() is None


def test_the_window_follows_the_screen_size(velmo, desktop):
    velmo.wait_for_line("rate 60")
    for size in ((1024, 600), SCREEN):
        desktop.resize_screen(*size)
        wait_until(lambda: velmo.geometry() == (0, 0, *size), 10, f"the window at {size} (is {velmo.geometry()})")


def test_unreadable_settings_are_kept_aside(desktop, fixture_bundle):
    settings = desktop.root / "home" / ".config" / "velmo" / "defaults.ini"
    settings.parent.mkdir(parents=True)
    settings.write_text("this is [not a key file\n")
    app = Velmo(desktop, fixture_bundle)
    lines = app.wait_for_line("rate 60")
    (kept,) = settings.parent.glob("defaults.ini.corrupt-*")
    assert kept.read_text() == "this is [not a key file\n"
    assert f"the settings file {settings} could not be read; it was kept as {kept}" in lines


def test_only_an_interrupted_saves_own_file_goes_at_start(desktop, fixture_bundle):
    folder = desktop.root / "home" / ".config" / "velmo"
    folder.mkdir(parents=True)
    (folder / "defaults.ini").write_text("wallpaperView=wide\n")
    leftover = folder / "defaults.ini.velmo-save-Ab3xY9"
    leftover.write_text("[Settings]\nwallp")
    mine = ["defaults.ini.Backup", "defaults.ini.2024v1", "defaults.ini.bak001", "defaults.ini.ORIG01",
            "defaults.ini.keep12"]
    for name in mine:
        (folder / name).write_text("mine\n")
    lines = Velmo(desktop, fixture_bundle).wait_for_line("rate 60")
    assert not leftover.exists()
    assert f"removed {leftover}, which a save of the settings left when it was interrupted" in lines
    assert [(folder / name).read_text() for name in mine] == ["mine\n"] * len(mine)


@pytest.mark.parametrize("stored, launch_line_end, first_rate", [
    ("[Text]\nwallpaperView=night\n[Boolean]\nwallpaperPaused=true\n", "view night paused true", "rate 0 (paused in menu)"),
    # Written by hand: no group line, each key read with its own type.
    ("wallpaperView=wide\nwallpaperPaused=yes\n", "view wide paused true", "rate 0 (paused in menu)"),
    # A view is text, whatever it looks like, in any group; a word that is not a Boolean leaves the default.
    ("[Integer]\nwallpaperView=5\n[Boolean]\nwallpaperPaused=maybe\n", "view 5 paused false", "rate 60"),
])
def test_stored_settings_are_read_by_type(desktop, fixture_bundle, stored, launch_line_end, first_rate):
    settings = desktop.root / "home" / ".config" / "velmo" / "defaults.ini"
    settings.parent.mkdir(parents=True)
    settings.write_text(stored)
    app = Velmo(desktop, fixture_bundle)
    app.wait_for_line(first_rate)
    assert f" {launch_line_end} login " in app.launch_line()
