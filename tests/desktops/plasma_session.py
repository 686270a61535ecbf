"""KDE Plasma on Wayland as its session starts it, headless: kwin_wayland on a virtual output, the
activity manager, then plasmashell with its desktop and panel, on the session bus of their own. Velmo's
Plasma wallpaper is installed in the home's data folder and a few files lie on the desktop."""

import os
import pathlib
import shutil

import dbus

from sessions import wait_until
from wayland_sessions import Kwin

HERE = pathlib.Path(__file__).parent
WALLPAPER_ID = "app.velmo.wallpaper"
WALLPAPER_SOURCE = pathlib.Path(os.environ.get("VELMO_PLASMA_WALLPAPER",
                                               HERE.parent.parent / "packaging" / "plasma" / WALLPAPER_ID))
ACTIVITY_MANAGER = "/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd"
DESKTOP_FILES = ("notes.txt", "plans.txt", "todo.txt")


def choose_wallpaper_script(plugin):
    """What the README gives to choose a wallpaper for every desktop of Plasma's."""
    return f'desktops().forEach(d => {{ d.wallpaperPlugin = "{plugin}"; }})'


class Plasma(Kwin):
    """kwin --virtual, then plasmashell on demand (start_shell), as startplasma-wayland's session does."""

    def _start_compositor(self):
        super()._start_compositor()
        home = pathlib.Path(self.env["HOME"])
        (home / "Desktop").mkdir()
        for name in DESKTOP_FILES:
            (home / "Desktop" / name).write_text("")
        shutil.copytree(WALLPAPER_SOURCE, pathlib.Path(self.env["XDG_DATA_HOME"]) / "plasma" / "wallpapers" / WALLPAPER_ID)
        self.env.update(XDG_CURRENT_DESKTOP="KDE", KDE_SESSION_VERSION="5", KDE_FULL_SESSION="true",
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
        wait_until(lambda: self.desktop_wallpapers(), 30, "Plasma's desktop")

    def stop_shell(self):
        self.shell.terminate()
        self.shell.wait(timeout=20)
        wait_until(lambda: not self.bus.name_has_owner("org.kde.plasmashell"), 10, "plasmashell gone from the bus")

    def evaluate(self, script):
        shell = dbus.Interface(self.bus.get_object("org.kde.plasmashell", "/PlasmaShell"), "org.kde.PlasmaShell")
        return str(shell.evaluateScript(script))

    def desktop_wallpapers(self):
        try:
            return self.evaluate('print(desktops().map(d => d.wallpaperPlugin).join(" "))').split()
        except dbus.exceptions.DBusException:
            return []  # the shell owns its name before it loads its desktop

    def choose_wallpaper(self, plugin):
        """Chooses it and waits until the shell has saved the choice, which it loads when it starts."""
        self.evaluate(choose_wallpaper_script(plugin))
        layout = pathlib.Path(self.env["XDG_CONFIG_HOME"]) / "plasma-org.kde.plasma.desktop-appletsrc"
        wait_until(lambda: layout.exists() and f"wallpaperplugin={plugin}\n" in layout.read_text(), 30,
                   "the shell to save the wallpaper chosen")

    def close(self):
        if getattr(self, "bus", None):
            self.bus.close()
        super().close()
