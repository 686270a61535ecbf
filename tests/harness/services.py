"""Stand-ins for the desktop's D-Bus services: python-dbusmock servers (UPower, logind, power-profiles-daemon
on a private system bus), and with a tray host (tray.py) all that a session offers the app."""

import importlib.util
import json
import os

import dbus

from harness.buses import start_bus_daemon
from harness.mocks import mock_object, spawn_mock
from harness.processes import stop_processes
from harness.tray import registered_menu, start_watcher

LOGIND = "org.freedesktop.login1"
SESSION_ID = "e2e"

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
        self.watcher_process, self.watcher = start_watcher(self.session_bus, session.env)
        session.processes.append(self.watcher_process)
        self.system = SystemServices(session.env)
        session.env.update(self.system.client_env())

    def stop_watcher(self):
        """The tray host leaves the bus, as on a desktop that runs no StatusNotifierWatcher."""
        stop_processes([self.watcher_process])

    def menu(self, app):
        """The tray menu that `app` exports."""
        return registered_menu(self.watcher, self.session_bus, app.process.pid)

    def close(self):
        self.system.close()
        self.session_bus.close()
