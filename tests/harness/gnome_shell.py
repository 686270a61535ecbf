"""GNOME Shell headless on a virtual monitor, as a GNOME session runs it: the shell is the Wayland
compositor and starts XWayland; logind comes from a mocked private system bus, settings from a key file
(there is no dconf service here). Velmo's shell extension is installed in the home's data folder."""

import contextlib
import os
import pathlib
import re
import shutil
import subprocess

import dbus
import pytest

from harness.paths import REPO
from harness.pixels import read_ppm
from harness.processes import end_group
from harness.mocks import mock_object, spawn_mock
from harness.services import SystemServices
from harness.waiting import wait_until
from harness.wayland import Mutter

EXTENSION_UUID = "wallpaper@velmo.app"
# The extension as the build made it for the GNOME Shell found there.
EXTENSION_SOURCE = pathlib.Path(os.environ.get("VELMO_SHELL_EXTENSION",
                                               REPO / "build" / "packaging" / "gnome-shell" / EXTENSION_UUID))
# logind's folder of seats: only where it exists does the shell take systemd to run the machine, ask logind
# (the mocked one) for its session and offer a lock screen. A container's own /run has none.
LOGIND_SEATS = pathlib.Path("/run/systemd/seats")


def missing_folders(path):
    """The folder and those of its parents that do not exist yet, the deepest first."""
    return [folder for folder in (path, *path.parents) if not folder.exists()]


def remove_if_empty(folders):
    """Removes the folders, the deepest first, but leaves one that another run has put something in by now."""
    for folder in folders:
        with contextlib.suppress(OSError):
            folder.rmdir()


class UserUnit:
    """A cgroup named as a unit of the user's systemd instance, in a slice of its own for this run: what
    the shell reads to learn that a systemd session runs it."""

    def __init__(self, name):
        mounts = [line.split() for line in pathlib.Path("/proc/self/mounts").read_text().splitlines()]
        hierarchy = next((fields[1] for fields in mounts if fields[2] == "cgroup2"), None)
        if hierarchy is None:
            raise FileNotFoundError("no cgroup2 hierarchy is mounted")
        uid = os.getuid()
        self.slice = pathlib.Path(hierarchy, "user.slice", f"user-{uid}.slice", f"user@{uid}.service",
                                  f"velmo-e2e-{os.getpid()}.slice")
        # The user's folders this run makes, the deepest first.
        self.user_folders = missing_folders(self.slice.parent)
        self.path = self.slice / name
        self.path.mkdir(parents=True)

    def enter(self):
        """Moves the calling process (the shell, just forked) into the unit."""
        (self.path / "cgroup.procs").write_text(str(os.getpid()))

    def remove(self):
        """Removes the unit and its slice once their processes have ended, and the user's folders this run
        made unless another run has a slice in them by now."""
        self.path.rmdir()
        self.slice.rmdir()
        remove_if_empty(self.user_folders)


