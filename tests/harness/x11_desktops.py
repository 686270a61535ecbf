"""The X11 desktops as their sessions start them: window manager, settings daemon, panel and icon host.
Each entry says which programs it needs, how to start it in a session, whose desktop window hides the
wallpaper (none where the wallpaper stands behind the icons in view), and how to read its version; an
X11DesktopSession starts one on a private Xvfb."""

import dataclasses
import pathlib
import re
import shlex
import subprocess

from harness.services import DesktopServices
from harness.waiting import wait_until
from harness.x11 import XSession, desktop_window_of


def wait_for_window_manager(session, timeout=20):
    wait_until(lambda: "window id" in session.xprop_root("_NET_SUPPORTING_WM_CHECK"), timeout, "the window manager")


def desktop_icons(session):
    """Two files in ~/Desktop, so that an icon host has icons to draw."""
    desktop = session.root / "home" / "Desktop"
    desktop.mkdir(exist_ok=True)
    for name in ("notes.txt", "photo.png"):
        (desktop / name).write_text("an icon on the desktop\n")


def autostart_command(name):
    """The command of a session's autostart entry, as the session starts it: Debian 13 keeps some daemons in
    /usr/libexec, off the PATH. The bare name where no such entry is installed."""
    entry = pathlib.Path("/etc/xdg/autostart") / f"{name}.desktop"
    if not entry.exists():
        return [name]
    return shlex.split(re.search(r"^Exec=(.*)$", entry.read_text(), re.MULTILINE).group(1))


def package_version(package):
    shown = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True).stdout
    return re.sub(r"[-+].*", "", shown)


@dataclasses.dataclass
class X11Desktop:
    name: str
    programs: list            # what must be installed
    commands: list            # (command, log name, ready) started in this order, each waited for by `ready`
    icon_host: str = None     # WM_CLASS of the desktop window that paints over the wallpaper
    icon_host_name: str = None  # what Velmo's note calls it
    has_icons: bool = False   # an icon host whose icons stand in front of the scene
    tiling: bool = False      # the window manager tiles ordinary windows
    tray_in_top_panel: bool = False  # a panel along the top draws the tray's icon from the item's icon name
    system_tray: str = None   # WM_CLASS of the bar whose X11 system tray shows an item that falls back to it,
                              # "" where nothing owns the tray; None where it is not checked
    stacking_way: str = "desktop window"
    package: str = ""         # whose version the session table gives
    settings: list = dataclasses.field(default_factory=list)  # gsettings the session needs beforehand
    session_name: str = ""    # XDG_CURRENT_DESKTOP, as the display manager sets it for the whole session
    after_wallpaper: list = dataclasses.field(default_factory=list)  # started once Velmo is up, as at login
    lets_wallpaper_through: list = None  # docs/desktops.md's command that takes an opaque icon host's desktop away
    restarts_icon_host: list = None      # docs/desktops.md's commands that start a see-through icon host again

    def start(self, session):
        desktop_icons(session)
        # A display manager says so for every X11 session; muffin 6.4 refuses to start without it.
        session.env.update(XDG_SESSION_TYPE="x11")
        if self.session_name:
            session.env.update(XDG_CURRENT_DESKTOP=self.session_name, XDG_SESSION_DESKTOP=self.session_name.lower().removeprefix("x-"),
                               DESKTOP_SESSION=self.session_name.lower().removeprefix("x-"))
        for schema, key, value in self.settings:
            session.run(["gsettings", "set", schema, key, value])
        self._run(session, self.commands)

    def start_after_wallpaper(self, session):
        self._run(session, self.after_wallpaper)

    @staticmethod
    def _run(session, commands):
        for command, log, ready in commands:
            session.spawn(command(session) if callable(command) else command, log=log)
            if ready:
                ready(session)

    def version(self):
        return package_version(self.package)


def system_tray_holds_the_leaf(session, bar_class):
    """Whether a window of the item (named by its indicator's id) lies in a window of `bar_class`."""
    tree = session.run(["xwininfo", "-root", "-tree"]).stdout.splitlines()
    for index, line in enumerate(tree):
        if f'"{bar_class}")' not in line:
            continue
        depth = len(line) - len(line.lstrip())
        for inner in tree[index + 1:]:
            if inner.strip() and len(inner) - len(inner.lstrip()) <= depth:
                break
            if '("app.velmo.wallpaper" ' in inner:
                return True
    return False


