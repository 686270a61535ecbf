"""The tray menu as a StatusNotifierItem host sees it: exported over com.canonical.dbusmenu."""

import os
import time

import pytest

from harness.buses import session_bus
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
