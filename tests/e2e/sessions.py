"""A private session for the end-to-end tests (home, runtime folder, made-up machine, session bus) and the
helpers every kind of display shares; conftest.py adds X11 with Desktop, wayland_sessions.py the
Wayland compositors."""

import configparser
import os
import pathlib
import subprocess
import threading
import time

from desktop_services import stop_processes

HERE = pathlib.Path(__file__).parent
SCREEN = (1280, 720)


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out after {timeout} s waiting for {what}")


def desktop_window_of(session, program, timeout=20):
    """The X id of the first desktop-type window whose WM_CLASS names `program`, once there is one."""
    def find():
        for window in session.stacking():
            text = session.run(["xprop", "-id", hex(window), "WM_CLASS", "_NET_WM_WINDOW_TYPE"], check=False).stdout
            if f'"{program}"' in text and "_NET_WM_WINDOW_TYPE_DESKTOP" in text:
                return window
        return None
    return wait_until(find, timeout, f"the desktop window of {program}")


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


class Session:
    """A private home, runtime folder, made-up machine and session bus, torn down with the test. A
    subclass brings the display: Desktop below for X11, wayland_sessions.py for Wayland compositors."""

    def __init__(self, root: pathlib.Path, screen=SCREEN):
        self.root = root
        self.screen = screen
        self.processes = []
        home = root / "home"
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": str(home),
            "XDG_CONFIG_HOME": str(home / ".config"),
            "XDG_STATE_HOME": str(home / ".local" / "state"),
            "XDG_DATA_HOME": str(home / ".local" / "share"),
            "XDG_CACHE_HOME": str(home / ".cache"),
            "XDG_RUNTIME_DIR": str(root / "runtime"),
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "1",
            # A machine of its own: no zone or processor of the one running the tests can be hot.
            "VELMO_SYSFS_ROOT": str(root / "sys"),
        }
        self.sysfs = pathlib.Path(self.env["VELMO_SYSFS_ROOT"])
        for folder in ("class/power_supply", "class/thermal", "devices/system/cpu"):
            (self.sysfs / folder).mkdir(parents=True)
        for folder in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            pathlib.Path(self.env[folder]).mkdir(parents=True, exist_ok=True)
        pathlib.Path(self.env["XDG_RUNTIME_DIR"]).mkdir(mode=0o700, parents=True, exist_ok=True)

    def _start_bus(self):
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.processes.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()

    def spawn(self, command, log, env=None, **kwargs):
        out = open(self.root / f"{log}.out", "ab")
        process = subprocess.Popen(command, env=env or self.env, stdout=out, stderr=subprocess.STDOUT, **kwargs)
        self.processes.append(process)
        return process

    def probe(self, *arguments):
        """Starts a helper window (helpers/probe_window.py) and waits until it is on screen."""
        probe = Probe(self, arguments)
        probe.wait_for("ready")
        return probe

    def run(self, command, check=True, **kwargs):
        return subprocess.run(command, env=self.env, check=check, capture_output=True, text=True, timeout=30, **kwargs)

    def defaults_file(self):
        return pathlib.Path(self.env["XDG_CONFIG_HOME"]) / "velmo" / "defaults.ini"

    def stored_defaults(self):
        """The app's stored settings as {key: text}."""
        keys = configparser.ConfigParser(interpolation=None)
        keys.optionxform = str
        keys.read(self.defaults_file())
        return {key: value for section in keys.sections() for key, value in keys[section].items()}

    def store_defaults(self, **booleans):
        folder = self.defaults_file().parent
        folder.mkdir(parents=True, exist_ok=True)
        lines = "".join(f"{key}={str(value).lower()}\n" for key, value in booleans.items())
        self.defaults_file().write_text("[Boolean]\n" + lines)

    def close(self):
        stop_processes(self.processes)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


class Probe:
    """A helper X client whose printed lines are collected as they come."""

    def __init__(self, desktop: Session, arguments, command=None):
        command = command or ["/usr/bin/python3", str(HERE / "helpers" / "probe_window.py")]
        self.process = subprocess.Popen([*command, *arguments], env=desktop.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        desktop.processes.append(self.process)
        self.lines = []
        threading.Thread(target=lambda: self.lines.extend(line.strip() for line in self.process.stdout),
                         daemon=True).start()

    def wait_for(self, text, timeout=10, count=1):
        return wait_until(lambda: self.lines.count(text) >= count, timeout,
                          f"the probe to print {text!r} {count} time(s) (got {self.lines})")

    def send(self, command):
        """Sends one command line and waits for its "done"."""
        done = self.lines.count("done")
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        self.wait_for("done", count=done + 1)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=5)
