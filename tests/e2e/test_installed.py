"""Velmo installed with `cmake --install` into the user's own prefix (~/.local), as a desktop finds it:
the installed copy plays the scene from the bundle beside its binary, the launcher entry starts it
through its bus name, and each of the entry's actions reaches the running copy."""

import configparser
import os
import pathlib
import re
import shlex
import signal
import subprocess

import pytest

from harness.thumbnails import DRAWN, spread, thumbnail
from harness.velmo import Velmo, built_bundle
from harness.waiting import wait_until

IDENTIFIER = "app.velmo.wallpaper"


@pytest.fixture
def prefix(desktop):
    """The build installed into the desktop user's ~/.local, where the session bus and the desktop's
    application list look too (XDG_DATA_HOME)."""
    root = pathlib.Path(desktop.env["HOME"]) / ".local"
    subprocess.run(["cmake", "--install", str(built_bundle().parent), "--prefix", str(root)], check=True,
                   capture_output=True, timeout=120)
    return root


def launcher_action(prefix, action):
    """The command line of one of the launcher entry's actions."""
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(prefix / "share" / "applications" / f"{IDENTIFIER}.desktop")
    return shlex.split(entry[f"Desktop Action {action}"]["Exec"])


def succeeds(desktop, command):
    done = desktop.run(command, check=False)
    assert done.returncode == 0, f"{shlex.join(command)} failed ({done.returncode}): {done.stderr}"


def bus_name_owner_pid(desktop):
    reply = desktop.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                         "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                         IDENTIFIER], check=False)
    found = re.search(r"uint32 (\d+)", reply.stdout)
    return int(found.group(1)) if found else None


def processes_running(executable):
    """Processes started from `executable`: those the bus started are not this test's children."""
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        try:
            if entry.name.isdigit() and os.readlink(entry / "exe") == str(executable):
                found.append(int(entry.name))
        except OSError:
            pass
    return found


def test_the_installed_copy_finds_its_bundle_and_plays_the_scene(desktop, prefix):
    # The licence and the changelog are the packaging's to install, where each distribution wants them.
    assert not (prefix / "share" / "doc").exists()
    assert (prefix / "share" / "man" / "man1" / "velmo.1").is_file(), "distributions compress man pages"
    app = Velmo.quiet(desktop, prefix)
    app.wait_until_settled()
    wait_until(lambda: spread(thumbnail(desktop)) > DRAWN, 30, "the scene's first frames")
    assert not any(line.startswith("load failed") for line in app.lines())
    app.process.terminate()
    assert app.exit_status() == 0


def test_the_launcher_entry_starts_the_installed_copy_through_its_bus_name(desktop, services, prefix):
    desktop.silence_first_run_note()
    # What a desktop session does at login: the bus finds the new service file and starts services
    # with the session's environment.
    desktop.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                 "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.ReloadConfig"])
    desktop.run(["dbus-update-activation-environment", *(f"{key}={value}" for key, value in desktop.env.items())])

    succeeds(desktop, ["gtk-launch", IDENTIFIER])
    pid = wait_until(lambda: bus_name_owner_pid(desktop), 30, f"a process to own {IDENTIFIER}")
    try:
        assert os.readlink(f"/proc/{pid}/exe") == str(prefix / "bin" / "velmo")
        log = pathlib.Path(desktop.env["XDG_STATE_HOME"]) / "Velmo.log"
        wait_until(lambda: log.exists() and " launch " in log.read_text(), 20, "the launch line")

        succeeds(desktop, launcher_action(prefix, "quit"))
        wait_until(lambda: not os.path.exists(f"/proc/{pid}") or bus_name_owner_pid(desktop) is None, 10,
                   "the launched copy to quit")
    finally:
        if bus_name_owner_pid(desktop) == pid:
            os.kill(pid, signal.SIGKILL)


def test_every_launcher_action_reaches_the_running_copy(desktop, services, prefix):
    app = Velmo.quiet(desktop, prefix)
    app.wait_until_settled()

    # An action the copy does not know would be a D-Bus error, and a failed command.
    for action in ("show", "reload"):
        succeeds(desktop, launcher_action(prefix, action))
    succeeds(desktop, launcher_action(prefix, "pause"))
    wait_until(lambda: desktop.stored_defaults().get("wallpaperPaused") == "true", 10, "the pause to be stored")
    app.wait_for_line("rate 0 (paused in menu)")
    succeeds(desktop, launcher_action(prefix, "pause"))
    wait_until(lambda: desktop.stored_defaults().get("wallpaperPaused") == "false", 10, "the resume to be stored")

    succeeds(desktop, launcher_action(prefix, "quit"))
    assert app.exit_status() == 0
