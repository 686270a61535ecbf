"""The wallpaper on every screen, and one scene across them, on the desktops that have several screens:
sway with headless outputs (one added while Velmo runs), kwin with two virtual outputs, and X11 through
mutter's XWayland with two virtual monitors. Each screen gets its own wallpaper and its own rate; a
window over one screen stops that screen's scene only; in span mode the picture runs on across the seam.
Starts on two and three outputs, Screens switches and output hot-plugs keep the one web process that
every screen's page shares."""

import json
import re
import statistics
import time

import pytest

from harness.pixels import PALETTE, close_to, pixel, save, shows_scene
from harness.services import DesktopServices
from harness.velmo import Velmo, built_bundle
from harness.waiting import wait_until
from harness.wayland import Kwin, Mutter, Sway
from harness.x11 import window_geometry, window_pixels

COVER = (0xFF, 0xFF, 0xFF)  # the probe's fullscreen window is white
WIDTH, HEIGHT = 1280, 720


@pytest.fixture(autouse=True)
def no_page_process_stops(tmp_path):
    """The screens' views share one web process, which none of them may take down: a stop is reloaded and
    the test would pass all the same."""
    yield
    stops = [line for log in tmp_path.rglob("Velmo.log") for line in log.read_text().splitlines()
             if "the page's process stopped" in line]
    assert not stops


def screen_rates(app):
    """The last rate logged for each screen, by the screen's name."""
    rates = {}
    for line in app.rate_lines():
        found = re.match(r"rate (\d+) on (.+?)(?: \(|$)", line)
        if found:
            rates[found.group(2)] = int(found.group(1))
    return rates


def desktop_value(session, key):
    return session.stored_defaults().get(key)


