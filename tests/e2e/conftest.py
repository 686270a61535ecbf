"""Harness for the end-to-end tests: the real velmo binary on a private Xvfb display with metacity (or
a Wayland compositor, wayland_sessions.py), a private session bus and a private home, read through its
log file, X properties and pixels."""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import time

import dbus
import pytest

sys.path.insert(0, str(pathlib.Path(__file__).parent))

import packs  # noqa: E402
from desktop_services import SystemServices, registered_menu, start_watcher  # noqa: E402
from sessions import HERE, SCREEN, Probe, Session, start_xvfb, wait_until  # noqa: E402,F401

REPO = HERE.parent.parent
BACKGROUND = (0x0B, 0x24, 0x2C)


def built_bundle() -> pathlib.Path:
    configured = os.environ.get("VELMO_BUNDLE_DIR")
    candidates = [pathlib.Path(configured)] if configured else sorted(REPO.glob("build*/bundle"))
    for bundle in candidates:
        if (bundle / "bin" / "velmo").is_file():
            return bundle
    pytest.skip("no built velmo bundle (set VELMO_BUNDLE_DIR)")


class Desktop(Session):
    """One private X display (Xvfb) with a window manager."""

    def __init__(self, root: pathlib.Path, compositing: bool = False, screen=SCREEN):
        super().__init__(root, screen)
        try:
            self._start_display()
            self._start_bus()
            self.spawn(["metacity", "--composite" if compositing else "--no-composite"], log="metacity")
            wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"),
                       10, "the window manager")
        except BaseException:
            self.close()
            raise


    def _start_display(self):
        server, self.env["DISPLAY"] = start_xvfb(self.screen, self.env, open(self.root / "xvfb.out", "ab"))
        self.processes.append(server)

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
        return self.run(["/usr/bin/python3", "-c", check]).stdout.strip() == "True"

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
        info = self.run(["xwininfo", "-root"]).stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        width, height = int(fields["Width"]), int(fields["Height"])
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=self.env, check=True,
                              capture_output=True, timeout=30).stdout
        assert len(data) == width * height * 3
        return width, height, data


class DesktopServices:
    """The desktop's bus services for the app: a tray host on the session bus, and a system bus with
    mocked power, login and power-profile services. Clients started after it find them."""

    def __init__(self, desktop: Session):
        self.session_bus = dbus.bus.BusConnection(desktop.env["DBUS_SESSION_BUS_ADDRESS"])
        watcher_process, self.watcher = start_watcher(self.session_bus, desktop.env)
        desktop.processes.append(watcher_process)
        self.system = SystemServices(desktop.env)
        desktop.env.update(self.system.client_env())

    def menu(self, app):
        """The tray menu that `app` exports."""
        return registered_menu(self.watcher, self.session_bus, app.process.pid)

    def close(self):
        self.system.close()
        self.session_bus.close()