class GnomeShell(Mutter):
    """gnome-shell --headless --wayland --virtual-monitor WxH, with Velmo's extension installed but not
    yet enabled."""

    def _start_bus(self):
        """A session bus that starts on demand only the two services of the shell that the tests use:
        the others (the screencast service above all, which waits for PipeWire) slow the shell's start or
        hang it."""
        services = self.root / "bus-services"
        services.mkdir()
        for name in ("org.gnome.Shell.Extensions", "org.gnome.ScreenSaver"):
            shutil.copy(f"/usr/share/dbus-1/services/{name}.service", services)
        config = self.root / "session-bus.conf"
        config.write_text(f"""<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <servicedir>{services}</servicedir>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
    <allow own="*"/></policy>
</busconfig>
""")
        super()._start_bus(config)

    def _start_compositor(self):
        self.system = SystemServices(self.env)
        # The shell has a lock screen only where GDM answers on the system bus and logind's seats folder exists.
        gdm = "org.gnome.DisplayManager"
        self.system.processes.append(spawn_mock(["--system", gdm, "/org/gnome/DisplayManager/Manager", f"{gdm}.Manager"],
                                                gdm, self.system.bus, dict(self.env, **self.system.client_env())))
        mock_object(self.system.bus, gdm, "/org/gnome/DisplayManager/Manager").AddProperty(f"{gdm}.Manager", "Version",
                                                                                           "43.0")
        self.env.update(self.system.client_env(), GSETTINGS_BACKEND="keyfile", XDG_CURRENT_DESKTOP="GNOME")
        # A plain colour for the desktop and lock screen backgrounds: Debian's GNOME wallpaper is a WebP
        # image that no installed loader reads, and a lock screen waiting for it never starts the shell.
        settings = pathlib.Path(self.env["XDG_CONFIG_HOME"]) / "glib-2.0" / "settings"
        settings.mkdir(parents=True)
        (settings / "keyfile").write_text("[org/gnome/desktop/background]\npicture-options='none'\n"
                                          "[org/gnome/desktop/screensaver]\npicture-options='none'\n")
        extensions = pathlib.Path(self.env["XDG_DATA_HOME"]) / "gnome-shell" / "extensions"
        shutil.copytree(EXTENSION_SOURCE, extensions / EXTENSION_UUID)
        self.bus = dbus.bus.BusConnection(self.env["DBUS_SESSION_BUS_ADDRESS"])
        self._stand_in_for_systemd()
        # In a process group of its own, which XWayland and the shell's helpers join: all of it ends with it.
        shell = self.spawn(["gnome-shell", "--headless", "--wayland", "--virtual-monitor",
                            f"{self.screen[0]}x{self.screen[1]}"], log="mutter", start_new_session=True,
                           preexec_fn=self.unit.enter)
        self.shell_group = shell.pid
        self._wait_for_display(shell)
        wait_until(lambda: "GNOME Shell started" in self.output("mutter"), 30, "GNOME Shell to start")
        wait_until(lambda: self.bus.name_has_owner("org.gnome.Shell"), 20, "GNOME Shell on the bus")
        # The shell takes screenshots only for the callers it knows; the tests take that caller's name.
        self.bus.request_name("org.gnome.Screenshot")
        # A session starts in the overview; the tests start on the desktop.
        wait_until(lambda: self.overview_active(), 60, "the overview of a new session")
        self.set_overview(False)
        wait_until(lambda: not self.overview_active(), 10, "the overview to close")
        # The session's own services start GNOME's screen saver service on the bus (it is activated on
        # demand and forwards the shell's lock screen); here the first question does.
        self.screen_saver().GetActive()

    def _stand_in_for_systemd(self):
        """The shell as a GNOME session runs it: in a unit of the user's systemd, which here is a cgroup of
        that name, with systemd's manager on the session bus answering that every unit asked about exists and
        starting nothing. Outside a unit the shell starts the input method daemon itself, with a JavaScript
        callback to run in the forked child, and that child now and then deadlocks on a lock another thread
        of the shell held at the fork. In a unit it leaves the daemon to its own unit, as in a real session.
        logind's seats folder is made for the run where the machine has none."""
        try:
            self.unit = UserUnit("org.gnome.Shell@wayland.service")
        except OSError as error:
            self.close()
            pytest.skip(f"no cgroup to run GNOME Shell in as a unit of the user's systemd: {error}")
        self.logind_folders = missing_folders(LOGIND_SEATS)
        try:
            LOGIND_SEATS.mkdir(parents=True, exist_ok=True)
        except OSError as error:
            self.close()
            pytest.skip(f"no {LOGIND_SEATS} to show GNOME Shell that logind runs: {error}")
        systemd = "org.freedesktop.systemd1"
        self.processes.append(spawn_mock(["--session", systemd, "/org/freedesktop/systemd1", f"{systemd}.Manager"],
                                         systemd, self.bus, self.env))
        # The unit's path as systemd escapes it: every character but letters and digits as _ and its hex.
        unit_path = ("'/org/freedesktop/systemd1/unit/' + "
                     "''.join(c if c.isalnum() else '_%02x' % ord(c) for c in args[0])")
        # XWayland's services (started and stopped with XWayland as units) have nothing to start here: the
        # job is done at once, and the shell, which waits for that, learns it after the answer to its call.
        job = ("ret = dbus.ObjectPath('/org/freedesktop/systemd1/job/1')\n"
               "from gi.repository import GLib\n"
               "GLib.idle_add(lambda mock=self, job=ret, unit=args[0]: mock.EmitSignal("
               "'org.freedesktop.systemd1.Manager', 'JobRemoved', 'uoss', [dbus.UInt32(1), job, unit, 'done']))")
        mock_object(self.bus, systemd, "/org/freedesktop/systemd1").AddMethods(f"{systemd}.Manager", [
            ("GetUnit", "s", "o", f"ret = dbus.ObjectPath({unit_path})"),
            ("StartUnit", "ss", "o", job), ("StopUnit", "ss", "o", job)])

    def enable_extension(self):
        """Enables the extension as the README and docs/desktops.md say, and returns its state once the shell runs it: ENABLED
        up to GNOME Shell 44, ACTIVE from 45 on."""
        self.run(["gnome-extensions", "enable", EXTENSION_UUID])
        return wait_until(lambda: re.search(r"State: (ENABLED|ACTIVE)",
                                            self.run(["gnome-extensions", "info", EXTENSION_UUID]).stdout), 10,
                          "the extension to be enabled").group(1)

    def extension_complaints(self):
        """The entries of the shell's log whose stack runs through the extension's code: its errors and
        warnings."""
        return [entry for entry in self.output("mutter").split("\n\n") if f"/{EXTENSION_UUID}/" in entry]

    def version(self):
        """GNOME Shell's major version."""
        return int(re.search(r"GNOME Shell (\d+)", self.run(["gnome-shell", "--version"]).stdout).group(1))

    def shell(self, path, interface):
        return dbus.Interface(self.bus.get_object("org.gnome.Shell", path), interface)

    def overview_active(self):
        try:
            return bool(self.shell("/org/gnome/Shell", dbus.PROPERTIES_IFACE).Get("org.gnome.Shell", "OverviewActive"))
        except dbus.exceptions.DBusException:
            return False  # the shell owns its name before it exports its objects

    def set_overview(self, active):
        self.shell("/org/gnome/Shell", dbus.PROPERTIES_IFACE).Set("org.gnome.Shell", "OverviewActive", active)

    def screen_saver(self):
        return dbus.Interface(self.bus.get_object("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"),
                              "org.gnome.ScreenSaver")

    def set_power_save_mode(self, mode):
        config = dbus.Interface(self.bus.get_object("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig"),
                                dbus.PROPERTIES_IFACE)
        config.Set("org.gnome.Mutter.DisplayConfig", "PowerSaveMode", dbus.Int32(mode))

    def screenshot(self, name="shot"):
        """What the shell shows, through its own screenshot interface, as (width, height, rgb bytes)."""
        path = self.root / f"{name}.png"
        taken, _ = self.shell("/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot").Screenshot(
            False, False, str(path))
        assert taken, "the shell took no screenshot"
        return read_ppm(subprocess.run(["convert", str(path), "-depth", "8", "ppm:-"], check=True,
                                       capture_output=True, timeout=30).stdout)

    def close(self):
        if getattr(self, "bus", None):
            self.bus.close()
        if getattr(self, "shell_group", None):
            end_group(self.shell_group)
        super().close()
        if getattr(self, "system", None):
            self.system.close()
        if getattr(self, "unit", None):
            self.unit.remove()
            self.unit = None
        remove_if_empty(getattr(self, "logind_folders", []))
        self.logind_folders = []
