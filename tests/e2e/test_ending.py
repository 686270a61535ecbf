"""How Velmo ends and says why: a termination signal quits as Quit Velmo does, other signals keep their
default action, and a display connection that goes (its X client killed, its compositor dead) is logged
before Velmo exits with a failure. Whatever the end, no page process outlives it."""

import os
import signal

import pytest

from harness.velmo import Velmo
from harness.waiting import wait_until
from harness.wayland import Sway


def wait_for_processes_to_end(pids):
    wait_until(lambda: not any(os.path.exists(f"/proc/{pid}") for pid in pids), 10, "the page's process to end")


SIGNALS = [
    ("SIGTERM", {0}, "quit on SIGTERM"),
    ("SIGINT", {0}, "quit on SIGINT"),
    ("SIGHUP", {0}, "quit on SIGHUP"),
    # WebKit's threads take SIGUSR1 for their own suspension: one from outside ends the process in that
    # handler (SIGSEGV), not by the default action, but neither is a quit.
    ("SIGUSR1", {-signal.SIGUSR1, -signal.SIGSEGV}, None),
    ("SIGUSR2", {-signal.SIGUSR2}, None),
]


@pytest.mark.parametrize("name, statuses, line", SIGNALS, ids=[row[0] for row in SIGNALS])
def test_a_signal_ends_it_as_its_table_says(desktop, fixture_bundle, name, statuses, line):
    app = Velmo.quiet(desktop, fixture_bundle)
    app.wait_for_line("rate 60")
    children = wait_until(app.web_processes, 10, "the page's process")
    # A choice made just before the end is kept through it.
    app.activate_action("pause")
    app.wait_for_line("rate 0 (paused in menu)")

    app.process.send_signal(getattr(signal, name))
    assert app.exit_status() in statuses
    wait_for_processes_to_end(children)
    quits = [entry for entry in app.lines() if entry.startswith("quit")]
    assert quits == ([line] if line else []), app.lines()
    assert desktop.stored_defaults()["wallpaperPaused"] == "true"


def ends_with_a_logged_failure(app, children, line):
    status = app.exit_status()
    assert status > 0, f"exit status {status}"  # an exit of its own, not a signal's
    wait_for_processes_to_end(children)
    assert app.lines()[-1] == line, app.lines()


def test_its_x_client_killed_it_logs_the_lost_display_and_fails(velmo, desktop):
    velmo.wait_for_line("rate 60")
    children = wait_until(velmo.web_processes, 10, "the page's process")
    # xkill closes the client's connection in the server, as a user's click with it would.
    desktop.run(["xkill", "-id", hex(velmo.window())])
    ends_with_a_logged_failure(velmo, children,
                               f"the display connection was lost (X11 on {desktop.env['DISPLAY']})")


def test_its_compositor_gone_it_logs_the_lost_display_and_fails(tmp_path, fixture_bundle):
    session = Sway(tmp_path)
    try:
        app = Velmo.quiet(session, fixture_bundle)
        app.wait_for_line("rate 60")
        children = wait_until(app.web_processes, 10, "the page's process")
        session.compositor.kill()
        session.compositor.wait()
        ends_with_a_logged_failure(app, children,
                                   f"the display connection was lost (Wayland on {session.env['WAYLAND_DISPLAY']})")
    finally:
        session.close()
