"""Velmo in a KDE Plasma session on Wayland: kwin_wayland with plasmashell's desktop and panel. With
Velmo's Plasma wallpaper chosen, the desktop view is see-through and the scene shows behind Plasma's
icons; Plasma's window list, granted by the launcher entry, stops the scene under a fullscreen or
maximised window; Show Wallpaper comes over them."""

import pathlib

import pytest

from conftest import Velmo, wait_until
from plasma_session import WALLPAPER_ID, Plasma, choose_wallpaper_script
from test_x11_desktops import icons_in_view, save, scene_in_view, screenshot_when

SCREEN = (1280, 720)
COVER = (0xFF, 0xFF, 0xFF)  # the probe's windows are white


def settles_at(app, rate, timeout=20):
    wait_until(lambda: app.rate_lines()[-1:] == [rate], timeout, f"{rate!r}; rates so far: {app.rate_lines()}")


@pytest.fixture(scope="module")
def plasma(tmp_path_factory, fixture_bundle):
    """Plasma with Velmo in it and Velmo's wallpaper chosen, as the README says: the shell loads the
    wallpaper it was told to when it starts."""
    with Plasma(tmp_path_factory.mktemp("plasma"), screen=SCREEN) as session:
        session.grant_window_list(fixture_bundle)
        session.store_defaults(skipOnNote=True)
        session.app = Velmo(session, fixture_bundle)
        session.app.wait_until_settled("rate 60")
        session.start_shell()
        session.choose_wallpaper(WALLPAPER_ID)
        session.stop_shell()
        session.start_shell()
        yield session


def test_the_readme_gives_the_command_the_suite_chooses_the_wallpaper_with():
    readme = (pathlib.Path(__file__).parents[2] / "README.md").read_text()
    assert f"evaluateScript '{choose_wallpaper_script(WALLPAPER_ID)}'" in readme


def test_the_scene_shows_behind_plasmas_icons(plasma):
    assert plasma.desktop_wallpapers() == [WALLPAPER_ID]
    shot = screenshot_when(plasma, lambda shot: icons_in_view(shot) and scene_in_view(shot),
                           "Plasma's icons in front of the scene")
    save(plasma, shot, "icons-over-the-scene")
    # Plasma's desktop is not a window that covers the wallpaper.
    settles_at(plasma.app, "rate 60")
    assert "Gdk-CRITICAL" not in (plasma.root / "velmo.out").read_text()


@pytest.mark.parametrize("mode", ["cover", "maximised"], ids=["fullscreen", "maximised"])
def test_a_fullscreen_or_maximised_window_stops_the_scene_until_it_closes(plasma, mode):
    window = plasma.probe(mode)
    try:
        settles_at(plasma.app, "rate 0 (not on screen)")
        save(plasma, plasma.screenshot(), f"{mode}-window")
    finally:
        window.close()
    settles_at(plasma.app, "rate 60")


def test_show_wallpaper_comes_over_a_fullscreen_window(plasma):
    window = plasma.probe("cover")
    try:
        settles_at(plasma.app, "rate 0 (not on screen)")
        plasma.run(["gdbus", "call", "--session", "--dest", "app.velmo.wallpaper", "--object-path",
                    "/app/velmo/wallpaper", "--method", "org.freedesktop.Application.ActivateAction", "show", "[]",
                    "{}"])
        shown = screenshot_when(plasma, scene_in_view, "the scene over the fullscreen window", timeout=10)
        save(plasma, shown, "shown-over-a-window")
        settles_at(plasma.app, "rate 0 (not on screen)", timeout=10)
    finally:
        window.close()
    settles_at(plasma.app, "rate 60")
