"""Velmo in a KDE Plasma session on Wayland: kwin_wayland with plasmashell's desktop and panel, started
before Velmo as a Plasma session starts them. kwin shows Plasma's desktop opaque in the very layer of
Velmo's surface, so while plasmashell runs Velmo keeps its surface withdrawn: Plasma's icons stay in
front, the scene costs nothing, and Show Wallpaper still brings it over every window. Without
plasmashell the surface is shown, and Plasma's window list, granted by the launcher entry, stops the
scene under a fullscreen or maximised window."""

import pytest

from harness.pixels import ICON_AREA, icons_in_view, pixel, save, scene_in_view, screenshot_when
from harness.plasma import Plasma
from harness.velmo import Velmo
from harness.waiting import wait_until

SCREEN = (1280, 720)
COVERED = ("covered by Plasma's desktop (plasmashell), which kwin shows opaque in the wallpaper's layer: the "
           "wallpaper stays out of sight beneath its icons while plasmashell runs, and shows with Show Wallpaper")
NOTE = "Velmo is hidden by Plasma"


def icons_on_plasmas_own_wallpaper(shot):
    """Icons on a picture of many colours at the top left: neither the scene nor a window of one colour, such
    as the probe's white one, which has light pixels there too."""
    many_colours = len({pixel(shot, *point) for point in ICON_AREA}) > 50
    return icons_in_view(shot) and many_colours and not scene_in_view(shot)


def wallpaper_surfaces(plasma):
    """Velmo's surfaces that kwin has on screen."""
    return [window for window in plasma.windows() if window["pid"] == plasma.app.process.pid]


@pytest.fixture(scope="module")
def plasma(tmp_path_factory, fixture_bundle):
    with Plasma(tmp_path_factory.mktemp("plasma"), screen=SCREEN, window_list_for=fixture_bundle) as session:
        session.start_shell()
        session.app = Velmo.quiet(session, fixture_bundle)
        yield session
        assert "Gdk-CRITICAL" not in (session.root / "velmo.out").read_text()


def test_plasmas_icons_stay_in_front_and_the_hidden_scene_costs_nothing(plasma):
    app = plasma.app
    app.wait_for_line(COVERED)
    app.wait_for_rate("rate 0 (not on screen)")
    wait_until(lambda: any(window["caption"] == NOTE for window in plasma.windows()), 15, f"the note {NOTE!r}")
    save(plasma, "cover-note", plasma.screenshot())
    plasma.close_windows_titled(NOTE)
    wait_until(lambda: not any(window["caption"] == NOTE for window in plasma.windows()), 10, "the note to close")
    save(plasma, "plasmas-desktop",
         screenshot_when(plasma, icons_on_plasmas_own_wallpaper, "Plasma's icons on its own wallpaper"))
    # Withdrawn, not merely stacked beneath: nothing of Velmo's is left for kwin to put in front.
    assert wallpaper_surfaces(plasma) == []
    assert app.lines().count(COVERED) == 1


def test_show_wallpaper_comes_over_every_window_and_goes_back_out_of_sight(plasma):
    window = plasma.probe("cover")
    try:
        plasma.app.activate_action("show")
        save(plasma, "shown-over-a-window",
             screenshot_when(plasma, scene_in_view, "the scene over the fullscreen window", timeout=10))
        plasma.app.wait_for_rate("rate 0 (not on screen)", timeout=10)
        wait_until(lambda: wallpaper_surfaces(plasma) == [], 10, "the wallpaper withdrawn after the peek")
    finally:
        window.close()
    save(plasma, "after-the-peek",
         screenshot_when(plasma, icons_on_plasmas_own_wallpaper, "Plasma's icons in front again"))


def test_without_plasmashell_the_scene_shows_and_covering_windows_stop_it(plasma):
    app = plasma.app
    plasma.stop_shell()
    try:
        app.wait_for_rate("rate 60")
        save(plasma, "no-plasmashell", screenshot_when(plasma, scene_in_view, "the scene without Plasma's desktop"))
        for mode in ("cover", "maximised"):
            window = plasma.probe(mode)
            try:
                app.wait_for_rate("rate 0 (not on screen)")
            finally:
                window.close()
            app.wait_for_rate("rate 60")
    finally:
        plasma.start_shell()
    app.wait_for_rate("rate 0 (not on screen)")
    screenshot_when(plasma, icons_on_plasmas_own_wallpaper, "Plasma's icons in front once plasmashell is back")
    assert app.lines().count(COVERED) == 1
