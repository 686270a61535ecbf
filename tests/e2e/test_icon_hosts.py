"""The wallpaper under X11 desktops whose icons live in a desktop-type window of their own (pcmanfm,
xfdesktop): it goes directly beneath that window whichever starts first, so the icons stay in front.
Such a host paints its own opaque background over the whole screen, so the wallpaper is then covered:
its rate is 0 and the log names the program; when the host goes away the scene plays again."""

import shutil

import pytest

from harness.pixels import PALETTE, close_to, pixel, save, shows_scene
from harness.velmo import Velmo
from harness.waiting import wait_until
from harness.x11 import desktop_window_of

ICON_HOSTS = {
    "pcmanfm": (["pcmanfm", "--desktop"], "Pcmanfm"),
    "xfdesktop": (["xfdesktop", "--disable-wm-check"], "Xfdesktop"),
}


def start_host(desktop, name):
    command, program = ICON_HOSTS[name]
    if not shutil.which(command[0]):
        pytest.skip(f"{command[0]} is not installed")
    home = desktop.root / "home"
    (home / "Desktop").mkdir(exist_ok=True)
    for icon in ("notes.txt", "photo.png"):
        (home / "Desktop" / icon).write_text("an icon on the desktop\n")
    return desktop.spawn(command, log=name), desktop_window_of(desktop, program), program


def shows_icons_not_scene(shot):
    """The host's icons at the top left over its own background, and none of the scene's bands."""
    width, height, data = shot
    icon_area = {pixel(shot, x, y) for x in range(20, 100, 4) for y in range(10, 80, 4)}
    return len(icon_area) > 8 and not any(close_to(pixel(shot, x, height // 2), colour)
                                          for x in range(0, width, 64) for colour in PALETTE)


@pytest.mark.parametrize("host", ICON_HOSTS)
@pytest.mark.parametrize("order", ["host first", "wallpaper first"])
def test_the_wallpaper_goes_beneath_an_icon_host_and_its_background_stops_it(desktop, fixture_bundle, host, order):
    if order == "host first":
        process, host_window, program = start_host(desktop, host)
        app = Velmo.quiet(desktop, fixture_bundle, skipCoverNote=True)
    else:
        app = Velmo.quiet(desktop, fixture_bundle, skipCoverNote=True)
        app.wait_until_settled("rate 60")
        process, host_window, program = start_host(desktop, host)
    wallpaper = app.window()
    wait_until(lambda: (stacking := desktop.stacking()).index(wallpaper) < stacking.index(host_window), 10,
               f"the wallpaper beneath the icon host ({desktop.stacking()})")
    app.wait_for_line(f"covered by the desktop window of {program}")
    wait_until(lambda: app.rate_lines()[-1] == "rate 0 (not on screen)", 10, f"the scene stopped ({app.rate_lines()})")
    shot = wait_until(lambda: (shot := desktop.screenshot()) and shows_icons_not_scene(shot) and shot, 15,
                      "the icon host's icons in front")
    save(desktop, "icon-host", shot)

    process.terminate()
    process.wait(timeout=10)
    wait_until(lambda: app.rate_lines()[-1] == "rate 60", 15, f"the scene to play again ({app.rate_lines()})")
    wait_until(lambda: shows_scene(desktop.screenshot()), 15, "the scene once the icon host is gone")
    assert sum(line.startswith("covered by the desktop window") for line in app.lines()) == 1


def test_a_desktop_window_that_covers_part_of_the_screen_leaves_the_scene_playing(desktop, fixture_bundle):
    app = Velmo.quiet(desktop, fixture_bundle, skipCoverNote=True)
    app.wait_until_settled("rate 60")
    desktop.probe("beneath", "100", "100", "200", "200")
    wallpaper = app.window()
    beneath = wait_until(lambda: [w for w in desktop.stacking() if w != wallpaper and
                                  desktop.window_kind(w)[0] == "DESKTOP"], 10, "the other desktop window")[0]
    wait_until(lambda: (stacking := desktop.stacking()).index(wallpaper) < stacking.index(beneath), 10,
               "the wallpaper beneath the other desktop window")
    assert app.rate_lines()[-1] == "rate 60"
    assert not any(line.startswith("covered by") for line in app.lines())
