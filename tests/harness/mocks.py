"""python-dbusmock servers: one started on a bus, and its mock interface."""

import subprocess
import time

import dbus
import dbusmock

from harness.buses import as_user
from harness.paths import PYTHON


def spawn_mock(arguments, bus_name, bus, env, timeout=10.0, user=None):
    """Starts `python3 -m dbusmock` with `arguments` (as `user`) and waits until it owns `bus_name` on `bus`."""
    process = subprocess.Popen(as_user([PYTHON, "-m", "dbusmock", *arguments], user), env=env, cwd="/",
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + timeout
    while not bus.name_has_owner(bus_name):
        if process.poll() is not None or time.monotonic() > deadline:
            process.kill()
            raise AssertionError(f"dbusmock {' '.join(arguments)} never owned {bus_name}")
        time.sleep(0.05)
    return process


def mock_object(bus, name, path):
    return dbus.Interface(bus.get_object(name, path), dbusmock.MOCK_IFACE)
