"""org.freedesktop.Application as the backend serves it: the calls of this user and no other, the
name passed to the copy left running, and the first Activate of a copy the bus started for it."""

import os
import pathlib
import shutil
import subprocess
import tempfile
import time

import pytest

from conftest import Probe

NAME = "app.velmo.wallpaper"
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


@pytest.fixture
def start_service(shared_bus):
    started = []

    def start(**extra_env):
        probe = Probe("application", env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=shared_bus, **extra_env))
        started.append(probe)
        return probe

    yield start
    for probe in started:
        probe.close()


def call(address, method, *arguments, user=None):
    command = ["gdbus", "call", "--session", "--dest", NAME, "--object-path", "/app/velmo/wallpaper",
               "--method", f"org.freedesktop.Application.{method}", *arguments]
    if user is not None:
        command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", *command]
    done = subprocess.run(command, env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address), capture_output=True,
                          text=True, timeout=30)
    return done.returncode, done.stdout + done.stderr


def test_the_own_user_is_served(shared_bus, start_service):
    service = start_service()
    assert call(shared_bus, "Activate", "{}") == (0, "()\n")
    service.expect("activated")
    assert call(shared_bus, "ActivateAction", "pause", "[]", "{}") == (0, "()\n")
    service.expect("action pause")
    status, output = call(shared_bus, "ActivateAction", "fly", "[]", "{}")
    assert status != 0 and "org.freedesktop.DBus.Error.InvalidArgs" in output
    status, output = call(shared_bus, "Open", "['file:///etc/passwd']", "{}")
    assert status != 0 and "org.freedesktop.DBus.Error.NotSupported" in output
    service.absent("", wait=0.5)


@pytest.mark.skipif(os.geteuid() != 0, reason="calling as another user needs root")
def test_another_user_is_refused_and_nothing_runs(shared_bus, start_service):
    service = start_service()
    for method, arguments in (("Activate", ["{}"]), ("ActivateAction", ["pause", "[]", "{}"])):
        status, output = call(shared_bus, method, *arguments, user=NOBODY)
        assert status != 0 and "org.freedesktop.DBus.Error.AccessDenied" in output, output
    service.absent("", wait=0.5)


def test_the_name_goes_to_the_later_copy_and_back_when_it_ends(shared_bus, start_service):
    earlier = start_service()
    later = start_service()
    assert call(shared_bus, "Activate", "{}") == (0, "()\n")
    later.expect("activated")
    later.close()
    deadline = time.monotonic() + 5
    while call(shared_bus, "Activate", "{}") != (0, "()\n") and time.monotonic() < deadline:
        time.sleep(0.1)
    earlier.expect("activated")


def test_a_copy_started_by_the_bus_takes_the_first_activate_for_its_launch(shared_bus, start_service):
    service = start_service(DBUS_STARTER_BUS_TYPE="session")
    assert call(shared_bus, "Activate", "{}") == (0, "()\n")
    service.absent("activated", wait=0.5)
    assert call(shared_bus, "Activate", "{}") == (0, "()\n")
    service.expect("activated")
