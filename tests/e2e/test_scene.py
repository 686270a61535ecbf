"""The default scene as the real app shows it from the bundle's own packs: it moves, each camera view
shows a different picture, and a paused wallpaper holds one still frame of the scene."""

import itertools
import time

from harness.pixels import BACKGROUND
from harness.thumbnails import DISTINCT, DRAWN, MOVED, STILL, difference, flat, spread, thumbnail
from harness.velmo import Velmo, scene_bundle
from harness.waiting import wait_until

VIEWS = ("shot", "wide", "low", "drift")


def background_difference(shot):
    return difference(shot, flat(BACKGROUND, shot))


def show_scene(desktop, view, paused=False):
    """Starts the app with the real scene in `view`, waits for its rate after the load and for
    the scene's first frames; returns the app and the first thumbnail that is not one flat colour."""
    app = Velmo.quiet(desktop, scene_bundle(), wallpaperView=view, wallpaperPaused=paused)
    app.wait_until_settled("rate 0 (paused in menu)" if paused else "rate 60")
    shot = wait_until(lambda: (shot := thumbnail(desktop)) and spread(shot) > DRAWN and shot,
                      30, f"the scene's first frames in view {view}")
    return app, shot


def stop(app):
    app.process.terminate()
    assert app.exit_status() == 0


def test_the_scene_moves_in_every_view(desktop):
    for view in VIEWS:
        app, first = show_scene(desktop, view)
        assert background_difference(first) > DRAWN
        time.sleep(2)
        moved = difference(first, thumbnail(desktop))
        assert moved > MOVED, f"view {view} moved by only {moved:.2f} in 2 s"
        stop(app)


def test_a_paused_wallpaper_holds_one_frame_of_the_scene_in_each_view(desktop):
    held = {}
    for view in VIEWS:
        app, first = show_scene(desktop, view, paused=True)
        assert background_difference(first) > DRAWN
        time.sleep(2)
        held[view] = thumbnail(desktop)
        assert difference(first, held[view]) <= STILL, f"view {view} changed while paused"
        assert app.rate_lines()[-1] == "rate 0 (paused in menu)"
        stop(app)
    for one, other in itertools.combinations(VIEWS, 2):
        apart = difference(held[one], held[other])
        assert apart > DISTINCT, f"views {one} and {other} look alike ({apart:.2f})"
