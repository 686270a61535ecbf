"""X11: a private Xvfb, the X helpers the tests read windows with, and metacity's desktop on it."""

import os
import re
import subprocess

from harness.paths import PYTHON
from harness.session import SCREEN, Session
from harness.waiting import wait_until


def start_xvfb(screen, env=None, output=subprocess.DEVNULL):
    """A new Xvfb of one screen of that size, and its display name. Xvfb picks a free display number
    itself and names it on a pipe, so tests running in parallel never race for one."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{screen[0]}x{screen[1]}x24",
                               "-nolisten", "tcp", "-noreset"],
                              env=env, stdout=output, stderr=subprocess.STDOUT, pass_fds=[write_end])
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        server.wait()
        raise RuntimeError("could not start Xvfb")
    return server, f":{number}"


def window_pixels(env, window, size):
    """The pixels of an X window (or of "root") of that size as (width, height, rgb bytes)."""
    data = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"], env=env, check=True,
                          capture_output=True, timeout=30).stdout
    assert len(data) == size[0] * size[1] * 3
    return size[0], size[1], data


def window_geometry(session, window):
    """(x, y, width, height) of an X window on its screen."""
    info = session.run(["xwininfo", *(["-root"] if window == "root" else ["-id", str(window)])]).stdout
    fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    return tuple(int(fields[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def desktop_window_of(session, program, timeout=20):
    """The X id of the first desktop-type window whose WM_CLASS names `program`, once there is one."""
    def find():
        for window in session.stacking():
            text = session.run(["xprop", "-id", hex(window), "WM_CLASS", "_NET_WM_WINDOW_TYPE"], check=False).stdout
            if f'"{program}"' in text and "_NET_WM_WINDOW_TYPE_DESKTOP" in text:
                return window
        return None
    return wait_until(find, timeout, f"the desktop window of {program}")


class XSession(Session):
    """A session on a private Xvfb of its own, read with the X tools; a subclass starts the window manager
    (`_start_desktop`)."""

    def __init__(self, root, screen=SCREEN):
        super().__init__(root, screen)
        try:
            with open(self.root / "xvfb.out", "ab") as log:
                server, self.env["DISPLAY"] = start_xvfb(self.screen, self.env, log)
            self.processes.append(server)
            self._start_bus()
            self._start_desktop()
        except BaseException:
            self.close()
            raise

    def _start_desktop(self):
        raise NotImplementedError

    def xprop_root(self, prop):
        return self.run(["xprop", "-root", prop], check=False).stdout

    def stacking(self):
        """Client windows, bottom to top."""
        text = self.xprop_root("_NET_CLIENT_LIST_STACKING")
        return [int(word.strip(","), 16) for word in text.split("#")[-1].split()] if "#" in text else []

    def window_kind(self, window):
        """The window's type and its set of _NET_WM_STATE flags, without their prefixes."""
        text = self.run(["xprop", "-id", hex(window), "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE"]).stdout
        window_type = re.search(r"_NET_WM_WINDOW_TYPE_(\w+)", text).group(1)
        return window_type, set(re.findall(r"_NET_WM_STATE_(\w+)", text))

    def windows_named(self, name):
        """X ids of the windows whose name contains `name`."""
        found = self.run(["xdotool", "search", "--name", name], check=False).stdout
        return [int(word) for word in found.split()]

    def screenshot(self):
        """The root window as (width, height, rgb bytes)."""
        return window_pixels(self.env, "root", window_geometry(self, "root")[2:])


class MetacityDesktop(XSession):
    """One private X display (Xvfb) with metacity as its window manager."""

    def __init__(self, root, compositing=False, screen=SCREEN):
        self.compositing = compositing
        super().__init__(root, screen)

    def _start_desktop(self):
        self.spawn(["metacity", "--composite" if self.compositing else "--no-composite"], log="metacity")
        wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"),
                   10, "the window manager")

    def root_clicks(self):
        """A probe that prints "press X Y" for each click that reaches the root window, the desktop
        beneath everything."""
        return self.probe("root")

    def resize_screen(self, width, height):
        """Switches Xvfb's one output to a mode of that size, adding the mode first if need be."""
        mode = f"{width}x{height}"
        if f" {mode} " not in self.run(["xrandr"]).stdout:
            self.run(["xrandr", "--newmode", mode, "0", str(width), "0", "0", "0", str(height), "0", "0", "0"])
            self.run(["xrandr", "--addmode", "screen", mode])
        self.run(["xrandr", "--output", "screen", "--mode", mode])

    def is_composited(self):
        check = "import gi; gi.require_version('Gdk', '3.0'); from gi.repository import Gdk; " \
                "print(Gdk.Screen.get_default().is_composited())"
        return self.run([PYTHON, "-c", check]).stdout.strip() == "True"
