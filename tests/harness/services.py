"""Stand-ins for the desktop's D-Bus services: python-dbusmock servers (UPower, logind, power-profiles-daemon
on a private system bus), a StatusNotifierWatcher so that an indicator exports its menu, and that menu read
and clicked the way a tray host does it (com.canonical.dbusmenu)."""

import importlib.util
import json
import os
import subprocess
import time

import dbus
import dbusmock

from harness.buses import start_bus_daemon
from harness.paths import PYTHON
from harness.processes import stop_processes

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
DBUSMENU = "com.canonical.dbusmenu"
LOGIND = "org.freedesktop.login1"
SESSION_ID = "e2e"


def spawn_mock(arguments, bus_name, bus, env, timeout=10.0):
    """Starts `python3 -m dbusmock` with `arguments` and waits until it owns `bus_name` on `bus`."""
    process = subprocess.Popen([PYTHON, "-m", "dbusmock", *arguments], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + timeout
    while not bus.name_has_owner(bus_name):
        if process.poll() is not None or time.monotonic() > deadline:
            process.kill()
            raise AssertionError(f"dbusmock {' '.join(arguments)} never owned {bus_name}")
        time.sleep(0.05)
    return process


def mock_object(bus, name, path):
    return dbus.Interface(bus.get_object(name, path), dbusmock.MOCK_IFACE)


# power-profiles-daemon answers, from 0.20 on (Debian 13), both as org.freedesktop.UPower.PowerProfiles, which
# GLib 2.80 and later watch, and as net.hadess.PowerProfiles, which older GLibs watch and Velmo reads the
# daemon's reasons for degraded performance from; 0.12 (Debian 12) only by the second name. Each release's
# python-dbusmock has a template for each name its daemon answers by.
POWER_PROFILES_NAMES = [(template, name, path) for template, name, path in (
    ("power_profiles_daemon", "net.hadess.PowerProfiles", "/net/hadess/PowerProfiles"),
    ("upower_power_profiles_daemon", "org.freedesktop.UPower.PowerProfiles", "/org/freedesktop/UPower/PowerProfiles"),
) if importlib.util.find_spec(f"dbusmock.templates.{template}")]


class PowerProfiles:
    """power-profiles-daemon mocked under each of its names, which share one state as the daemon's do.
    `start(template, name, path)` starts one mock and returns its object."""

    def __init__(self, start):
        self.mocks = [(start(template, name, path), name) for template, name, path in POWER_PROFILES_NAMES]

    def set(self, prop, value):
        for mock, interface in self.mocks:
            mock.Set(interface, prop, value, dbus_interface=dbus.PROPERTIES_IFACE)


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
        menu_path = self.properties.Get(ITEM, "Menu")
        self.menu = dbus.Interface(bus.get_object(owner, menu_path), DBUSMENU)

    def item(self, name):
        return self.properties.Get(ITEM, name)

    def entries(self, parent=0):
        """(id, properties) of the children of the root (or of the entry `parent`), in order."""
        _, (_, _, children) = self.menu.GetLayout(parent, -1, dbus.Array([], signature="s"))
        return [(int(child[0]), {str(k): v for k, v in child[1].items()}) for child in children]

    def submenu(self, label):
        """(id, properties) of the entries in the submenu of the entry labelled `label`."""
        return self.entries(next(i for i, props in self.entries() if props.get("label") == label))

    def click_in(self, submenu, label):
        entry_id = next(i for i, props in self.submenu(submenu) if props.get("label") == label)
        self.menu.Event(entry_id, "clicked", dbus.String("", variant_level=1), dbus.UInt32(0))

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
        entry_id = next(i for i, props in self.entries() if props.get("label") == label)
        self.menu.Event(entry_id, "clicked", dbus.String("", variant_level=1), dbus.UInt32(0),
                        ignore_reply=not expect_reply)


class SystemServices:
    """A private system bus with mocked UPower, logind (with one active session) and power-profiles-daemon."""

    def __init__(self, env):
        daemon, self.address = start_bus_daemon(env)
        self.processes = [daemon]
        self.bus = dbus.bus.BusConnection(self.address)
        mock_env = dict(env, DBUS_SYSTEM_BUS_ADDRESS=self.address)
        try:
            self.upower = self._template("upower", "org.freedesktop.UPower", "/org/freedesktop/UPower", mock_env,
                                         {"OnBattery": False})
            self.upower_process = self.processes[-1]
            self.logind = self._template("logind", LOGIND, "/org/freedesktop/login1", mock_env)
            self.profiles = PowerProfiles(lambda template, name, path: self._template(template, name, path, mock_env))
            self.session_path = self.logind.AddSession(SESSION_ID, "seat0", dbus.UInt32(os.getuid()), "user", True)
        except BaseException:
            self.close()
            raise

    def _template(self, template, name, path, env, parameters=None):
        arguments = ["--system", "-t", template, "-p", json.dumps(parameters or {})]
        self.processes.append(spawn_mock(arguments, name, self.bus, env))
        return mock_object(self.bus, name, path)

    def stop_upower(self):
        """UPower leaves the bus, as when it is stopped or crashes."""
        stop_processes([self.upower_process])

    def client_env(self):
        """What a client needs to find these services and its session among them."""
        return {"DBUS_SYSTEM_BUS_ADDRESS": self.address, "XDG_SESSION_ID": SESSION_ID}

    @staticmethod
    def _set(mock, interface, name, value):
        mock.Set(interface, name, value, dbus_interface=dbus.PROPERTIES_IFACE)

    def set_on_battery(self, on_battery):
        self._set(self.upower, "org.freedesktop.UPower", "OnBattery", on_battery)

    def set_profile(self, profile):
        self.profiles.set("ActiveProfile", profile)

    def set_degraded_performance(self, reasons):
        self.profiles.set("PerformanceDegraded", reasons)

    def set_session_active(self, active):
        session = self.bus.get_object(LOGIND, self.session_path)
        session.Set("org.freedesktop.login1.Session", "Active", active, dbus_interface=dbus.PROPERTIES_IFACE)

    def prepare_for_sleep(self, starting):
        self.logind.EmitSignal("org.freedesktop.login1.Manager", "PrepareForSleep", "b", [starting])

    def close(self):
        stop_processes(self.processes)


class DesktopServices:
    """The desktop's bus services for the app in a session: a tray host on the session bus, and a system bus
    with mocked power, login and power-profile services. Clients started after it find them."""

    def __init__(self, session):
        self.session_bus = dbus.bus.BusConnection(session.env["DBUS_SESSION_BUS_ADDRESS"])
        watcher_process, self.watcher = start_watcher(self.session_bus, session.env)
        session.processes.append(watcher_process)
        self.system = SystemServices(session.env)
        session.env.update(self.system.client_env())

    def menu(self, app):
        """The tray menu that `app` exports."""
        return registered_menu(self.watcher, self.session_bus, app.process.pid)

    def close(self):
        self.system.close()
        self.session_bus.close()
