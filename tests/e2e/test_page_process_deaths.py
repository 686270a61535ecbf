"""A page process that dies the moment it starts, before it has even told WebKit who it is, is one more
stop of the page: Velmo logs it, reloads within its budget, and keeps running."""

import os
import signal
import time

from harness.velmo import Velmo
from harness.waiting import wait_until


def count(app, line):
    return sum(seen == line for seen in app.lines())


def kill_the_next_one_at_once(app, killed, timeout=20):
    """Waits for a web process not seen before and kills it within a millisecond or two of its start."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        fresh = [pid for pid in app.web_processes() if pid not in killed]
        if fresh:
            for pid in fresh:
                os.kill(pid, signal.SIGKILL)
            killed.update(fresh)
            return
        time.sleep(0.001)
    raise AssertionError(f"no new page process within {timeout} s; log: {app.lines()}")


def test_page_processes_killed_at_once_are_stopped_pages_and_velmo_keeps_running(desktop, services, fixture_bundle):
    app = Velmo.quiet(desktop, fixture_bundle)
    killed, reloads = set(), 0
    for kill in range(1, 11):
        kill_the_next_one_at_once(app, killed)
        wait_until(lambda: count(app, "the page's process stopped") >= kill or app.process.poll() is not None, 20,
                   f"the stop of the page's process to be logged; log: {app.lines()}")
        assert app.process.poll() is None, f"Velmo ended after kill {kill}: {app.lines()}"
        # The budget grants three reloads after each reset; past it, the menu's reload starts the page.
        if kill % 4 == 0:
            services.menu(app).click("Reload Wallpaper")
        else:
            reloads += 1
            app.wait_for_line("reloading after the page stopped", count=reloads)

    def page_loaded_after_the_last_reload():
        lines = app.lines()
        last = len(lines) - 1 - lines[::-1].index("reloading after the page stopped")
        return "rate 60" in lines[last:]
    wait_until(page_loaded_after_the_last_reload, 20, f"the page after the last reload; log: {app.lines()}")
    assert count(app, "reloading after the page stopped") == 8
    # Killed before it could tell WebKit its pid, a process is answered for; that is said once at most.
    answered = [line for line in app.lines() if line.startswith("a web process ended before it told WebKit its pid")]
    assert len(answered) <= 1, app.lines()
    assert app.process.poll() is None
    assert app.web_processes()
