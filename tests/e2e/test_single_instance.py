"""One copy per user: a newer copy (of another installation) takes over from the running one,
force-quits one that does not answer (also one of the same installation, which would otherwise be
opened again), and announcements that do not come from the copy they name change nothing."""

import signal
import time

from harness.copies import announce_newer_copy, copy_bus_name
from harness.velmo import Velmo
from harness.waiting import wait_until

FORCE_QUIT_SECONDS = 1.5


def test_a_newer_copy_takes_over_from_one_showing_its_note(desktop, services, fixture_bundle, another_installation):
    first = Velmo(desktop, fixture_bundle)
    first.wait_until_settled()
    wait_until(lambda: desktop.windows_named("Velmo is on"), 10, "the first copy's note")
    second = Velmo(desktop, another_installation)
    # Status 0 means it quit by itself: a force-quit ends it by SIGKILL.
    assert first.exit_status() == 0
    lines = first.lines()
    closing = lines.index(f"closing 1 other running copies: {first.process.pid} {fixture_bundle}")
    assert lines.index(f"a newer copy started ({second.process.pid}); quitting") > closing
    second.window()
    assert second.process.poll() is None


def test_a_copy_that_does_not_answer_is_force_quit(desktop, services, fixture_bundle):
    stuck = Velmo.quiet(desktop, fixture_bundle)
    stuck.wait_until_settled()
    stuck.process.send_signal(signal.SIGSTOP)
    newer = Velmo(desktop, fixture_bundle)
    # A stopped copy cannot answer on the bus, neither to be opened again nor to tell where it runs
    # from, which is read from the process itself.
    newer.wait_for_line(f"closing 1 other running copies: {stuck.process.pid} {fixture_bundle}")
    announced = time.monotonic()
    assert stuck.exit_status(timeout=5) == -signal.SIGKILL
    waited = time.monotonic() - announced
    assert FORCE_QUIT_SECONDS - 0.5 <= waited <= FORCE_QUIT_SECONDS + 2.5, waited
    assert not services.session_bus.name_has_owner(copy_bus_name(stuck.process.pid))
    assert not any(line.startswith("a newer copy started") for line in newer.lines())
    newer.window()
    assert newer.process.poll() is None


def test_announcements_that_do_not_come_from_the_copy_they_name_are_ignored(desktop, services, fixture_bundle):
    target = Velmo.quiet(desktop, fixture_bundle)
    target.wait_until_settled()
    stand_in = desktop.start_program("stand_in_copy")
    stand_in.wait_for("ready")
    before = target.lines()

    # Sent by this test, which is no copy: once naming the target itself, once a running copy.
    for named in (target.process.pid, stand_in.process.pid):
        announce_newer_copy(services.session_bus, named)
    time.sleep(1)  # the receiver asks the bus who sent each one; nothing may follow from it
    assert target.process.poll() is None
    assert target.lines() == before

    # The same announcement from the copy it names is obeyed.
    stand_in.send("announce")
    target.wait_for_line(f"a newer copy started ({stand_in.process.pid}); quitting")
    assert target.exit_status() == 0
