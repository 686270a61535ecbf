"""The wallpaper on Wayland compositors that offer layer-shell: sway (wlroots) and KDE's kwin. It is a
background-layer surface, not a window: the scene fills the output, windows stand in front of it,
Show Wallpaper lifts it over them for four seconds. Where the compositor tells of other windows (sway,
from its own tree; kwin, to a program its launcher entry grants the window list), a fullscreen window stops
it; where it does not (kwin without that entry), the log says so and the scene goes on."""

import pytest

from harness.pixels import close_to, pixel, save, shows_scene, wait_for_scene
from harness.services import DesktopServices
from harness.velmo import Velmo
from harness.waiting import wait_until
from harness.wayland import Kwin, Sway

COVER = (0xFF, 0xFF, 0xFF)  # the probe's fullscreen window is white


@pytest.fixture(params=[Sway, Kwin], ids=["sway", "kwin"])
def compositor(request, tmp_path):
    session = request.param(tmp_path)
    yield session
    session.close()


def start_velmo(session, bundle):
    app = Velmo.quiet(session, bundle)
    app.wait_until_settled("rate 60")
    return app


def shows_cover(shot):
    return close_to(pixel(shot, 40, 40), COVER) and close_to(pixel(shot, 1200, 680), COVER)


def test_the_wallpaper_is_a_background_surface_that_shows_the_scene(compositor, fixture_bundle):
    app = start_velmo(compositor, fixture_bundle)
    assert app.lines()[0] == f"session Wayland with layer-shell on {compositor.env['WAYLAND_DISPLAY']}"
    assert shows_scene(save(compositor, "scene", wait_for_scene(compositor)))
    if isinstance(compositor, Sway):
        assert app.process.pid not in compositor.toplevel_pids()  # no window in the tree, tiled or floating
    else:
        # kwin lists layer surfaces among its windows: on the desktop layer, on every desktop, in no list.
        [surface] = [window for window in compositor.windows() if window["pid"] == app.process.pid]
        assert surface["layer"] == 0 and surface["onAllDesktops"] and surface["geometry"] == [0, 0, *compositor.screen]
        assert surface["skipTaskbar"] and surface["skipSwitcher"] and surface["skipPager"]
    # No X11 tray icon is tried in its place when no tray host is there.
    assert "Gtk-CRITICAL" not in (compositor.root / "velmo.out").read_text()


def test_windows_stand_in_front_and_show_wallpaper_lifts_it_over_them(compositor, fixture_bundle):
    services = DesktopServices(compositor)
    try:
        app = start_velmo(compositor, fixture_bundle)
        cover = compositor.probe("cover")
        wait_until(lambda: shows_cover(compositor.screenshot()), 15, "the fullscreen window in front of the scene")
        knows_coverage = isinstance(compositor, Sway)
        if knows_coverage:
            wait_until(lambda: app.rate_lines()[-1] == "rate 0 (not on screen)", 10, "the scene stopped")
        else:
            assert any(line.startswith("coverage by other windows cannot be known here") for line in app.lines())
        before = len(app.rate_lines())

        def rate_lines_since():
            return app.rate_lines()[before:]

        services.menu(app).click("Show Wallpaper")
        lifted = wait_until(lambda: (shot := compositor.screenshot()) and shows_scene(shot) and shot, 10,
                            "the scene above the fullscreen window")
        save(compositor, "shown-over-a-window", lifted)
        # Four seconds later it goes back beneath the window.
        wait_until(lambda: shows_cover(compositor.screenshot()), 15, "the wallpaper back beneath the window")
        if knows_coverage:
            wait_until(lambda: rate_lines_since() == ["rate 60", "rate 0 (not on screen)"], 10,
                       f"the scene to play for the peek only ({rate_lines_since()})")

        cover.close()
        wait_until(lambda: shows_scene(compositor.screenshot()), 15, "the scene once the window is gone")
        wait_until(lambda: app.rate_lines()[-1] == "rate 60", 10, f"the ceiling again ({app.rate_lines()})")
        if not knows_coverage:
            assert rate_lines_since() == []  # it played on through the window, the peek and the close
        assert "Gtk-CRITICAL" not in (compositor.root / "velmo.out").read_text()
    finally:
        services.close()


def test_on_sway_the_wallpaper_follows_the_first_output_and_leaves_the_others(tmp_path, fixture_bundle):
    with Sway(tmp_path) as sway:
        app = start_velmo(sway, fixture_bundle)
        sway.swaymsg("output", "HEADLESS-1", "resolution", "1024x600")
        wait_until(lambda: (shot := sway.screenshot("HEADLESS-1"))[:2] == (1024, 600) and shows_scene(shot), 15,
                   "the scene over the resized output")
        sway.swaymsg("create_output")
        wait_until(lambda: "HEADLESS-2" in sway.swaymsg("-t", "get_outputs"), 10, "a second output")
        save(sway, "two-outputs", sway.screenshot())
        assert shows_scene(sway.screenshot("HEADLESS-1"))
        assert not shows_scene(sway.screenshot("HEADLESS-2"))
        assert app.process.poll() is None and app.rate_lines()[-1] == "rate 60"


