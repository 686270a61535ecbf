"""The tray menu as a StatusNotifierItem host sees it: exported over com.canonical.dbusmenu."""

import os
import subprocess
import time

import dbus
import dbusmock
import pytest

from conftest import session_bus

WATCHER = "org.kde.StatusNotifierWatcher"
DBUSMENU = "com.canonical.dbusmenu"


@pytest.fixture
def watcher(buses):
    """A StatusNotifierWatcher with a host, so that the indicator exports itself instead of falling back."""
    process = dbusmock.DBusTestCase.spawn_server(WATCHER, "/StatusNotifierWatcher", WATCHER, stdout=subprocess.DEVNULL)
    obj = dbus.Interface(session_bus().get_object(WATCHER, "/StatusNotifierWatcher"), dbusmock.MOCK_IFACE)
    obj.AddMethods(WATCHER, [("RegisterStatusNotifierItem", "s", "", ""),
                             ("RegisterStatusNotifierHost", "s", "", "")])
    obj.AddProperties(WATCHER, {"IsStatusNotifierHostRegistered": True, "ProtocolVersion": dbus.Int32(0),
                                "RegisteredStatusNotifierItems": dbus.Array([], signature="s")})
    yield obj
    process.terminate()
    process.wait()


def registered_item(watcher, probe, timeout=5.0):
    """The bus name and object path under which the probe registered its item."""
    bus = session_bus()
    daemon = dbus.Interface(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"), "org.freedesktop.DBus")
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        calls = [args for _, method, args in watcher.GetCalls() if method == "RegisterStatusNotifierItem"]
        if calls:
            owner = next(name for name in bus.list_names() if name.startswith(":")
                         and daemon.GetConnectionUnixProcessID(name) == probe.pid)
            return bus, owner, str(calls[0][0])
        time.sleep(0.1)
    raise AssertionError("the item never registered")


class ExportedMenu:
    def __init__(self, bus, owner, item_path):
        item = bus.get_object(owner, item_path)
        self.properties = dbus.Interface(item, dbus.PROPERTIES_IFACE)
        menu_path = self.properties.Get("org.kde.StatusNotifierItem", "Menu")
        self.menu = dbus.Interface(bus.get_object(owner, menu_path), DBUSMENU)

    def item(self, name):
        return self.properties.Get("org.kde.StatusNotifierItem", name)

    def entries(self):
        """(id, properties) of the root's children, in order."""
        _, (_, _, children) = self.menu.GetLayout(0, -1, dbus.Array([], signature="s"))
        return [(int(child[0]), {str(k): v for k, v in child[1].items()}) for child in children]

    def entry(self, label):
        return next(props for _, props in self.entries() if props.get("label") == label)

    def click(self, label):
        entry_id = next(i for i, props in self.entries() if props.get("label") == label)
        self.menu.Event(entry_id, "clicked", dbus.String("", variant_level=1), dbus.UInt32(0))


@pytest.fixture
def tray(display, watcher, probes):
    probe = probes("tray", os.environ.get("VELMO_TRAY_ICON", "/nonexistent/LeafMark.png"))
    menu = ExportedMenu(*registered_item(watcher, probe))
    # Exporting shows the menu once, which refreshes it; later refreshes are the tests' own.
    probe.absent("nothing", wait=0.5)
    probe.lines.clear()
    return probe, menu


def test_the_menu_is_exported_in_order_with_its_states(tray):
    _, menu = tray
    entries = [props for _, props in menu.entries()]
    shown = [(props.get("type", "standard"), props.get("label", ""), bool(props.get("enabled", True)))
             for props in entries]
    assert shown == [("standard", "Velmo 1.0", False), ("separator", "", True),
                     ("standard", "Pause Wallpaper", True), ("standard", "Open at Login", True),
                     ("separator", "", True), ("standard", "Quit Velmo", True)]
    assert [["Control", "q"]] == [[str(key) for key in combo] for combo in menu.entry("Quit Velmo")["shortcut"]]
    assert "toggle-type" not in menu.entry("Open at Login")


def test_the_item_shows_the_icon_and_the_name(tray):
    _, menu = tray
    icon = os.environ.get("VELMO_TRAY_ICON", "/nonexistent/LeafMark.png")
    assert menu.item("IconName") == "LeafMark"
    assert menu.item("IconThemePath") == os.path.dirname(icon)
    assert menu.item("Title") == "Velmo"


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
    assert "toggle-type" not in menu.entry("Open at Login")
