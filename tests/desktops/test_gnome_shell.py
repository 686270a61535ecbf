"""GNOME Shell (43 on Debian 12, 48 on Debian 13) as its session runs it, headless, with Velmo's shell
extension enabled the way the README says. Velmo takes its X11 path through XWayland there; the extension
tells it what native Wayland windows and the lock screen cover, and shows the scene in the overview."""

import pathlib
import time

import pytest

from harness.gnome_shell import GnomeShell
from harness.pixels import PALETTE, bands_at, close_to, pixel
from harness.velmo import Velmo
from harness.waiting import wait_until

SCREEN = (1280, 800)


@pytest.fixture(scope="module")
def gnome(tmp_path_factory):
    with GnomeShell(tmp_path_factory.mktemp("gnome"), screen=SCREEN) as shell:
        yield shell


MISSING = ("coverage by Wayland windows cannot be known here: GNOME Shell runs without Velmo's extension "
           "(gnome-extensions enable wallpaper@velmo.app), so only XWayland's windows count")


@pytest.fixture(scope="module")
def velmo(gnome, fixture_bundle):
    """Velmo started before the extension is enabled, as on a first start after installing it."""
    app = Velmo.quiet(gnome, fixture_bundle)
    app.wait_for_line(MISSING, timeout=30)
    gnome.extension_state = gnome.enable_extension()
    app.wait_for_rate("rate 60", timeout=30)
    yield app
    pids = descendants(app.process.pid)
    app.process.terminate()
    app.process.wait(timeout=10)
    wait_until(lambda: not [pid for pid in pids if pathlib.Path(f"/proc/{pid}").exists()], 10,
               "Velmo's web processes to end with it")
    assert "Gdk-CRITICAL" not in (gnome.root / "velmo.out").read_text(errors="replace")


def descendants(pid):
    """The process and every process below it."""
    found = [pid]
    for child in pathlib.Path(f"/proc/{pid}/task/{pid}/children").read_text().split():
        found += descendants(int(child))
    return found


def test_the_shell_runs_the_extension_made_for_it(gnome, velmo):
    """Up to 44 the shell loads a script and says ENABLED, from 45 on a module and says ACTIVE; either
    marks an extension whose metadata does not name its version as out of date, and does not run it."""
    assert gnome.extension_state == ("ACTIVE" if gnome.version() >= 45 else "ENABLED")
    info = gnome.run(["gnome-extensions", "info", "wallpaper@velmo.app"]).stdout
    assert "OUT OF DATE" not in info and "ERROR" not in info, info


def test_the_log_names_gnomes_sources(velmo):
    lines = velmo.lines()
    assert lines.count(MISSING) == 1, lines
    assert "coverage by GNOME Shell's windows and its lock screen from Velmo's shell extension" in lines, lines
    assert "displays asleep from mutter's screen power (org.gnome.Mutter.DisplayConfig PowerSaveMode)" in lines
    assert "displays asleep from GNOME's lock screen and blanking (org.gnome.ScreenSaver ActiveChanged)" in lines


@pytest.mark.parametrize("backend", ["wayland", "x11"])
@pytest.mark.parametrize("mode", ["cover", "maximised"], ids=["fullscreen", "maximised"])
def test_a_fullscreen_or_maximised_window_over_the_wallpaper_stops_the_scene(gnome, velmo, mode, backend):
    window = gnome.probe(mode, GDK_BACKEND=backend)
    try:
        velmo.wait_for_rate("rate 0 (not on screen)")
    finally:
        window.close()
    velmo.wait_for_rate("rate 60")


TOP_BAR = 120  # below the top bar, where mutter keeps a window that is not fullscreen, and the notice of a root login


def white(shot):
    return all(close_to(pixel(shot, x, y), (255, 255, 255)) for x, y in [(20, 400), (640, 400), (1260, 780)])


def scene_below_the_top_bar(shot):
    height = shot[1]
    return bands_at(shot, (TOP_BAR, height // 2, height - 5))


@pytest.mark.parametrize("backend", ["x11", "wayland"])
def test_show_wallpaper_comes_over_a_fullscreen_window_for_four_seconds(gnome, velmo, backend):
    window = gnome.probe("cover", GDK_BACKEND=backend)
    try:
        velmo.wait_for_rate("rate 0 (not on screen)")
        wait_until(lambda: white(gnome.screenshot(f"fullscreen-{backend}")), 10, "the fullscreen window on screen")
        shown = time.monotonic()
        velmo.activate_action("show")
        velmo.wait_for_rate("rate 60")
        wait_until(lambda: scene_below_the_top_bar(gnome.screenshot(f"peek-{backend}")), 10,
                   "the scene over the fullscreen window")
        velmo.wait_for_rate("rate 0 (not on screen)", timeout=10)
        assert time.monotonic() - shown >= 3.5
        wait_until(lambda: white(gnome.screenshot(f"after-peek-{backend}")), 10, "the fullscreen window back in front")
    finally:
        window.close()
    velmo.wait_for_rate("rate 60")


def open_overview(gnome):
    gnome.set_overview(True)
    wait_until(lambda: gnome.overview_active(), 10, "the overview")


def close_overview(gnome):
    gnome.set_overview(False)
    wait_until(lambda: not gnome.overview_active(), 10, "the overview to close")


def test_the_overview_shows_the_scene_behind_its_workspaces_whatever_covers_the_desktop(gnome, velmo):
    window = gnome.probe("cover", GDK_BACKEND="x11")
    try:
        velmo.wait_for_rate("rate 0 (not on screen)")
        open_overview(gnome)
        velmo.wait_for_rate("rate 60")
        time.sleep(1)  # its opening animation
        shot = gnome.screenshot("overview")
        # Behind the workspace, whose preview the fullscreen window fills: at the screen's left and right
        # edges and beneath it, beside the dash; and in the preview of the next, empty workspace at the
        # right edge, where the scene starts again, made small, with its first band.
        width, height, _ = shot
        band = width // len(PALETTE)
        for x, y, colour in [(band // 2, height // 2, PALETTE[0]), (width - band // 2, height // 2, PALETTE[-1]),
                             (band + band // 2, height - 20, PALETTE[1]), (width - 10, height // 2, PALETTE[0])]:
            assert close_to(pixel(shot, x, y), colour), (x, y, pixel(shot, x, y))
        close_overview(gnome)
        velmo.wait_for_rate("rate 0 (not on screen)")
    finally:
        gnome.set_overview(False)
        window.close()
    velmo.wait_for_rate("rate 60")


def test_opening_and_closing_the_overview_logs_no_error_of_the_extension(gnome, velmo):
    """The overview destroys its workspaces' backgrounds, with the scene's clones above them, as it
    closes."""
    for _ in range(2):
        open_overview(gnome)
        close_overview(gnome)
    assert gnome.extension_complaints() == []


def test_locking_and_blanking_stop_the_scene(gnome, velmo):
    screen_saver = gnome.screen_saver()
    screen_saver.SetActive(True)
    velmo.wait_for_rate("rate 0 (not on screen)")
    screen_saver.SetActive(False)
    velmo.wait_for_rate("rate 60")


def test_mutter_turning_the_screens_off_stops_the_scene(gnome, velmo):
    gnome.set_power_save_mode(3)
    velmo.wait_for_rate("rate 0 (not on screen)")
    gnome.set_power_save_mode(0)
    velmo.wait_for_rate("rate 60")
