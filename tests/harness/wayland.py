"""Wayland compositors, each headless on a private runtime folder and session bus: sway (wlroots, layer-shell and a toplevel list), KDE's kwin (layer-shell, no toplevel list), and
the two without layer-shell, mutter (GNOME, with XWayland) and weston."""

import json
import os
import pathlib
import re
import shutil
import subprocess

import dbus

from harness.pixels import read_ppm
from harness.session import SCREEN, Session
from harness.waiting import wait_until
from harness.x11 import start_xvfb, window_pixels


class Compositor(Session):
    """A Wayland session: clients started from `env` reach the compositor and no X server."""

    def __init__(self, root: pathlib.Path, screen=SCREEN):
        super().__init__(root, screen)
        self.runtime = pathlib.Path(self.env["XDG_RUNTIME_DIR"])
        try:
            self._start_bus()
            self._start_compositor()
        except BaseException:
            self.close()
            raise

    def _wait_for_socket(self, name, process, what):
        wait_until(lambda: (self.runtime / name).exists() or process.poll() is not None, 20, what)
        if process.poll() is not None:
            raise RuntimeError(f"{what} ended: {(self.root / (what + '.out')).read_text()[-2000:]}")
        self.env["WAYLAND_DISPLAY"] = name


class Sway(Compositor):
    """sway headless with one output of the screen's size. sway refuses to run as root, so it runs in a
    user namespace as another user; clients running as root still reach its socket. `compositor` is its
    process."""

    def _start_compositor(self):
        config = self.root / "sway.config"
        config.write_text(f"output HEADLESS-1 resolution {self.screen[0]}x{self.screen[1]}\n"
                          "xwayland disable\ndefault_border none\n")
        env = dict(self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        self.compositor = sway = self.spawn(
            ["unshare", "-U", "--map-user=1000", "--map-group=1000", "sway", "-c", str(config)], log="sway", env=env)
        # sway names its socket itself; should it end first, the wait below says so with its output.
        found = wait_until(lambda: next(self.runtime.glob("wayland-*[0-9]"), None) or sway.poll() is not None, 20,
                           "sway's socket")
        self._wait_for_socket(found.name if isinstance(found, pathlib.Path) else "", sway, "sway")
        self.env["SWAYSOCK"] = str(wait_until(lambda: next(self.runtime.glob("sway-ipc.*.sock"), None), 10,
                                              "sway's IPC socket"))

    def swaymsg(self, *arguments):
        return self.run(["swaymsg", *arguments]).stdout

    def power_outputs(self, state):
        """Turns every output's power "on" or "off"; whether they all report it. sway 1.7 has no `power`
        command, and its `dpms off` leaves a headless output on."""
        if self.run(["swaymsg", "output", "*", "power", state], check=False).returncode != 0:
            return False
        return all(output["power"] == (state == "on") for output in json.loads(self.swaymsg("-t", "get_outputs")))

    def tree(self):
        return json.loads(self.swaymsg("-t", "get_tree"))

    def toplevel_pids(self):
        """The pids of every client window sway manages."""
        found = []

        def walk(node):
            if node.get("pid"):
                found.append(node["pid"])
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(self.tree())
        return found

    def screenshot(self, output=None):
        """The whole layout, or one output of it."""
        choice = ["-o", output] if output else []
        return read_ppm(subprocess.run(["grim", "-t", "ppm", *choice, "-"], env=self.env, check=True,
                                       capture_output=True, timeout=30).stdout)


class Kwin(Compositor):
    """KDE's kwin_wayland with outputs of the screen's size, side by side (one unless `outputs` says more).
    Its installed binary carries a file capability that exec refuses here, so a copy of it, still named
    kwin_wayland, runs from the test's own folder.

    kwin 5 composites virtual outputs with OpenGL on Mesa's software rasterizer, and its screenshot interface
    shows them. kwin 6 composites virtual outputs with OpenGL only on a DRM render node, which this machine
    lacks, and offers no screenshot interface without OpenGL; so there its outputs are windows on an X server
    of its own (Xvfb), and the screenshot is that server's."""

    SOCKET = "kwin-e2e"
    # kwin 6 renamed clientList() to windowList().
    ALL_WINDOWS = "(workspace.windowList ? workspace.windowList() : workspace.clientList())"

    def __init__(self, root: pathlib.Path, screen=SCREEN, outputs=1, window_list_for=None):
        """`window_list_for`: a bundle whose Velmo kwin is to list other windows to (grant_window_list)."""
        self.outputs = outputs
        self.window_list_for = window_list_for
        self.x11_display = None
        super().__init__(root, screen)

    def _start_compositor(self):
        if self.window_list_for:
            # In place before kwin starts, as an installed entry is: kwin reads launcher entries through KDE's
            # service cache, which it checks for changes at most every 1.5 s, and only in the folders there were
            # when it built it, so an entry written later can miss Velmo's connection.
            self.grant_window_list(self.window_list_for)
        binary = self.root / "kwin" / "kwin_wayland"
        binary.parent.mkdir()
        shutil.copy(shutil.which("kwin_wayland"), binary)
        # "kwin 6.3.6"
        self.version = tuple(int(part) for part in self.run([str(binary), "--version"]).stdout.split()[-1].split("."))
        # As a Plasma 6 session names its menu: kwin 6 reads launcher entries, and so grants the window list, only
        # through the menu named so (plasma-applications.menu); kwin 5 on Debian reads them either way.
        self.env["XDG_MENU_PREFIX"] = "plasma-"
        env = dict(self.env, KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1", QT_QPA_PLATFORM="offscreen",
                   QT_LOGGING_RULES="kwin_scripting.debug=true")
        kwin = self.spawn([str(binary), *self._start_output_backend(), "--width", str(self.screen[0]), "--height",
                           str(self.screen[1]), "--output-count", str(self.outputs), "--socket", self.SOCKET],
                          log="kwin", env=env)
        self._wait_for_socket(self.SOCKET, kwin, "kwin")
        if self.x11_display:
            self._place_output_windows_side_by_side()

    def _start_output_backend(self):
        """kwin's arguments for where it renders its outputs: virtual outputs on kwin 5; on kwin 6, windows on
        an Xvfb wide enough for all of them, started here."""
        if self.version < (6,):
            return ["--virtual"]
        with open(self.root / "xvfb.out", "ab") as log:
            server, self.x11_display = start_xvfb((self.screen[0] * self.outputs, self.screen[1]), self.env, log)
        self.processes.append(server)
        return ["--x11-display", self.x11_display]

    def _on_x_server(self, command):
        return subprocess.run(command, env=dict(self.env, DISPLAY=self.x11_display), check=True,
                              capture_output=True, timeout=30).stdout

    def _output_windows(self):
        """kwin's output windows on its X server, in the order it made them, which is the outputs' order."""
        tree = self._on_x_server(["xwininfo", "-root", "-children"]).decode()
        return sorted(int(window, 16) for window in re.findall(r"^\s+(0x[0-9a-f]+) \"KDE Wayland Compositor", tree,
                                                                re.MULTILINE))

    def _place_output_windows_side_by_side(self):
        # kwin opens each output's window at 0,0, and no window manager here moves them apart.
        windows = wait_until(lambda: len(found := self._output_windows()) == self.outputs and found, 10,
                             "kwin's output windows")
        for index, window in enumerate(windows):
            self._on_x_server(["xdotool", "windowmove", str(window), str(index * self.screen[0]), "0"])

    def grant_window_list(self, bundle):
        """The launcher entry that kwin reads before it lists other windows to Velmo: it names the interface
        and starts this very executable. `window_list_for` writes it before kwin starts; written while kwin
        runs, it may come too late for the next client."""
        applications = pathlib.Path(self.env["XDG_DATA_HOME"]) / "applications"
        applications.mkdir(parents=True, exist_ok=True)
        (applications / "app.velmo.wallpaper.desktop").write_text(
            "[Desktop Entry]\nType=Application\nName=Velmo\n"
            f"Exec={(bundle / 'bin' / 'velmo').resolve()}\n"
            "X-KDE-Wayland-Interfaces=org_kde_plasma_window_management\n")

    def run_script(self, text):
        """Runs a kwin script; what it print()s lands in kwin's output with the scripting log category on."""
        self._scripts = getattr(self, "_scripts", 0) + 1
        script = self.root / f"script-{self._scripts}.js"
        script.write_text(text)
        bus = dbus.bus.BusConnection(self.env["DBUS_SESSION_BUS_ADDRESS"])
        try:
            scripting = dbus.Interface(bus.get_object("org.kde.KWin", "/Scripting"), "org.kde.kwin.Scripting")
            scripting.loadScript(str(script))
            scripting.start()
        finally:
            bus.close()

    def windows(self):
        """Every window kwin manages, as its scripting interface describes them."""
        self._lists = getattr(self, "_lists", 0) + 1
        marker = f"windows-{self._lists}"
        self.run_script(f'print("{marker} " + JSON.stringify({self.ALL_WINDOWS}.map(w => ({{'
                        'pid: w.pid, caption: w.caption, normal: w.normalWindow, '
                        'fullScreen: w.fullScreen, layer: w.layer, skipTaskbar: w.skipTaskbar, '
                        'skipSwitcher: w.skipSwitcher, skipPager: w.skipPager, onAllDesktops: w.onAllDesktops, '
                        'geometry: [w.frameGeometry.x, w.frameGeometry.y, w.frameGeometry.width, '
                        'w.frameGeometry.height]}))));')
        found = wait_until(lambda: re.search(rf"{marker} (\[.*\])", (self.root / "kwin.out").read_text()), 10,
                           "kwin's list of windows")
        return json.loads(found.group(1))

    def screenshot(self):
        """The whole workspace, every output side by side."""
        return self._x_server_screenshot() if self.x11_display else self._interface_screenshot()

    def _x_server_screenshot(self):
        return window_pixels(dict(self.env, DISPLAY=self.x11_display), "root",
                             (self.screen[0] * self.outputs, self.screen[1]))

    def _interface_screenshot(self):
        """Through kwin's screenshot interface, which writes raw 32-bit pixels into a pipe."""
        bus = dbus.bus.BusConnection(self.env["DBUS_SESSION_BUS_ADDRESS"])
        try:
            shooter = dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
                                     "org.kde.KWin.ScreenShot2")
            read_end, write_end = os.pipe()
            try:
                results = shooter.CaptureWorkspace({"native-resolution": True}, dbus.types.UnixFd(write_end))
            finally:
                os.close(write_end)
            with os.fdopen(read_end, "rb") as pipe:
                raw = pipe.read()
        finally:
            bus.close()
        width, height, stride = int(results["width"]), int(results["height"]), int(results["stride"])
        rgb = bytearray()
        for row in range(height):  # each pixel is B, G, R, A in memory
            line = raw[row * stride:row * stride + width * 4]
            rgb += bytes(value for index in range(0, len(line), 4) for value in (line[index + 2], line[index + 1],
                                                                                  line[index]))
        return width, height, bytes(rgb)