def band(shot, x):
    """The index of the scene's band at column x, mid-height; None for any other colour."""
    colour = pixel(shot, x, shot[1] // 2)
    return next((index for index, expected in enumerate(PALETTE) if close_to(colour, expected)), None)


def add_second_output(sway):
    """A second headless output of the same size, right of the first, before Velmo starts."""
    add_outputs(sway, 2)


def add_outputs(sway, screens):
    """Headless outputs of the same size side by side, up to `screens` of them, before Velmo starts."""
    for index in range(2, screens + 1):
        sway.swaymsg("create_output")
        sway.swaymsg("output", f"HEADLESS-{index}", "resolution", f"{WIDTH}x{HEIGHT}",
                     "position", str((index - 1) * WIDTH), "0")
    sway.swaymsg("output", "HEADLESS-1", "position", "0", "0")


def start_on_every_screen(session, bundle, mode="each", screens=2):
    """Velmo with the screens setting, its first-run note silenced, once every screen plays at rate 60."""
    app = Velmo.quiet(session, bundle, wallpaperScreens=mode)
    wait_until(lambda: list(screen_rates(app).values()) == [60] * screens, 40,
               f"a rate for each screen ({app.rate_lines()})")
    return app


def choose_screens(app, mode):
    """The screens action over the bus, as a launcher sends it."""
    app.activate_action("screens", f"[<'{mode}'>]")


def test_on_sway_every_output_gets_its_wallpaper_its_rate_and_in_span_its_part(tmp_path, fixture_bundle):
    with Sway(tmp_path, screen=(WIDTH, HEIGHT)) as sway:
        add_second_output(sway)
        services = DesktopServices(sway)
        try:
            app = start_on_every_screen(sway, fixture_bundle)
            first, second = screen_rates(app)
            for output in ("HEADLESS-1", "HEADLESS-2"):
                wait_until(lambda: shows_scene(sway.screenshot(output)), 15, f"the scene on {output}")
            save(sway, "each", sway.screenshot())

            # A fullscreen window on the second output stops that output's scene only.
            sway.swaymsg("focus", "output", "HEADLESS-2")
            cover = sway.probe("cover")
            wait_until(lambda: screen_rates(app) == {first: 60, second: 0}, 10,
                       f"the second screen stopped alone ({app.rate_lines()})")
            save(sway, "second-covered", sway.screenshot())
            assert shows_scene(sway.screenshot("HEADLESS-1"))
            cover.close()
            wait_until(lambda: screen_rates(app) == {first: 60, second: 60}, 10, "the second screen again")

            # Across the screens, the bands run on over the seam instead of starting again.
            services.menu(app).click_in("Screens", "One Scene Across Screens")
            left = wait_until(lambda: (shot := sway.screenshot("HEADLESS-1")) and band(shot, WIDTH - 2) == 2 and shot,
                              20, "the first screen's part of the spanned scene")
            right = wait_until(lambda: (shot := sway.screenshot("HEADLESS-2")) and band(shot, 1) == 2 and shot, 20,
                               "the second screen's part of the spanned scene")
            save(sway, "span", sway.screenshot())
            assert [band(left, x) for x in (10, WIDTH // 2, WIDTH - 2)] == [0, 1, 2]
            assert [band(right, x) for x in (1, WIDTH // 2, WIDTH - 10)] == [2, 3, 4]
            assert desktop_value(sway, "wallpaperScreens") == "span"
            services.menu(app).click_in("Screens", "Every Screen")
            wait_until(lambda: band(sway.screenshot("HEADLESS-2"), 1) == 0, 20, "each screen's own scene again")

            # An output plugged in gets its wallpaper within a second; unplugged, it loses it. It keeps the mode
            # it comes with: GTK places an output whose mode changes later at 0,0 until it moves.
            sway.swaymsg("create_output")
            plugged = time.monotonic()
            # GTK can tell of the new output before its model (seen on sway 1.10), so its first wallpaper may play
            # under a stand-in name ("screen 3") before the one under the model's name.
            wait_until(lambda: 60 in [rate for name, rate in screen_rates(app).items() if name not in (first, second)],
                       10, f"a wallpaper on the new output ({app.rate_lines()})")
            took = time.monotonic() - plugged
            print(f"new output had its page loaded and playing {took:.2f} s after it was plugged in")
            wait_until(lambda: shows_scene(sway.screenshot("HEADLESS-3")), 15, "the scene on HEADLESS-3")
            save(sway, "three-outputs", sway.screenshot())
            # sway 1.7 cannot unplug a headless output; disabling one is what comes closest.
            sway.swaymsg("output", "HEADLESS-3", "disable")
            time.sleep(1)

            assert app.process.poll() is None
        finally:
            services.close()


def seam_step(shot, seam):
    """How much the picture changes from the column left of `seam` to the one right of it, against how much
    it changes between two neighbouring columns beside the seam: near 1 where it runs on, far above where a
    picture starts again."""
    def step(x):
        return sum(abs(a - b) for y in range(shot[1]) for a, b in zip(pixel(shot, x - 1, y), pixel(shot, x, y)))
    return step(seam) / max(1, step(seam - 4), step(seam + 4))


def seam_steps(session, name, shots=5):
    """The seam steps of a few screenshots half a second apart. Each screen's page draws its own frames of
    the moving scene, and on a busy machine the two frames of one screenshot can be from moments apart."""
    steps = []
    for index in range(shots):
        steps.append(seam_step(save(session, f"{name}-{index}", session.screenshot()), WIDTH))
        time.sleep(0.5)
    return steps


def test_the_default_scene_runs_across_the_seam_in_one_picture_and_repeats_without_span(tmp_path):
    """The real scene: an off-axis camera a screen, so the valley goes on across the bezel."""
    with Sway(tmp_path, screen=(WIDTH, HEIGHT)) as sway:
        add_second_output(sway)
        app = start_on_every_screen(sway, built_bundle(), "span")
        time.sleep(5)
        # The closest pair of frames shows whether the picture runs on.
        steps = seam_steps(sway, "default-scene-span")
        assert min(steps) < 6, steps

        # Each screen its own scene: the picture starts again at the seam.
        lines = len(app.lines())
        choose_screens(app, "each")
        wait_until(lambda: sum(line.startswith("rate 60 on") for line in app.lines()[lines:]) >= 2, 30,
                   "both pages loaded again")
        time.sleep(5)
        # A restart shows in most screenshots, whatever moments their frames are from.
        steps = seam_steps(sway, "default-scene-each")
        assert statistics.median(steps) > 15, steps


def test_on_kwin_both_virtual_outputs_get_the_scene_and_span_runs_across_them(tmp_path, fixture_bundle):
    with Kwin(tmp_path, screen=(WIDTH, HEIGHT), outputs=2) as kwin:
        app = start_on_every_screen(kwin, fixture_bundle)
        each = wait_until(lambda: (shot := kwin.screenshot()) and shot[0] == 2 * WIDTH and
                          [band(shot, x) for x in (10, WIDTH - 10, WIDTH + 10, 2 * WIDTH - 10)] == [0, 4, 0, 4] and shot,
                          20, "the scene on both outputs")
        save(kwin, "each", each)

        lines = len(app.lines())
        choose_screens(app, "span")
        app.wait_for_line("screens span")
        spanned = wait_until(lambda: (shot := kwin.screenshot()) and
                             [band(shot, x) for x in (10, WIDTH - 2, WIDTH + 1, 2 * WIDTH - 10)] == [0, 2, 2, 4] and shot,
                             20, "one scene across both outputs")
        save(kwin, "span", spanned)
        assert app.process.poll() is None and len(app.lines()) > lines


def test_on_x11_through_xwayland_each_monitor_gets_a_desktop_window_and_its_own_rate(tmp_path, fixture_bundle):
    """mutter's two virtual monitors are two RandR outputs to X11 clients; Velmo takes its X11 path there."""
    with Mutter(tmp_path, screen=(WIDTH, HEIGHT), monitors=2) as mutter:
        app = start_on_every_screen(mutter, fixture_bundle)
        assert app.lines()[0].startswith("session X11 through XWayland")
        first, second = screen_rates(app)

        def desktop_windows():
            found = {}
            for window in mutter.run(["xdotool", "search", "--pid", str(app.process.pid), "--name", "Velmo"],
                                     check=False).stdout.split():
                if "_NET_WM_WINDOW_TYPE_DESKTOP" in mutter.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"],
                                                               check=False).stdout:
                    found[window] = window_geometry(mutter, window)
            return found
        windows = wait_until(lambda: len(found := desktop_windows()) == 2 and found, 20, "two desktop windows")
        assert sorted(windows.values()) == [(0, 0, WIDTH, HEIGHT), (WIDTH, 0, WIDTH, HEIGHT)]

        def window_shot(window):
            return window_pixels(mutter.env, window, (WIDTH, HEIGHT))
        for window, geometry in windows.items():
            shot = wait_until(lambda: (shot := window_shot(window)) and shows_scene(shot) and shot, 15,
                              f"the scene in the window at {geometry}")
            save(mutter, f"x11-window-{geometry[0]}", shot)

        # An X11 window over the second monitor only stops that monitor's scene.
        cover = mutter.probe("over", str(WIDTH), "0", str(WIDTH), str(HEIGHT), GDK_BACKEND="x11")
        wait_until(lambda: screen_rates(app) == {first: 60, second: 0}, 15,
                   f"the second monitor stopped alone ({app.rate_lines()})")
        cover.close()
        wait_until(lambda: screen_rates(app) == {first: 60, second: 60}, 15, "the second monitor again")

        # One scene across the two monitors: the bands run on from one window into the other.
        choose_screens(app, "span")
        left, right = sorted(windows, key=lambda window: windows[window][0])
        shots = wait_until(lambda: (shots := (window_shot(left), window_shot(right))) and
                           [band(shots[0], x) for x in (10, WIDTH - 2)] == [0, 2] and
                           [band(shots[1], x) for x in (1, WIDTH - 10)] == [2, 4] and shots, 20,
                           "one scene across both windows")
        save(mutter, "x11-span-left", shots[0])
        save(mutter, "x11-span-right", shots[1])


def one_web_process(app):
    """The screens' views still share one web process, and it is the one that ran from the start."""
    return wait_until(lambda: len(found := app.web_processes()) == 1 and found, 10,
                      f"one web process ({app.web_processes()})")


@pytest.mark.parametrize("screens", [2, 3])
@pytest.mark.parametrize("mode", ["each", "span"])
def test_a_start_on_several_outputs_keeps_the_one_web_process(tmp_path, fixture_bundle, mode, screens):
    with Sway(tmp_path, screen=(WIDTH, HEIGHT)) as sway:
        add_outputs(sway, screens)
        app = start_on_every_screen(sway, fixture_bundle, mode, screens)
        started = one_web_process(app)
        time.sleep(3)  # the web process used to go down within a second of the second page
        assert one_web_process(app) == started
        # Each page paints: in span mode each screen shows its part, a band of the scene across its middle.
        def painted(shot):
            return shows_scene(shot) if mode == "each" else band(shot, WIDTH // 2) is not None
        for index in range(1, screens + 1):
            wait_until(lambda: painted(sway.screenshot(f"HEADLESS-{index}")), 15, f"the page on HEADLESS-{index}")


def test_twenty_screens_switches_on_three_outputs_keep_the_one_web_process(tmp_path, fixture_bundle):
    with Sway(tmp_path, screen=(WIDTH, HEIGHT)) as sway:
        add_outputs(sway, 3)
        app = start_on_every_screen(sway, fixture_bundle, "each", 3)
        started = one_web_process(app)
        third = list(screen_rates(app))[-1]
        chosen = {"span": 0, "first": 0, "each": 0}
        for switch in range(20):
            mode = list(chosen)[switch % len(chosen)]
            chosen[mode] += 1
            loads = app.lines().count(f"rate 60 on {third}")
            choose_screens(app, mode)
            app.wait_for_line(f"screens {mode}", count=chosen[mode])
            if mode != "first":
                # The third screen's page is made (or, from each to span, loaded) again and plays.
                wait_until(lambda: app.lines().count(f"rate 60 on {third}") > loads, 20,
                           f"the third screen playing after switch {switch + 1} to {mode} ({app.rate_lines()})")
        time.sleep(2)
        assert one_web_process(app) == started
        assert app.process.poll() is None


def active_outputs(sway):
    return [output["name"] for output in json.loads(sway.swaymsg("-t", "get_outputs")) if output["active"]]


def test_ten_output_hot_plugs_keep_the_one_web_process(tmp_path, fixture_bundle):
    """sway 1.10 unplugs a headless output again; sway 1.7 cannot (disabling one leaves it to its clients), so
    there each plug adds one more output and one more page to the shared process."""
    with Sway(tmp_path, screen=(WIDTH, HEIGHT)) as sway:
        add_outputs(sway, 2)
        app = start_on_every_screen(sway, fixture_bundle, "each", 2)
        started = one_web_process(app)
        version = sway.run(["sway", "--version"]).stdout.split()[-1]
        can_unplug = tuple(int(part) for part in version.split(".")[:2]) >= (1, 10)
        known = set(screen_rates(app))

        def new_screens_playing():
            return sum(found is not None and found.group(1) not in known
                       for found in (re.match(r"rate 60 on (.+?)(?: \(|$)", line) for line in app.rate_lines()))
        for plug in range(10):
            playing = new_screens_playing()
            sway.swaymsg("create_output")
            wait_until(lambda: new_screens_playing() > playing, 30,
                       f"a wallpaper playing on the output of plug {plug + 1} ({app.rate_lines()})")
            if can_unplug:
                plugged, = (name for name in active_outputs(sway) if name not in ("HEADLESS-1", "HEADLESS-2"))
                sway.swaymsg("output", plugged, "unplug")
                wait_until(lambda: plugged not in active_outputs(sway), 10, f"{plugged} gone")
            time.sleep(1)
        assert one_web_process(app) == started
        assert app.process.poll() is None
