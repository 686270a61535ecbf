"""The default scene as the real app shows it from the bundle's own packs: it moves, each camera view
shows a different picture, and a paused wallpaper holds one still frame of the scene."""

import itertools
import subprocess
import time

import pytest

from conftest import BACKGROUND, Velmo, built_bundle, wait_until
from packs import pack_name

# Screenshots are compared scaled down (box filter), which averages away dithering and single pixels.
THUMBNAIL = (320, 180)
# Mean absolute difference per channel (0-255) over a thumbnail, measured under llvmpipe: two shots
# of a still frame, and the held frames of two launches in the same view, differ by exactly 0. The
# slowest view (low) moves by about 2.8 in 2 s; two views differ by 9.5 to 21; the scene is 22 to 29 from
# the background and spreads 10 to 20 about its own mean colour.
STILL = 0.5  # the most a held frame may change
MOVED = 1.0  # the least the scene moves in 2 s
DISTINCT = 4.0  # the least two views differ
DRAWN = 5.0  # the least a picture of the scene spreads, and lies from the background
VIEWS = ("shot", "wide", "low", "drift")


def thumbnail(desktop):
    """The root window scaled down to THUMBNAIL, as RGB bytes."""
    width, height = THUMBNAIL
    return subprocess.run(["import", "-window", "root", "-filter", "Box", "-resize", f"{width}x{height}!",
                           "-depth", "8", "rgb:-"], env=desktop.env, check=True, capture_output=True,
                          timeout=30).stdout


def difference(first, second):
    """Mean absolute difference per channel of two thumbnails."""
    return sum(abs(a - b) for a, b in zip(first, second)) / len(first)


def flat(colour, shot):
    return bytes(colour) * (len(shot) // 3)


def background_difference(shot):
    return difference(shot, flat(BACKGROUND, shot))


def spread(shot):
    """How far the thumbnail is from one flat colour: its difference from its own mean colour.
    The background, or the bare root window between two launches, measure 0."""
    pixels = len(shot) // 3
    mean = [round(sum(shot[channel::3]) / pixels) for channel in range(3)]
    return difference(shot, flat(mean, shot))


def scene_bundle():
    bundle = built_bundle()
    if not (bundle / "share" / "velmo" / "orvanes" / pack_name("tessary/index.html")).is_file():
        pytest.skip("the bundle holds no packed scene")
    return bundle


def show_scene(desktop, view, paused=False):
    """Starts the app with the real scene in `view`, waits for its rate after the load and for
    the scene's first frames; returns the app and the first thumbnail that is not one flat colour."""
    settings = desktop.defaults_file()
    settings.parent.mkdir(parents=True, exist_ok=True)
    settings.write_text(f"[Text]\nwallpaperView={view}\n"
                        f"[Boolean]\nwallpaperPaused={str(paused).lower()}\nskipOnNote=true\n")
    app = Velmo(desktop, scene_bundle())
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