def test_on_sway_a_tiled_window_over_the_workspace_stops_the_scene(tmp_path, fixture_bundle):
    with Sway(tmp_path) as sway:
        app = start_velmo(sway, fixture_bundle)
        window = sway.probe("over", "0", "0", "300", "200")  # sway tiles it over the whole workspace
        save(sway, "tiled-window", sway.screenshot())
        wait_until(lambda: app.rate_lines()[-1] == "rate 0 (not on screen)", 10, f"the scene stopped ({app.rate_lines()})")
        # Made a small floating window, it leaves most of the scene seen.
        sway.swaymsg("[app_id=probe_window.py]", "floating", "enable", ",", "resize", "set", "300", "200")
        wait_until(lambda: app.rate_lines()[-1] == "rate 60", 10, f"the scene again beside it ({app.rate_lines()})")
        save(sway, "floating-window", sway.screenshot())
        sway.swaymsg("[app_id=probe_window.py]", "floating", "disable")
        wait_until(lambda: app.rate_lines()[-1] == "rate 0 (not on screen)", 10, "the scene stopped once tiled again")
        window.close()
        wait_until(lambda: app.rate_lines()[-1] == "rate 60", 10, f"the ceiling once it closed ({app.rate_lines()})")
        # The scene, stopped until now, draws its next frame a moment after the rate comes back.
        shown = wait_until(lambda: (shot := sway.screenshot()) and shows_scene(shot) and shot, 10,
                           "the scene once the window closed")
        save(sway, "window-closed", shown)


def test_on_sway_turning_the_outputs_power_off_stops_the_scene_and_on_plays_it_again(tmp_path, fixture_bundle):
    with Sway(tmp_path) as sway:
        app = start_velmo(sway, fixture_bundle)
        if not sway.power_outputs("off"):
            pytest.skip("this sway cannot turn its headless output off (sway 1.7: the tests' own compositor stands in)")
        # Velmo asks for the output's power mode every five seconds.
        wait_until(lambda: app.rate_lines()[-1] == "rate 0 (not on screen)", 10,
                   f"the scene stopped with the output off ({app.rate_lines()})")
        assert sway.power_outputs("on")
        wait_until(lambda: app.rate_lines()[-1] == "rate 60", 10,
                   f"the scene again with the output on ({app.rate_lines()})")


def test_on_kwin_the_lock_screen_stops_the_scene(tmp_path, fixture_bundle):
    with Kwin(tmp_path) as kwin:
        app = start_velmo(kwin, fixture_bundle)
        # kwin's outputs here (virtual, or X11 windows on kwin 6) have no DPMS, so the seat's idleness stands in
        # beside its lock screen.
        wait_until(lambda: "displays asleep from the screen locker or saver (org.freedesktop.ScreenSaver "
                           "ActiveChanged)" in app.lines(), 10, f"the lock screen watched ({app.lines()})")
        assert "displays asleep from ten minutes without input on the seat (the compositor's idle notification)" \
            in app.lines()
        kwin.run(["gdbus", "call", "--session", "-d", "org.freedesktop.ScreenSaver", "-o",
                  "/org/freedesktop/ScreenSaver", "-m", "org.freedesktop.ScreenSaver.Lock"])
        wait_until(lambda: app.rate_lines()[-1] == "rate 0 (not on screen)", 10,
                   f"the scene stopped behind the lock screen ({app.rate_lines()})")


@pytest.mark.parametrize("mode", ["cover", "maximised"], ids=["fullscreen", "maximised"])
def test_on_kwin_with_its_window_list_a_fullscreen_or_maximised_window_stops_the_scene(tmp_path, fixture_bundle,
                                                                                       mode):
    with Kwin(tmp_path, window_list_for=fixture_bundle) as kwin:
        app = start_velmo(kwin, fixture_bundle)
        assert not [line for line in app.lines() if line.startswith("coverage by other windows cannot be known")]
        window = kwin.probe(mode)
        wait_until(lambda: app.rate_lines()[-1] == "rate 0 (not on screen)", 10, f"the scene stopped ({app.rate_lines()})")
        save(kwin, f"{mode}-window", kwin.screenshot())
        window.close()
        wait_until(lambda: app.rate_lines()[-1] == "rate 60", 10, f"the ceiling once it closed ({app.rate_lines()})")
