"""KDE Plasma on Wayland as its session starts it, headless: kwin_wayland on one output (wayland.Kwin
says where it renders), the activity manager, then plasmashell with its desktop and panel, on the session bus
of their own. A few files lie on the desktop. Plasma 5.27 and 6.3 alike."""

import json
import pathlib

import dbus

from harness.waiting import wait_until
from harness.wayland import Kwin

ACTIVITY_MANAGER = "/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd"
DESKTOP_FILES = ("notes.txt", "plans.txt", "todo.txt")


class Plasma(Kwin):
    """kwin, then plasmashell on demand (start_shell), as startplasma-wayland's session does."""

    def _start_compositor(self):
        super()._start_compositor()
        home = pathlib.Path(self.env["HOME"])
        (home / "Desktop").mkdir()
        for name in DESKTOP_FILES:
            (home / "Desktop" / name).write_text("")
        self.env.update(XDG_CURRENT_DESKTOP="KDE", KDE_SESSION_VERSION=str(self.version[0]), KDE_FULL_SESSION="true",
                        XDG_SESSION_TYPE="wayland")
        self.bus = dbus.bus.BusConnection(self.env["DBUS_SESSION_BUS_ADDRESS"])
        self.shell = None

    def start_shell(self):
        """The activity manager, then plasmashell; returns once the shell answers its scripting interface."""
        shell_env = dict(self.env, QT_QPA_PLATFORM="wayland")
        if not self.bus.name_has_owner("org.kde.ActivityManager"):
            self.spawn([ACTIVITY_MANAGER], log="kactivitymanagerd", env=shell_env)
            wait_until(lambda: self.bus.name_has_owner("org.kde.ActivityManager"), 20, "the activity manager")
        self.shell = self.spawn(["plasmashell", "--no-respawn"], log="plasmashell", env=shell_env)
        wait_until(lambda: self.bus.name_has_owner("org.kde.plasmashell") or self.shell.poll() is not None, 30,
                   "plasmashell on the bus")
        assert self.shell.poll() is None, (self.root / "plasmashell.out").read_text()[-2000:]
        wait_until(lambda: self.desktops(), 30, "Plasma's desktop")

    def stop_shell(self):
        self.shell.terminate()
        self.shell.wait(timeout=20)
        wait_until(lambda: not self.bus.name_has_owner("org.kde.plasmashell"), 10, "plasmashell gone from the bus")

    def evaluate(self, script):
        shell = dbus.Interface(self.bus.get_object("org.kde.plasmashell", "/PlasmaShell"), "org.kde.PlasmaShell")
        return str(shell.evaluateScript(script))

    def desktops(self):
        """How many desktops plasmashell shows, none before it has loaded them."""
        try:
            return int(self.evaluate("print(desktops().length)"))
        except dbus.exceptions.DBusException:
            return 0  # the shell owns its name before it loads its desktop

    def close_windows_titled(self, title):
        self.run_script(f"{self.ALL_WINDOWS}.filter(w => w.caption == {json.dumps(title)})"
                        ".forEach(w => w.closeWindow());")

    def close(self):
        try:
            # plasmashell first, as a session ends: plasmashell 6.3 aborts in libdbus, and starts its crash
            # reporter, when the bus and kwin go while it shuts down.
            if getattr(self, "shell", None) and self.shell.poll() is None:
                self.stop_shell()
        finally:
            if getattr(self, "bus", None):
                self.bus.close()
            super().close()
