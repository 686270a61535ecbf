"""org.freedesktop.Application as the backend serves it: the calls of this user and no other, whether
or not the caller waits, a name nobody can take away, and the first Activate of a copy the bus
started for it."""

import os
import signal
import subprocess

import dbus
import pytest

from harness.buses import NOBODY, as_user
from harness.paths import PYTHON
from harness.probes import start_probe

NAME = "app.velmo.wallpaper"


@pytest.fixture
def start_service(shared_bus):
    started = []

    def start(*arguments, **extra_env):
        probe = start_probe("application", *arguments,
                            env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=shared_bus, **extra_env))
        started.append(probe)
        return probe

    yield start
    for probe in started:
        probe.close()


def call(address, method, *arguments, user=None):
    command = ["gdbus", "call", "--session", "--dest", NAME, "--object-path", "/app/velmo/wallpaper",
               "--method", f"org.freedesktop.Application.{method}", *arguments]
    done = subprocess.run(as_user(command, user), env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address), capture_output=True,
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


def test_a_caller_that_waits_for_no_reply_is_served(shared_bus, start_service):
    service = start_service()
    caller = dbus.bus.BusConnection(shared_bus)
    for method, arguments in (("ActivateAction", ["pause", dbus.Array([], signature="v")]), ("Activate", [])):
        call = dbus.lowlevel.MethodCallMessage(NAME, "/app/velmo/wallpaper", "org.freedesktop.Application", method)
        call.append(*arguments, dbus.Dictionary({}, signature="sv"))
        call.set_no_reply(True)
        caller.send_message(call)
    caller.flush()
    service.expect("action pause")
    service.expect("activated")
    caller.close()


def test_a_call_whose_caller_has_gone_is_refused_in_the_log_never_lost(shared_bus, start_service):
    # busctl writes its hello, its call and its end at once. With the service stopped meanwhile, the bus
    # has forgotten each caller before the service can ask who it was: the bus cannot vouch for its user
    # (a session bus may admit other users), so each call is refused, and each such caller logged once.
    service = start_service()
    service.process.send_signal(signal.SIGSTOP)
    try:
        for _ in range(5):
            subprocess.run(["busctl", f"--address={shared_bus}", "--expect-reply=no", "call", NAME,
                            "/app/velmo/wallpaper", "org.freedesktop.Application", "ActivateAction", "sava{sv}",
                            "pause", "0", "0"], check=True, timeout=30)
    finally:
        service.process.send_signal(signal.SIGCONT)
    outcomes = [service.expect("") for _ in range(5)]
    assert all(line.startswith("log refused ActivateAction from the bus connection :") and
               line.endswith(", whose user the bus cannot tell") for line in outcomes), outcomes
    assert len(set(outcomes)) == len(outcomes)
    service.absent("", wait=0.5)


@pytest.mark.skipif(os.geteuid() != 0, reason="calling as another user needs root")
def test_another_user_is_refused_and_nothing_runs(shared_bus, start_service):
    service = start_service()
    for method, arguments in (("Activate", ["{}"]), ("ActivateAction", ["pause", "[]", "{}"])):
        status, output = call(shared_bus, method, *arguments, user=NOBODY)
        assert status != 0 and "org.freedesktop.DBus.Error.AccessDenied" in output, output
    # Logged once for that user, however often it calls.
    assert service.expect("log refused") == f"log refused Activate from user {NOBODY}: only the user running Velmo may control it"
    service.absent("", wait=0.5)


def test_a_later_copy_waits_for_the_name_and_gets_it_when_the_first_ends(shared_bus, start_service):
    earlier = start_service()
    later = start_service()
    assert later.expect("log the bus name") == (
        f"log the bus name {NAME} is owned by process {earlier.pid}: "
        "reopen and the launcher actions reach this copy once it lets the name go")
    assert call(shared_bus, "Activate", "{}") == (0, "()\n")
    earlier.expect("activated")
    earlier.close()
    assert later.expect("log the bus name") == f"log the bus name {NAME} is now this copy's"
    assert call(shared_bus, "Activate", "{}") == (0, "()\n")
    later.expect("activated")


def test_no_process_can_take_the_name_away(shared_bus, start_service):
    service = start_service()
    thief = dbus.bus.BusConnection(shared_bus)
    flags = dbus.bus.NAME_FLAG_REPLACE_EXISTING | dbus.bus.NAME_FLAG_DO_NOT_QUEUE
    assert thief.request_name(NAME, flags) == dbus.bus.REQUEST_NAME_REPLY_EXISTS
    assert call(shared_bus, "Activate", "{}") == (0, "()\n")
    service.expect("activated")
    service.absent("log", wait=0.5)
    thief.close()


def test_a_name_owned_before_the_start_is_waited_for_and_logged(shared_bus, start_service):
    squatter = dbus.bus.BusConnection(shared_bus)
    assert squatter.request_name(NAME, dbus.bus.NAME_FLAG_DO_NOT_QUEUE) == dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER
    service = start_service()
    assert service.expect("log the bus name").startswith(f"log the bus name {NAME} is owned by process ")
    squatter.release_name(NAME)
    assert service.expect("log the bus name") == f"log the bus name {NAME} is now this copy's"
    assert call(shared_bus, "Activate", "{}") == (0, "()\n")
    service.expect("activated")
    squatter.close()


def test_a_copy_started_by_the_bus_takes_the_first_activate_for_its_launch(shared_bus, start_service):
    service = start_service("--bus-activated")
    assert call(shared_bus, "Activate", "{}") == (0, "()\n")
    service.absent("activated", wait=0.5)
    assert call(shared_bus, "Activate", "{}") == (0, "()\n")
    service.expect("activated")


def test_the_bus_starter_variable_alone_is_no_bus_start(shared_bus, start_service):
    # Inherited from a parent that the bus started (and never set by dbus-broker), it says nothing of this start.
    service = start_service(DBUS_STARTER_BUS_TYPE="session")
    assert call(shared_bus, "Activate", "{}") == (0, "()\n")
    service.expect("activated")



# Owns the name on the bus named in the environment until its input ends.
SQUATTER = """
import os, sys, dbus
bus = dbus.bus.BusConnection(os.environ["DBUS_SESSION_BUS_ADDRESS"])
bus.request_name(sys.argv[1], dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
print("owned", flush=True)
sys.stdin.read()
"""


@pytest.mark.skipif(os.geteuid() != 0, reason="owning the name as another user needs root")
def test_a_name_owned_by_another_user_is_logged_with_that_user(shared_bus, start_service):
    squatter = subprocess.Popen(as_user([PYTHON, "-c", SQUATTER, NAME], NOBODY), cwd="/", text=True,
                                env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=shared_bus), stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE)
    try:
        assert squatter.stdout.readline() == "owned\n"
        service = start_service()
        assert service.expect("log the bus name") == (
            f"log the bus name {NAME} is owned by process {squatter.pid} of user {NOBODY}, not by this one: "
            "reopen and the launcher actions go to that process, and reach this copy only once it lets the name go")
        service.expect("held by another user")
    finally:
        squatter.stdin.close()
        squatter.wait(timeout=10)
