"""The tray as a host sees it: a StatusNotifierWatcher stand-in, so that an indicator exports its menu, and
that menu read and clicked the way a tray host does it (com.canonical.dbusmenu)."""

import time

import dbus

from harness.mocks import mock_object, spawn_mock

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
DBUSMENU = "com.canonical.dbusmenu"


def start_watcher(bus, env):
    """A StatusNotifierWatcher with a host, so that indicators export themselves instead of falling back."""
    process = spawn_mock(["--session", WATCHER, "/StatusNotifierWatcher", WATCHER], WATCHER, bus, env)
    watcher = mock_object(bus, WATCHER, "/StatusNotifierWatcher")
    watcher.AddMethods(WATCHER, [("RegisterStatusNotifierItem", "s", "", ""),
                                 ("RegisterStatusNotifierHost", "s", "", "")])
    watcher.AddProperties(WATCHER, {"IsStatusNotifierHostRegistered": True, "ProtocolVersion": dbus.Int32(0),
                                    "RegisteredStatusNotifierItems": dbus.Array([], signature="s")})
    return process, watcher


def registered_menu(watcher, bus, pid, timeout=10.0):
    """The exported menu of the item that process `pid` registered with the watcher."""
    daemon = dbus.Interface(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"), "org.freedesktop.DBus")
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        paths = {str(args[0]) for _, method, args in watcher.GetCalls() if method == "RegisterStatusNotifierItem"}
        owners = [name for name in bus.list_names() if name.startswith(":")
                  and daemon.GetConnectionUnixProcessID(name) == pid]
        for owner in owners:
            for path in paths:
                try:
                    return ExportedMenu(bus, owner, path)
                except dbus.exceptions.DBusException:
                    pass  # another connection of the process, or an item path of another process
        time.sleep(0.1)
    raise AssertionError(f"process {pid} never registered a tray item")


class ExportedMenu:
    """A tray item's menu as a host sees it."""

    def __init__(self, bus, owner, item_path):
        item = bus.get_object(owner, item_path)
        self.properties = dbus.Interface(item, dbus.PROPERTIES_IFACE)
        self.owner = owner
        self.menu_path = str(self.properties.Get(ITEM, "Menu"))
        self.menu = dbus.Interface(bus.get_object(owner, self.menu_path), DBUSMENU)

    def item(self, name):
        return self.properties.Get(ITEM, name)

    def entries(self, parent=0):
        """(id, properties) of the children of the root (or of the entry `parent`), in order."""
        _, (_, _, children) = self.menu.GetLayout(parent, -1, dbus.Array([], signature="s"))
        return [(int(child[0]), {str(k): v for k, v in child[1].items()}) for child in children]

    def submenu(self, label):
        """(id, properties) of the entries in the submenu of the entry labelled `label`."""
        return self.entries(self.id_of(label))

    def click_in(self, submenu, label):
        entry_id = next(i for i, props in self.submenu(submenu) if props.get("label") == label)
        self.menu.Event(entry_id, "clicked", dbus.String("", variant_level=1), dbus.UInt32(0))

    def id_of(self, label):
        return next(i for i, props in self.entries() if props.get("label") == label)

    def entry(self, label):
        return next(props for _, props in self.entries() if props.get("label") == label)

    def labels(self):
        return [str(props.get("label", "")) for _, props in self.entries()]

    def is_checked(self, label):
        entry = self.entry(label)
        return entry.get("toggle-type") == "checkmark" and int(entry.get("toggle-state", 0)) == 1

    def open(self):
        """What a host does before it shows the menu."""
        self.menu.AboutToShow(0)

    def click(self, label, expect_reply=True):
        """Clicks the entry as a host does. An entry that ends the app may end it before it answers, so
        its click is sent without waiting for the reply; messages on one connection keep their order."""
        self.menu.Event(self.id_of(label), "clicked", dbus.String("", variant_level=1), dbus.UInt32(0),
                        ignore_reply=not expect_reply)
