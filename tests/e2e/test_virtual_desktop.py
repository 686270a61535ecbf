"""scripts/virtual-desktop, what `scripts/run` starts without a display: interrupted as a terminal's
Ctrl-C would, it stops Velmo first, then everything else it started, and exits with Velmo's status."""

import os
import pathlib
import signal
import subprocess
import uuid

import pytest

from harness.paths import REPO
from harness.velmo import built_bundle
from harness.waiting import wait_until

SCRIPT = REPO / "scripts" / "virtual-desktop"


def processes_marked(mark):
    """Every live process whose environment carries the mark: all that the script started, and all
    that those started in turn (D-Bus services, web processes), wherever they were reparented."""
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            environment = (entry / "environ").read_bytes()
            name = (entry / "comm").read_text().strip()
        except OSError:
            continue
        if mark in environment.split(b"\0"):
            found.append(f"{entry.name} {name}")
    return found


@pytest.fixture
def run(tmp_path):
    mark = f"VELMO_VIRTUAL_DESKTOP_TEST={uuid.uuid4()}"
    home = tmp_path / "home"
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": str(home),
        "XDG_CONFIG_HOME": str(home / ".config"),
        "XDG_STATE_HOME": str(home / ".local" / "state"),
        "XDG_CACHE_HOME": str(home / ".cache"),
        "LANG": "C.UTF-8",
        "VELMO_SYSFS_ROOT": str(tmp_path / "sys"),
        mark.split("=")[0]: mark.split("=")[1],
    }
    velmo = built_bundle() / "bin" / "velmo"
    # A session of its own, as a job in a terminal has, so that the whole group can be interrupted.
    process = subprocess.Popen([str(SCRIPT), str(velmo), str(tmp_path / "screenshot.png")], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
    log = home / ".local" / "state" / "Velmo.log"
    yield process, log, mark.encode()
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    for line in processes_marked(mark.encode()):
        os.kill(int(line.split()[0]), signal.SIGKILL)


@pytest.mark.parametrize("interrupt", [
    pytest.param(lambda pid: os.killpg(pid, signal.SIGINT), id="Ctrl-C at a terminal"),
    pytest.param(lambda pid: os.kill(pid, signal.SIGTERM), id="SIGTERM to the script alone"),
])
def test_an_interruption_stops_velmo_first_and_leaves_nothing_running(run, interrupt):
    process, log, mark = run
    wait_until(lambda: log.is_file() and " rate " in log.read_text(), 60, "Velmo to show the wallpaper")
    assert any("velmo" in line for line in processes_marked(mark))

    interrupt(process.pid)
    output, _ = process.communicate(timeout=60)
    output = output.decode(errors="replace")

    assert process.returncode == 0, output
    assert "Failed to launch bus" not in output
    assert processes_marked(mark) == []
    # Velmo was asked to quit while its display was still there, and went through its ordinary end.
    assert "cannot open the display" not in output and "Gdk-Message" not in output, output
