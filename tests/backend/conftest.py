"""Fixtures of the desktop services tests: private buses, mocked system services, an X server and the
probes (harness.probes)."""

import os
import pathlib
import shutil
import subprocess
import tempfile

import dbusmock
import pytest

from harness.buses import start_shared_bus
from harness.probes import start_probe
from harness.services import PowerProfiles
from harness.x11 import start_xvfb


@pytest.fixture
def shared_bus():
    """A session bus that other users may join, so that the service meets a caller who is not its user."""
    folder = pathlib.Path(tempfile.mkdtemp(prefix="velmo-shared-bus-"))  # outside folders only root may enter
    os.chmod(folder, 0o755)
    daemon, address = start_shared_bus(folder)
    yield address
    daemon.terminate()
    daemon.wait()
    shutil.rmtree(folder)


@pytest.fixture(scope="session")
def buses():
    """A private session bus and a private system bus, named in the environment."""
    dbusmock.DBusTestCase.start_session_bus()
    dbusmock.DBusTestCase.start_system_bus()
    yield
    dbusmock.DBusTestCase.stop_dbus(dbusmock.DBusTestCase.system_bus_pid)
    dbusmock.DBusTestCase.stop_dbus(dbusmock.DBusTestCase.session_bus_pid)


@pytest.fixture
def mock_service(buses):
    """Starts python-dbusmock templates on the system bus; each is stopped after the test."""
    started = []

    def start(template, parameters=None):
        process, obj = dbusmock.DBusTestCase.spawn_server_template(template, parameters or {},
                                                                   stdout=subprocess.DEVNULL, system_bus=True)
        started.append(process)
        return obj

    yield start
    for process in started:
        process.terminate()
        process.wait()


@pytest.fixture
def power_profiles(mock_service):
    """power-profiles-daemon on the system bus by each name this release's daemon answers by."""
    return PowerProfiles(lambda template, name, path: mock_service(template))


@pytest.fixture
def probes(buses):
    """Starts probes of the desktop services probe binary; each is ended after the test."""
    started = []

    def start(*args, env=None):
        probe = start_probe(*args, env=env)
        started.append(probe)
        return probe

    yield start
    for probe in started:
        probe.close()


@pytest.fixture(scope="session")
def display():
    """A private X server, named in DISPLAY for everything started after it."""
    server, display_name = start_xvfb((640, 480))
    previous = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = display_name
    os.environ["NO_AT_BRIDGE"] = "1"  # no accessibility bus on the private session bus
    yield os.environ["DISPLAY"]
    server.terminate()
    server.wait()
    if previous is None:
        del os.environ["DISPLAY"]
    else:
        os.environ["DISPLAY"] = previous
