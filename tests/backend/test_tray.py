"""The tray menu as a StatusNotifierItem host sees it: exported over com.canonical.dbusmenu."""

import os
import re
import signal
import subprocess
import time

import dbus
import pytest

from harness.buses import NOBODY, as_user, session_bus
from harness.probes import start_probe
from harness.tray import registered_menu, start_watcher


@pytest.fixture
def watcher(buses):
    process, obj = start_watcher(session_bus(), os.environ)
    yield obj
    process.terminate()
    process.wait()


@pytest.fixture
def tray(display, watcher, probes):
    probe = probes("tray", os.environ.get("VELMO_TRAY_ICON", "/nonexistent/LeafMark.png"))
    menu = registered_menu(watcher, session_bus(), probe.pid)
    # Exporting shows the menu once, which refreshes it; later refreshes are the tests' own.
    probe.absent("nothing", wait=0.5)
    probe.mark_all_read()
    return probe, menu


def test_the_menu_is_exported_in_order_with_its_states(tray):
    _, menu = tray
    entries = [props for _, props in menu.entries()]
    shown = [(props.get("type", "standard"), props.get("label", ""), bool(props.get("enabled", True)))
             for props in entries]
    assert shown == [("standard", "Velmo 1.0", False), ("separator", "", True),
                     ("standard", "Pause Wallpaper", True), ("standard", "Open at Login", True),
                     ("separator", "", True), ("standard", "Quit Velmo", True)]
    # No shortcut is offered: none could reach the menu in the host's process.
    assert all("shortcut" not in props for _, props in menu.entries())
    # A switch is a checkmark item while off too; a command carries no check box.
    assert (menu.entry("Open at Login").get("toggle-type"), int(menu.entry("Open at Login")["toggle-state"])) == \
        ("checkmark", 0)
    assert "toggle-type" not in menu.entry("Pause Wallpaper")


def test_the_item_shows_the_icon_and_the_name(tray):
    _, menu = tray
    icon = os.environ.get("VELMO_TRAY_ICON", "/nonexistent/LeafMark.png")
    # The bundle holds the application's symbolic icon beside its image; hosts are given that.
    assert menu.item("IconName") == "app.velmo.wallpaper-symbolic"
    assert menu.item("IconThemePath") == os.path.dirname(icon)
    assert menu.item("Title") == "Velmo"
    assert menu.item("IconAccessibleDesc") == "Velmo"


def test_clicking_an_entry_performs_its_action_and_refreshes_the_state(tray):
    probe, menu = tray
    menu.click("Pause Wallpaper")
    probe.expect("performed togglePause")
    probe.expect("willOpen")
    time.sleep(0.3)
    assert [props.get("label") for _, props in menu.entries()][2] == "Resume Wallpaper"


def test_about_to_show_brings_the_entries_up_to_date(tray):
    probe, menu = tray
    probe.ask("pause", "ok")
    probe.ask("login", "ok")
    probe.absent("willOpen", wait=0.3)
    menu.menu.AboutToShow(0)
    probe.expect("willOpen")
    time.sleep(0.3)  # the exported properties follow the widgets from an idle callback
    login = menu.entry("Open at Login")
    assert (login.get("toggle-type"), int(login.get("toggle-state", -1))) == ("checkmark", 1)
    assert [props.get("label") for _, props in menu.entries()][2] == "Resume Wallpaper"


def test_a_checked_entry_keeps_its_mark_when_clicked(tray):
    probe, menu = tray
    probe.ask("login", "ok")
    menu.menu.AboutToShow(0)
    probe.expect("willOpen")
    time.sleep(0.3)
    menu.click("Open at Login")
    probe.expect("performed toggleLogin")
    probe.expect("willOpen")
    time.sleep(0.3)
    login = menu.entry("Open at Login")
    assert (login.get("toggle-type"), int(login.get("toggle-state", -1))) == ("checkmark", 0)


def test_without_a_host_or_an_x11_fallback_the_item_says_once_that_it_waits(display, buses, probes):
    icon = os.environ.get("VELMO_TRAY_ICON", "/nonexistent/LeafMark.png")
    probe = probes("tray", icon, "wayland")
    line = probe.expect("log: no tray host on the session bus", timeout=5)
    assert "the tray menu waits for one" in line
    # The library tries again as the bus changes; the log does not repeat it.
    probe.ask("pause", "ok")
    probe.absent("log: ", wait=1.5)


@pytest.fixture
def shared_tray(display, shared_bus):
    """The tray item on a bus that other users may join, with its watcher there."""
    env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=shared_bus)
    bus = dbus.bus.BusConnection(shared_bus)
    process, watcher = start_watcher(bus, env)
    probe = start_probe("tray", os.environ.get("VELMO_TRAY_ICON", "/nonexistent/LeafMark.png"), env=env)
    try:
        menu = registered_menu(watcher, bus, probe.pid)
        probe.absent("nothing", wait=0.5)
        probe.mark_all_read()
        yield probe, menu
    finally:
        probe.close()
        process.terminate()
        process.wait()


def click_by_command(address, menu, entry_id, user=None, wait_for_reply=True):
    """Clicks the entry `entry_id` from a process of its own (as `user`); its status and output."""
    command = ["gdbus", "call", "--session", "--dest", menu.owner, "--object-path", menu.menu_path, "--method",
               "com.canonical.dbusmenu.Event", str(entry_id), "clicked", '<"">', "0"]
    if not wait_for_reply:
        command = ["busctl", f"--address={address}", "--expect-reply=no", "call", menu.owner, menu.menu_path,
                   "com.canonical.dbusmenu", "Event", "isvu", str(entry_id), "clicked", "s", "", "0"]
    done = subprocess.run(as_user(command, user), env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address),
                          capture_output=True, text=True, timeout=30)
    return done.returncode, done.stdout + done.stderr


@pytest.mark.skipif(os.geteuid() != 0, reason="calling as another user needs root")
def test_another_user_cannot_click_the_menu(shared_bus, shared_tray):
    probe, menu = shared_tray
    for label in ("Pause Wallpaper", "Open at Login", "Quit Velmo"):
        status, output = click_by_command(shared_bus, menu, menu.id_of(label), user=NOBODY)
        assert status != 0 and "org.freedesktop.DBus.Error.AccessDenied" in output, output
    # Logged once for that user, however often it calls (gdbus may be refused as it reads the object first).
    assert re.fullmatch(f"log: refused (Event|Introspect) from user {NOBODY}: only the user running Velmo may control it",
                        probe.expect("log: refused"))
    probe.absent("performed", wait=0.5)
    probe.absent("log: ", wait=0)
    # The same click of this user's is performed.
    assert click_by_command(shared_bus, menu, menu.id_of("Pause Wallpaper")) == (0, "()\n")
    probe.expect("performed togglePause")


def test_a_click_whose_sender_has_gone_is_refused(shared_bus, shared_tray):
    # As for the application's calls: with the probe stopped, the bus forgets the sender before the
    # probe can ask who it was, and cannot vouch for its user.
    probe, menu = shared_tray
    pause = menu.id_of("Pause Wallpaper")
    probe.process.send_signal(signal.SIGSTOP)
    try:
        assert click_by_command(shared_bus, menu, pause, wait_for_reply=False)[0] == 0
    finally:
        probe.process.send_signal(signal.SIGCONT)
    line = probe.expect("log: refused")
    assert line.startswith("log: refused Event from the bus connection :") and \
        line.endswith(", whose user the bus cannot tell"), line
    probe.absent("performed", wait=0.5)
