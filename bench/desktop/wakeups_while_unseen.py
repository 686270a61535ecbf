#!/usr/bin/python3
"""Wake-ups per minute of Velmo's processes while the wallpaper is unseen, on X11 (Xvfb with metacity)
and on sway headless (Wayland, layer-shell), each with the test suites' mocked system services.

The unseen cases: covered (a fullscreen window over it), paused (the application's "pause" action
over the session bus, as the tray's entry runs it) and screens off (DPMS forced off on the X server,
or its screen saver where the server has no DPMS; every output's power off on sway, which sway 1.7
cannot do headless, so that case is left out there). "playing" is the reference: the scene at its
full rate.

A wake-up is a context switch, voluntary or not, of any thread: the sum over /proc/PID/task/*/status
of voluntary_ctxt_switches and nonvoluntary_ctxt_switches, read before and after a window of
--seconds (after the case's rate line and a few quiet seconds) for Velmo and each of its WebKit
processes, and scaled to a minute. A thread that ends within the window takes its count with it;
one that starts counts from its start. Reading /proc wakes none of them.

usage: wakeups_while_unseen.py [--seconds S] [--bundle BUNDLE] [--sessions x11,sway] [--threads] [--json FILE]
"""

import argparse
import collections
import json
import pathlib
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path[:0] = [str(HERE), str(HERE.parents[1] / "tests")]

from harness.services import DesktopServices  # noqa: E402
from harness.velmo import Velmo  # noqa: E402
from harness.waiting import wait_until  # noqa: E402
from harness.wayland import Sway  # noqa: E402
from harness.x11 import MetacityDesktop  # noqa: E402
from startup_and_memory import descendants, first_existing  # noqa: E402

QUIET = 5.0  # seconds between a case's rate line and its window, for the change's own burst to pass
STOPPED = "rate 0 (not on screen)"


def context_switches(pid):
    """{(thread id, thread name): its voluntary and involuntary context switches so far} of the process."""
    found = {}
    for status in pathlib.Path(f"/proc/{pid}/task").glob("*/status"):
        try:
            fields = dict(line.split(":", 1) for line in status.read_text().splitlines() if ":" in line)
            switches = int(fields["voluntary_ctxt_switches"]) + int(fields["nonvoluntary_ctxt_switches"])
            found[(status.parent.name, fields["Name"].strip())] = switches
        except (OSError, KeyError, ValueError):
            pass
    return found


def process_name(pid):
    try:
        return pathlib.Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return None


def wakeups_per_minute(app, seconds, by_thread):
    """{process name: wake-ups per minute} of the app and its children over the next `seconds`; with
    `by_thread`, {process name/thread name: ...}."""
    members = {pid: name for pid in descendants(app.process.pid) if (name := process_name(pid))}
    before = {pid: context_switches(pid) for pid in members}
    time.sleep(seconds)
    found = collections.Counter()
    for pid, name in members.items():
        for thread, count in context_switches(pid).items():
            key = f"{name}/{thread[1]}" if by_thread else name
            found[key] += (count - before[pid].get(thread, 0)) * 60.0 / seconds
    return found


def pause_action(session):
    session.run(["gdbus", "call", "--session", "--dest", "app.velmo.wallpaper", "--object-path",
                 "/app/velmo/wallpaper", "--method", "org.freedesktop.Application.ActivateAction", "pause", "[]",
                 "{}"])


def enter(app, change, rate):
    """Makes the change, waits for the rate line it brings and the quiet after it; returns what the
    change returned. A change that returns False could not be made, and brings none."""
    seen = len(app.rate_lines())
    made = change()
    if made is False:
        return made
    wait_until(lambda: len(lines := app.rate_lines()) > seen and lines[-1] == rate, 20,
               f"{rate!r} (log so far: {app.rate_lines()[seen:]})")
    time.sleep(QUIET)
    return made


class Cases:
    """The cases of one session, each entered from and left back to the scene playing."""

    def __init__(self, session, app):
        self.session, self.app = session, app

    def playing(self):
        return None

    def covered(self):
        return enter(self.app, lambda: self.session.probe("cover"), STOPPED).close

    def paused(self):
        enter(self.app, lambda: pause_action(self.session), "rate 0 (paused in menu)")
        return lambda: pause_action(self.session)


class X11Cases(Cases):
    def screens_off(self):
        if self.session.run(["xset", "q"]).stdout.find("Server does not have the DPMS") < 0:
            enter(self.app, lambda: self.session.run(["xset", "dpms", "force", "off"]), STOPPED)
            return "DPMS", lambda: self.session.run(["xset", "dpms", "force", "on"])
        enter(self.app, lambda: self.session.run(["xset", "s", "activate"]), STOPPED)
        return "screen saver (no DPMS)", lambda: self.session.run(["xset", "s", "reset"])


class SwayCases(Cases):
    def screens_off(self):
        if not enter(self.app, lambda: self.session.power_outputs("off"), STOPPED):
            return None, None
        return "output power", lambda: self.session.power_outputs("on")


def measure_session(session, bundle, seconds, by_thread, cases_class):
    services = DesktopServices(session)
    try:
        app = Velmo.quiet(session, bundle)
        app.wait_until_settled()
        time.sleep(QUIET)
        cases = cases_class(session, app)
        results = {}
        for name in ("playing", "covered", "paused"):
            leave = getattr(cases, name)()
            results[name] = wakeups_per_minute(app, seconds, by_thread)
            if leave:
                enter(app, leave, "rate 60")
        how, leave = cases.screens_off()
        if leave:
            results[f"screens off ({how})"] = wakeups_per_minute(app, seconds, by_thread)
            leave()
        return results
    finally:
        services.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--bundle", type=pathlib.Path)
    parser.add_argument("--sessions", default="x11,sway")
    parser.add_argument("--threads", action="store_true", help="a row for each thread name, to see who wakes")
    parser.add_argument("--json", type=pathlib.Path, help="also write the figures here")
    args = parser.parse_args()
    bundle = args.bundle or first_existing("build*/bundle")

    kinds = {"x11": ("X11 (metacity)", MetacityDesktop, X11Cases), "sway": ("Wayland (sway)", Sway, SwayCases)}
    figures = {}
    with tempfile.TemporaryDirectory() as scratch:
        for kind in args.sessions.split(","):
            title, session_class, cases_class = kinds[kind]
            session = session_class(pathlib.Path(scratch) / kind)
            try:
                figures[title] = measure_session(session, bundle, args.seconds, args.threads, cases_class)
            finally:
                session.close()

    print(f"wake-ups per minute (context switches over {args.seconds:.0f} s, scaled)")
    for title, results in figures.items():
        names = sorted({name for found in results.values() for name in found})
        cases = list(results)
        print(f"\n{title}")
        print(f"{'':36}" + "".join(f"{case[:22]:>24}" for case in cases))
        for name in names:
            print(f"{name[:36]:36}" + "".join(f"{results[case].get(name, 0):24.0f}" for case in cases))
    if args.json:
        args.json.write_text(json.dumps(figures, indent=1))


if __name__ == "__main__":
    main()
