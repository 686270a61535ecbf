"""Private buses, mocked system services, an X server and the probe for the desktop services tests."""

import os
import pathlib
import select
import shutil
import subprocess
import sys
import tempfile
import time

import dbus
import dbusmock
import pytest

# The bus service stand-ins are shared with the end-to-end tests.
sys.path.insert(0, str(pathlib.Path(__file__).parent.parent / "e2e"))
from desktop_services import PowerProfiles  # noqa: E402
from sessions import start_xvfb  # noqa: E402

PROBE = os.environ.get("VELMO_SERVICES_PROBE", "")
NOBODY = 65534
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <allow_anonymous/>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


@pytest.fixture
def shared_bus():
    """A session bus that other users may join, so that the service meets a caller who is not its user."""
    folder = pathlib.Path(tempfile.mkdtemp(prefix="velmo-shared-bus-"))  # outside folders only root may enter
    os.chmod(folder, 0o755)
    config = folder / "bus.conf"
    config.write_text(BUS_CONFIG.format(socket=folder / "socket"))
    daemon = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address=1"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = daemon.stdout.readline().strip()
    os.chmod(folder / "socket", 0o777)
    yield address
    daemon.terminate()
    daemon.wait()
    shutil.rmtree(folder)


class Probe:
    """The probe binary in one of its modes (or another program that talks as it does: "ready" first, then a
    line for each command), spoken to line by line."""

    def __init__(self, *args, env=None, program=PROBE):
        self.process = subprocess.Popen([program, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        env=env or os.environ.copy(), text=True, bufsize=1)
        self.lines = []
        self._pending = b""
        self.expect("ready")

    @property
    def pid(self):
        return self.process.pid

    def _read_line(self, deadline):
        # Unbuffered reads: select() must see every byte that has not been handed out yet.
        while b"\n" not in self._pending:
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([self.process.stdout], [], [], remaining)[0]:
                return None
            chunk = os.read(self.process.stdout.fileno(), 4096)
            if not chunk:
                return None
            self._pending += chunk
        line, self._pending = self._pending.split(b"\n", 1)
        return line.decode()

    def expect(self, prefix, timeout=5.0):
        """The first line, unread so far, that starts with `prefix`; lines before it stay unread."""
        for index, line in enumerate(self.lines):
            if line.startswith(prefix):
                return self.lines.pop(index)
        deadline = time.monotonic() + timeout
        while (line := self._read_line(deadline)) is not None:
            if line.startswith(prefix):
                return line
            self.lines.append(line)
        raise AssertionError(f"no line starting with {prefix!r}; got {self.lines}")

    def absent(self, prefix, wait=1.0):
        """Fails when a line starting with `prefix` arrives within `wait` seconds."""
        deadline = time.monotonic() + wait
        while (line := self._read_line(deadline)) is not None:
            self.lines.append(line)
        assert not [line for line in self.lines if line.startswith(prefix)], self.lines

    def ask(self, command, prefix, timeout=5.0):
        self.process.stdin.write(command + "\n")
        return self.expect(prefix, timeout)

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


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
    """Starts probes; each is ended after the test."""
    started = []

    def start(*args, env=None):
        probe = Probe(*args, env=env)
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


def session_bus():
    return dbus.bus.BusConnection(os.environ["DBUS_SESSION_BUS_ADDRESS"])


def system_bus():
    return dbus.bus.BusConnection(os.environ["DBUS_SYSTEM_BUS_ADDRESS"])
