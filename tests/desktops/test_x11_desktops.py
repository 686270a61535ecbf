"""Velmo in whole X11 desktop sessions: beneath the icons, seen where nothing covers it, stopped under
maximised, fullscreen and tiled windows and playing again once they close, and shown over them by
Show Wallpaper. One session per desktop; the checks run in order within it."""

import os
import re
import time

import dbus
import pytest

from harness.buses import start_bus_daemon
from harness.pixels import close_to, icons_in_view, pixel, save, scene_in_view, screenshot_when
from harness.session import SCREEN
from harness.probes import start_probe
from harness.processes import stop_processes
from harness.tray import WATCHER, ExportedMenu, registered_menu, start_watcher
from harness.waiting import wait_until
from harness.x11_desktops import system_tray_holds_the_leaf

# The tray's leaf as drawn from its symbolic icon: one flat grey, which neither the panel, its clock
# text nor the missing-image icon a host draws in its place has.
LEAF_GREY = (0xBE, 0xBE, 0xBE)
TOP_PANEL_RIGHT = [(x, y) for x in range(SCREEN[0] // 2, SCREEN[0]) for y in range(24)]


def root_children(session):
    """The root's viewable children, bottom to top."""
    text = session.run(["xwininfo", "-root", "-children"]).stdout
    ids = [int(match, 16) for match in re.findall(r"^\s+(0x[0-9a-f]+) ", text, re.MULTILINE)]
    viewable = []
    for window in reversed(ids):
        info = session.run(["xwininfo", "-id", hex(window)], check=False).stdout
        if "IsViewable" in info and "InputOutput" in info:
            viewable.append(window)
    return viewable


def wallpaper_window(session):
    def find():
        shown = session.run(["xdotool", "search", "--onlyvisible", "--name", "^Velmo$"], check=False).stdout.split()
        return int(shown[0]) if shown else None
    return wait_until(find, 20, "the wallpaper window")


def beneath_everything(session, wallpaper):
    if session.spec.stacking_way == "override-redirect":
        children = root_children(session)
        return bool(children) and children[0] == wallpaper
    stacking = session.stacking()
    desktops = [window for window in stacking if session.window_kind(window)[0] == "DESKTOP"]
    return bool(desktops) and desktops[0] == wallpaper


def rate_is(app, rate, timeout=15):
    wait_until(lambda: app.rate_lines() and app.rate_lines()[-1].startswith(rate), timeout,
               f"{rate!r} (rate lines: {app.rate_lines()})")


def tray_menu(session, app):
    """Velmo's tray menu, found through whichever watcher the desktop runs: panels such as mate-panel bring
    their own StatusNotifierWatcher and take the name over."""
    bus = session.services.session_bus
    daemon = dbus.Interface(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"), "org.freedesktop.DBus")

    def find():
        try:
            return registered_menu(session.services.watcher, bus, app.process.pid, timeout=0.2)
        except (AssertionError, dbus.exceptions.DBusException):
            pass  # the stand-in watcher was replaced by the panel's own
        watcher = dbus.Interface(bus.get_object(WATCHER, "/StatusNotifierWatcher"), dbus.PROPERTIES_IFACE)
        for entry in watcher.Get(WATCHER, "RegisteredStatusNotifierItems"):
            name, _, path = str(entry).partition("/")
            try:
                if daemon.GetConnectionUnixProcessID(name) == app.process.pid:
                    return ExportedMenu(bus, name, "/" + path if path else "/StatusNotifierItem")
            except dbus.exceptions.DBusException:
                pass
        return None
    return wait_until(find, 15, "Velmo's item among the watcher's registered items")


def tell_the_note_to_stay_away(session, title):
    """Velmo's note on the icon host: seen, then closed with "Don't show this again" ticked, which is stored."""
    note = wait_until(lambda: session.windows_named(title), 15, f"the note {title!r}")[0]
    time.sleep(1)  # the note draws its text once it is mapped
    save(session, "cover-note", session.screenshot())
    session.run(["xdotool", "windowactivate", "--sync", str(note)], check=False)
    # The note opens with "OK" focused; Tab goes on to the checkbox.
    session.run(["xdotool", "key", "--delay", "100", "Tab", "space", "shift+Tab", "Return"])
    wait_until(lambda: note not in session.windows_named(title), 10, "the note to close")
    assert session.stored_defaults().get("skipCoverNote") == "true"


def test_the_wallpaper_lies_beneath_the_icons_and_plays_unless_their_host_paints_over_it(session):
    app, spec = session.app, session.spec
    wait_until(lambda: any(f"the wallpaper is an {spec.stacking_way} window" in line or
                           f"the wallpaper is a {spec.stacking_way}" in line for line in app.lines()), 15,
               f"the log to say the wallpaper is a {spec.stacking_way} window ({app.lines()})")
    wallpaper = wallpaper_window(session)
    wait_until(lambda: beneath_everything(session, wallpaper), 15, "the wallpaper beneath everything")
    if spec.icon_host:
        app.wait_for_line(f"covered by the desktop window of {spec.icon_host}")
        rate_is(app, "rate 0")
        tell_the_note_to_stay_away(session, f"Velmo is hidden by {spec.icon_host_name}")
        shot = screenshot_when(session, lambda shot: icons_in_view(shot) and not scene_in_view(shot),
                               "the icon host's icons over its own background")
    else:
        rate_is(app, "rate 60")
        shot = screenshot_when(session, scene_in_view, "the scene on screen")
        if spec.has_icons:
            shot = screenshot_when(session, lambda shot: icons_in_view(shot) and scene_in_view(shot),
                                   "the icons in front of the scene")
    save(session, "desktop", shot)


def test_maximised_fullscreen_and_tiled_windows_stop_the_scene_and_closing_them_plays_it_again(session):
    app, spec = session.app, session.spec
    if spec.icon_host:
        pytest.skip(f"{spec.icon_host_name}'s own background already keeps the scene at rate 0")
    for kind in ["maximised", "cover"] + (["plain"] if spec.tiling else []):
        probe = session.probe(kind)
        rate_is(app, "rate 0")
        save(session, kind,
             screenshot_when(session, lambda shot: not scene_in_view(shot), f"the {kind} window in front"))
        probe.close()
        rate_is(app, "rate 60")
        screenshot_when(session, scene_in_view, f"the scene once the {kind} window closed")


def leaf_in_top_panel(shot):
    return sum(close_to(pixel(shot, *point), LEAF_GREY, tolerance=4) for point in TOP_PANEL_RIGHT) > 50


def test_the_panel_draws_the_trays_leaf_from_the_bundle_as_built(session):
    if not session.spec.tray_in_top_panel:
        pytest.skip(f"{session.spec.name} has no panel along the top that draws the tray's icon")
    tray_menu(session, session.app)
    save(session, "tray", screenshot_when(session, leaf_in_top_panel, "the leaf in the panel's notification area"))


@pytest.mark.parametrize("watcher", ["no_watcher", "watcher_without_host"])
def test_the_tray_item_is_said_to_show_where_the_system_tray_shows_it(session, fixture_bundle, watcher):
    """The item of the first-run note's question, on a session bus of its own: with no StatusNotifierWatcher
    there, the indicator falls back to the X11 system tray, which i3bar shows; with a watcher that has no host
    it stays registered with the watcher and shows nowhere."""
    spec = session.spec
    if spec.system_tray is None:
        pytest.skip(f"{spec.name}'s system tray is not checked here")
    daemon, address = start_bus_daemon(session.env)
    started = [daemon]
    try:
        env = dict(session.env, DBUS_SESSION_BUS_ADDRESS=address)
        if watcher == "watcher_without_host":
            process, mock = start_watcher(dbus.bus.BusConnection(address), env)
            started.append(process)
            mock.Set(WATCHER, "IsStatusNotifierHostRegistered", False, dbus_interface=dbus.PROPERTIES_IFACE)
        probe = start_probe("tray", str(fixture_bundle / "share" / "velmo" / "LeafMark.png"), env=env,
                            program=os.environ["VELMO_SERVICES_PROBE"])
        started.insert(0, probe.process)
        shown = bool(spec.system_tray) and watcher == "no_watcher"
        if shown:
            wait_until(lambda: system_tray_holds_the_leaf(session, spec.system_tray), 10,
                       f"the leaf in {spec.system_tray}'s tray")
        else:
            time.sleep(1)  # the indicator falls back a tenth of a second after it finds no watcher
            assert not (spec.system_tray and system_tray_holds_the_leaf(session, spec.system_tray))
        assert probe.ask("shown", "shown ") == ("shown yes" if shown else "shown no")
    finally:
        stop_processes(started)


def test_show_wallpaper_shows_it_over_windows_for_a_moment(session):
    app = session.app
    menu = tray_menu(session, app)
    for kind in ["maximised", "cover"]:
        probe = session.probe(kind)
        rate_is(app, "rate 0")
        menu.click("Show Wallpaper")
        save(session, f"show-wallpaper-{kind}",
             screenshot_when(session, scene_in_view, f"the scene over the {kind} window", timeout=4))
        time.sleep(4.5)
        screenshot_when(session, lambda shot: not scene_in_view(shot), f"the {kind} window in front again")
        probe.close()


def test_the_documented_command_for_an_opaque_icon_host_lets_the_scene_through(session):
    app, spec = session.app, session.spec
    if not spec.lets_wallpaper_through:
        pytest.skip(f"{spec.name} has no opaque icon host for docs/desktops.md to take away")
    session.run(spec.lets_wallpaper_through)
    rate_is(app, "rate 60")
    save(session, "icon-host-gone",
         screenshot_when(session, scene_in_view, "the scene once the icon host's desktop is gone"))


def test_the_documented_restart_of_a_see_through_icon_host_brings_its_icons_back_in_front(session):
    app, spec = session.app, session.spec
    if not spec.restarts_icon_host:
        pytest.skip(f"{spec.name} has no see-through icon host for docs/desktops.md to start again")
    stop, start = spec.restarts_icon_host
    session.run(stop)
    wait_until(lambda: not icons_in_view(session.screenshot()), 15, "the icons gone with their host")
    session.spawn(start, log="icon-host-again")
    save(session, "icon-host-again", screenshot_when(session, lambda shot: icons_in_view(shot) and scene_in_view(shot),
                                                     "the icons in front of the scene again", timeout=30))
    assert app.rate_lines()[-1] == "rate 60"


def test_velmo_said_nothing_critical(session):
    output = (session.root / "velmo.out").read_text(errors="replace")
    assert "-CRITICAL" not in output, output