def i3_config(session):
    config = session.root / "i3.config"
    # The first line tells i3 the file is in its current format, so that it does not try to migrate it.
    config.write_text("# i3 config file (v4)\nfont pango:monospace 8\nbar {\n  status_command i3status\n}\n")
    return ["i3", "-c", str(config)]


DESKTOPS = {
    "xfce": X11Desktop(
        "XFCE", ["xfwm4", "xfsettingsd", "xfce4-panel", "xfdesktop"],
        [(["xfsettingsd", "--no-daemon"], "xfsettingsd", None),
         (["xfwm4", "--replace"], "xfwm4", wait_for_window_manager),
         (["xfce4-panel"], "xfce4-panel", None),
         (["xfdesktop"], "xfdesktop", lambda s: desktop_window_of(s, "Xfdesktop", 30))],
        icon_host="Xfdesktop", icon_host_name="xfdesktop", stacking_way="override-redirect", package="xfwm4", session_name="XFCE",
        lets_wallpaper_through=["xfdesktop", "--quit"]),
    "mate": X11Desktop(
        "MATE", ["marco", autostart_command("mate-settings-daemon")[0], "mate-panel", "caja"],
        [(autostart_command("mate-settings-daemon"), "mate-settings-daemon", None),
         (["marco", "--replace"], "marco", wait_for_window_manager),
         (["mate-panel"], "mate-panel", None),
         (["caja", "-n", "--force-desktop"], "caja", lambda s: desktop_window_of(s, "Caja", 30))],
        icon_host="Caja", icon_host_name="caja", package="marco", session_name="MATE",
        tray_in_top_panel=True,
        lets_wallpaper_through=["gsettings", "set", "org.mate.background", "show-desktop-icons", "false"]),
    "cinnamon": X11Desktop(
        "Cinnamon", ["cinnamon", "nemo-desktop"],
        [(["cinnamon", "--replace"], "cinnamon", lambda s: wait_for_window_manager(s, 60))],
        # nemo-desktop and Velmo start together at login; muffin paints desktop windows in the order they
        # were mapped, so nemo's transparent window goes over the wallpaper when it comes second. It then
        # draws its icons only with Velmo among its ignored desktop handlers, as the README tells. The
        # tests run as root, which nemo-desktop refuses unless told to treat it as anyone.
        after_wallpaper=[(["nemo-desktop"], "nemo-desktop", lambda s: desktop_window_of(s, "Nemo-desktop", 30))],
        settings=[("org.nemo.preferences", "treat-root-as-normal", "true"),
                  ("org.nemo.desktop", "ignored-desktop-handlers", "['conky', 'velmo']")],
        has_icons=True, package="cinnamon", session_name="X-Cinnamon",
        restarts_icon_host=[["nemo-desktop", "--quit"], ["nemo-desktop"]]),
    "lxqt": X11Desktop(
        "LXQt", ["openbox", "pcmanfm-qt"],
        [(["openbox"], "openbox", wait_for_window_manager),
         (["pcmanfm-qt", "--desktop"], "pcmanfm-qt", lambda s: desktop_window_of(s, "pcmanfm-qt", 30))],
        icon_host="pcmanfm-qt", icon_host_name="pcmanfm-qt", package="pcmanfm-qt", session_name="LXQt",
        system_tray="",
        lets_wallpaper_through=["pcmanfm-qt", "--desktop-off"]),
    "i3": X11Desktop(
        "i3", ["i3", "i3bar", "i3status"], [(i3_config, "i3", wait_for_window_manager)],
        tiling=True, stacking_way="override-redirect", package="i3-wm", session_name="i3", system_tray="i3bar"),
    "xmonad": X11Desktop(
        "xmonad", ["xmonad"], [(["xmonad"], "xmonad", None)],
        tiling=True, stacking_way="override-redirect", package="xmonad", system_tray=""),
}


class X11DesktopSession(XSession):
    """Xvfb, a session bus with a tray host, a system bus with mocked services, and the desktop's own
    programs as `spec` (an X11Desktop) starts them."""

    def __init__(self, root, spec):
        self.spec = spec
        super().__init__(root)

    def _start_desktop(self):
        self.services = DesktopServices(self)
        self.spec.start(self)

    def close(self):
        services = getattr(self, "services", None)
        if services:
            services.close()
        super().close()
