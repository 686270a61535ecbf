"""Running copies finding each other on the session bus, the announcement and force-quit."""

import os
import signal
import subprocess

import pytest

from harness.buses import NOBODY, session_bus
from harness.copies import announce_newer_copy
from harness.probes import start_probe


def copies_line(*copies):
    return "copies " + " ".join(f"[{pid} app.velmo.wallpaper {location}]" for pid, location in copies)


def test_two_copies_find_each_other_with_their_locations(probes, tmp_path):
    first = probes("copy", "/opt/velmo one")
    assert first.expect("owns name") == "owns name"
    second = probes("copy", "/opt/velmo two")
    listed = second.ask("list", "copies")
    expected = {f"[{first.pid} app.velmo.wallpaper /opt/velmo one]", f"[{second.pid} app.velmo.wallpaper /opt/velmo two]"}
    assert set(listed[len("copies "):].replace("] [", "]\n[").splitlines()) == expected
    assert first.ask(f"lookup {second.pid}", "found") == f"found {second.pid} app.velmo.wallpaper /opt/velmo two"


def test_a_process_that_is_no_copy_has_no_bundle_identifier(probes):
    probe = probes("copy", "/opt/velmo")
    assert probe.ask(f"lookup {os.getpid()}", "found") == f"found {os.getpid()} - ?"
    dead = subprocess.Popen(["true"])
    dead.wait()
    assert probe.ask(f"lookup {dead.pid}", "found") == "found nothing"


def test_a_name_that_lies_about_its_pid_is_no_copy(probes):
    bus = session_bus()
    bus.request_name(f"app.velmo.wallpaper.Copy.p{os.getppid()}")
    probe = probes("copy", "/opt/velmo")
    assert probe.ask("list", "copies") == copies_line((probe.pid, "/opt/velmo"))
    bus.close()


def test_the_announcement_carries_the_sender_pid(probes):
    older = probes("copy", "/opt/velmo old")
    newer = probes("copy", "/opt/velmo new")
    newer.ask("announce", "announced")
    assert older.expect("received") == f"received pid {newer.pid} sender {newer.pid}"


def test_a_forged_announcement_arrives_with_the_real_sender(probes):
    victim = probes("copy", "/opt/velmo")
    forger = probes("copy", "/opt/elsewhere")
    forger.ask(f"announce-as {victim.pid + 1}", "announced")
    assert victim.expect("received") == f"received pid {victim.pid + 1} sender {forger.pid}"


def test_an_announcement_from_a_plain_bus_client_names_its_own_pid(probes):
    receiver = probes("copy", "/opt/velmo")
    bus = session_bus()
    announce_newer_copy(bus, 4242)
    assert receiver.expect("received") == f"received pid 4242 sender {os.getpid()}"
    announce_newer_copy(bus, 4242, bundle_identifier="another.app")
    receiver.absent("received", wait=0.5)
    bus.close()


def test_a_stopped_copy_is_force_quit_through_its_pidfd(probes):
    stuck = probes("copy", "/opt/velmo stuck")
    newer = probes("copy", "/opt/velmo new")
    assert newer.ask("list", "copies").count("[") == 2
    os.kill(stuck.pid, signal.SIGSTOP)
    assert newer.ask("terminated", "terminated") == "terminated no no"
    assert newer.ask("kill", "killed") == "killed yes"
    assert stuck.process.wait(timeout=5) == -signal.SIGKILL
    assert newer.ask("terminated", "terminated").split()[1:].count("yes") == 1


# Another user's process on a bus that admits other users: it owns a copy's name of its own pid and
# announces a newer copy, as a copy would.
OTHER_USERS_COPY = """
import os, sys, dbus
bus = dbus.bus.BusConnection(sys.argv[1])
bus.request_name(f"app.velmo.wallpaper.Copy.p{os.getpid()}")
message = dbus.lowlevel.SignalMessage("/app/velmo/wallpaper/Copies", "app.velmo.wallpaper.Copies", "NewerCopy")
message.append("app.velmo.wallpaper.newer-copy", "app.velmo.wallpaper",
               dbus.Dictionary({"pid": dbus.Int64(os.getpid())}, signature="sv"), signature="ssa{sv}")
bus.send_message(message)
bus.flush()
print("ready", flush=True)
sys.stdin.read()
"""


@pytest.mark.skipif(os.geteuid() != 0, reason="running as another user needs root")
def test_another_users_copy_is_neither_found_nor_heard(shared_bus):
    copy = start_probe("copy", "/opt/velmo", env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=shared_bus))
    other = subprocess.Popen(["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                              "/usr/bin/python3", "-c", OTHER_USERS_COPY, shared_bus],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        assert other.stdout.readline() == "ready\n"
        assert copy.ask("list", "copies") == copies_line((copy.pid, "/opt/velmo"))
        assert copy.ask(f"lookup {other.pid}", "found") == f"found {other.pid} - ?"
        copy.absent("received", wait=0.5)
    finally:
        other.stdin.close()
        other.wait(timeout=10)
        copy.close()