class Mutter(Compositor):
    """GNOME's mutter headless with virtual monitors of the screen's size (one unless `monitors` says more);
    it starts XWayland and names its display."""

    def __init__(self, root: pathlib.Path, screen=SCREEN, monitors=1):
        self.monitors = monitors
        super().__init__(root, screen)

    def _start_compositor(self):
        monitors = [argument for _ in range(self.monitors)
                    for argument in ("--virtual-monitor", f"{self.screen[0]}x{self.screen[1]}")]
        mutter = self.spawn(["mutter", "--headless", "--wayland", *monitors], log="mutter")
        self._wait_for_display(mutter)

    def _wait_for_display(self, mutter):
        """Waits for the Wayland socket and the XWayland display that mutter (or a shell built on it) names."""
        announced = wait_until(lambda: re.search(r"Using public X11 display (:\d+)", self.output("mutter"))
                               or mutter.poll() is not None, 20, "mutter's X11 display")
        if mutter.poll() is not None:
            raise RuntimeError(f"mutter ended: {self.output('mutter')[-2000:]}")
        socket = re.search(r"Using Wayland display name '([^']+)'", self.output("mutter")).group(1)
        self._wait_for_socket(socket, mutter, "mutter")
        self.env["DISPLAY"] = announced.group(1)
        self.env["XAUTHORITY"] = str(wait_until(lambda: next(self.runtime.glob(".mutter-Xwaylandauth.*"), None), 10,
                                                "XWayland's authority file"))


class Weston(Compositor):
    """weston headless, without XWayland: no layer-shell and no X11 display."""

    SOCKET = "weston-e2e"

    def _start_compositor(self):
        weston = self.spawn(["weston", "--backend=headless-backend.so", f"--socket={self.SOCKET}",
                             f"--width={self.screen[0]}", f"--height={self.screen[1]}"], log="weston")
        self._wait_for_socket(self.SOCKET, weston, "weston")
