"""A page process that dies the moment it starts, before it has even told WebKit who it is, is one more
stop of the page: Velmo logs it, reloads within its budget, and keeps running. The web process that two
screens' pages share is one process against one budget, which a screen's wallpaper made again keeps."""

import os
import signal
import time

from harness.velmo import Velmo
from harness.waiting import wait_until
from harness.wayland import Sway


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


def test_a_shared_web_process_killed_is_one_stop_against_one_budget_that_a_screen_made_again_keeps(
        tmp_path, fixture_bundle):
    with Sway(tmp_path, screen=(1280, 720)) as sway:
        sway.swaymsg("create_output")
        sway.swaymsg("output", "HEADLESS-2", "resolution", "1280x720", "position", "1280", "0")
        app = Velmo.quiet(sway, fixture_bundle, wallpaperScreens="each")
        app.wait_for_line("rate 60 on ", count=2)
        screens = sorted({line.split(" on ", 1)[1].split(" (")[0] for line in app.rate_lines() if " on " in line})
        assert len(screens) == 2, app.rate_lines()

        killed = set()

        def kill_the_shared_process(stops):
            process, = wait_until(lambda: len(found := set(app.web_processes()) - killed) == 1 and found, 20,
                                  f"the one web process; log: {app.lines()}")
            os.kill(process, signal.SIGKILL)
            killed.add(process)
            for screen in screens:
                app.wait_for_line(f"the page's process stopped on {screen}", count=stops)
        for stop in range(1, 4):
            kill_the_shared_process(stop)
            for screen in screens:
                app.wait_for_line(f"reloading after the page stopped on {screen}", count=stop)
                app.wait_for_line(f"rate 60 on {screen}", count=stop + 1)

        # The second screen's wallpaper made again: its page loads, with the budget its process had.
        played = count(app, f"rate 60 on {screens[1]}")
        app.activate_action("screens", "[<'first'>]")
        app.activate_action("screens", "[<'each'>]")
        app.wait_for_line(f"rate 60 on {screens[1]}", count=played + 1)
        kill_the_shared_process(4)
        for screen in screens:
            app.wait_for_line(f"the page on {screen} waits until ")
        time.sleep(2)
        assert [count(app, f"reloading after the page stopped on {screen}") for screen in screens] == [3, 3], \
            app.lines()
        waits = [line for line in app.lines() if " waits until " in line]
        assert len(waits) == 2, waits
        assert app.process.poll() is None