class Velmo:
    """The app under test on a desktop: its process, its log and its window."""

    def __init__(self, desktop: Session, bundle: pathlib.Path, extra_env=None, arguments=()):
        self.desktop = desktop
        self.log_file = pathlib.Path(desktop.env["XDG_STATE_HOME"]) / "Velmo.log"
        env = dict(desktop.env, **(extra_env or {}))
        self.process = desktop.spawn([str(bundle / "bin" / "velmo"), *arguments], log="velmo", env=env)

    def exit_status(self, timeout=10):
        return self.process.wait(timeout=timeout)

    def lines(self):
        """Log messages without their time stamps."""
        if not self.log_file.exists():
            return []
        return [line.split(" ", 1)[1] for line in self.log_file.read_text().splitlines() if " " in line]

    def wait_for_line(self, text, count=1, timeout=20):
        """Waits until `text` is the start of at least `count` lines; returns all lines."""
        return wait_until(lambda: (lines := self.lines()) and sum(l.startswith(text) for l in lines) >= count and lines,
                          timeout, f"{count} log line(s) starting {text!r}; log so far: {self.lines()}")

    def launch_line(self):
        """The launch line; only the backend's lines naming the session and how the page renders come before it."""
        lines = self.lines()
        launches = [index for index, line in enumerate(lines) if line.startswith("launch ")]
        assert launches, f"no launch line; log so far: {lines}"
        assert all(line.startswith(("session ", "rendering ")) for line in lines[:launches[0]]), lines
        return lines[launches[0]]

    def rate_lines(self):
        return [line for line in self.lines() if line.startswith("rate ")]

    def wait_until_settled(self, rate="rate 60", quiet=3.0):
        """Waits for the rate lines of a launch to settle at `rate`; later lines are news.

        The window first seen and the page loaded each log a line, in either order, and a system service
        that answers before the window is seen adds one more. A load always logs, even an unchanged rate,
        so two equal lines at the end mean the load is among them; otherwise the log must stay quiet for
        `quiet` seconds."""
        last_change = {"count": -1, "at": time.monotonic()}

        def settled():
            lines = self.rate_lines()
            if len(lines) != last_change["count"]:
                last_change.update(count=len(lines), at=time.monotonic())
            if len(lines) < 2 or lines[-1] != rate:
                return False
            return lines[-2] == rate or time.monotonic() - last_change["at"] >= quiet

        return wait_until(settled, 30, f"the launch to settle at {rate!r}; log so far: {self.lines()}")

    def window(self):
        """The X id of the wallpaper window, once the window manager manages it."""
        def find():
            for window in self.desktop.stacking():
                info = self.desktop.run(["xprop", "-id", hex(window), "_NET_WM_PID"], check=False).stdout
                if info.strip().endswith(f"= {self.process.pid}"):
                    return window
            return None
        return wait_until(find, 10, "the wallpaper window")

    def geometry(self):
        info = self.desktop.run(["xwininfo", "-id", hex(self.window())]).stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return tuple(int(fields[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def web_processes(self):
        """The app's web processes, read straight from /proc: quick enough to catch one as it starts."""
        found = []
        for task in pathlib.Path(f"/proc/{self.process.pid}/task").glob("*"):
            try:
                children = (task / "children").read_text().split()
            except OSError:
                continue
            for child in children:
                try:
                    if pathlib.Path(f"/proc/{child}/comm").read_text().startswith("WebKitWebProces"):
                        found.append(int(child))
                except OSError:
                    pass
        return found


@pytest.fixture(scope="session")
def fixture_bundle(tmp_path_factory):
    """A copy of the built bundle, its tray icon included, whose pack folder holds the small test scene."""
    source = built_bundle()
    bundle = tmp_path_factory.mktemp("bundle") / "Velmo"
    shutil.copytree(source / "bin", bundle / "bin")
    resources = bundle / "share" / "velmo"
    resources.mkdir(parents=True)
    for file in (source / "share" / "velmo").iterdir():
        if file.is_file():
            shutil.copy2(file, resources / file.name)
    packs.pack_scene(HERE / "fixtures" / "scene", resources / "orvanes")
    return bundle


@pytest.fixture
def quiet_velmo(desktop, services, fixture_bundle):
    """The app with its first-run note silenced, its page running at full rate."""
    desktop.store_defaults(skipOnNote=True)
    app = Velmo(desktop, fixture_bundle)
    app.wait_until_settled()
    return app


@pytest.fixture
def another_installation(fixture_bundle, tmp_path):
    """The app installed somewhere else: a copy that starting the fixture bundle does not open again."""
    return shutil.copytree(fixture_bundle, tmp_path / "Elsewhere" / "Velmo")


@pytest.fixture
def desktop(tmp_path):
    session = Desktop(tmp_path)
    yield session
    session.close()


@pytest.fixture
def services(desktop):
    started = DesktopServices(desktop)
    yield started
    started.close()


@pytest.fixture
def velmo(desktop, fixture_bundle):
    # The first-run note would stand in front of the wallpaper; its own tests let it come.
    desktop.store_defaults(skipOnNote=True)
    app = Velmo(desktop, fixture_bundle)
    app.wait_for_line("launch ")
    yield app
