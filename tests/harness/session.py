"""A private session for the tests: home, runtime folder, made-up machine and session bus. The displays
are subclasses: x11.py for Xvfb with a window manager, wayland.py for the Wayland compositors, and the
whole desktops (gnome_shell.py, plasma.py, x11_desktops.py) built on them."""

import configparser
import os
import pathlib
import subprocess

from harness.buses import start_bus_daemon
from harness.paths import TESTS
from harness.probes import Probe, harness_program
from harness.processes import stop_processes

SCREEN = (1280, 720)


def setting_text(value):
    """A setting as the app's key file writes it."""
    return str(value).lower() if isinstance(value, bool) else str(value)


class Session:
    """A private home, runtime folder, made-up machine and session bus, torn down with the test. A
    subclass brings the display."""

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

    def _start_bus(self, config=None):
        bus, self.env["DBUS_SESSION_BUS_ADDRESS"] = start_bus_daemon(self.env, config)
        self.processes.append(bus)

    def spawn(self, command, log, env=None, **kwargs):
        """Starts a program of the session, its output in <log>.out beside the test's other files."""
        out = open(self.root / f"{log}.out", "ab")
        process = subprocess.Popen(command, env=env or self.env, stdout=out, stderr=subprocess.STDOUT, **kwargs)
        out.close()
        self.processes.append(process)
        return process

    def output(self, log):
        """What the program started with that log name has written so far."""
        path = self.root / f"{log}.out"
        return path.read_text(errors="replace") if path.exists() else ""

    def start_probe(self, command, cwd=None, **extra_env):
        """A probe (probes.py) started in the session, with more variables for it alone; it ends with the
        session at the latest."""
        probe = Probe(command, dict(self.env, **extra_env), cwd=cwd)
        self.processes.append(probe.process)
        return probe

    def start_program(self, name, *arguments, **extra_env):
        """One of the harness's programs (harness/programs/) as a probe in the session."""
        return self.start_probe(harness_program(name, *arguments), cwd=TESTS, **extra_env)

    def probe(self, *arguments, **extra_env):
        """A helper window (harness/programs/probe_window.py), once it is on screen."""
        probe = self.start_program("probe_window", *arguments, **extra_env)
        try:
            probe.wait_for("ready")
        except BaseException:
            probe.close()
            raise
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

    def store_defaults(self, **settings):
        """Writes the app's settings file anew: switches in its Boolean group, words in its Text group."""
        groups = {"Boolean": {key: value for key, value in settings.items() if isinstance(value, bool)},
                  "Text": {key: value for key, value in settings.items() if not isinstance(value, bool)}}
        self.defaults_file().parent.mkdir(parents=True, exist_ok=True)
        self.defaults_file().write_text("".join(
            f"[{group}]\n" + "".join(f"{key}={setting_text(value)}\n" for key, value in keys.items())
            for group, keys in groups.items() if keys))

    def silence_first_run_note(self, **settings):
        """Stores the switch that keeps Velmo's first-run note away, and any other settings, unless the file
        holds them already (then it keeps what a running copy wrote there): the note would stand in front of
        the wallpaper, and only its own tests let it come."""
        wanted = dict(skipOnNote=True, **settings)
        stored = self.stored_defaults()
        if any(stored.get(key) != setting_text(value) for key, value in wanted.items()):
            self.store_defaults(**wanted)

    def close(self):
        stop_processes(self.processes)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()
