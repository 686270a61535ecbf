#!/usr/bin/python3
"""CPU of all of Velmo's processes while its wallpaper is seen and while something hides it, on the
Wayland desktops, headless at --screen size, with the scene from the built bundle's own packs.

Each case starts its session, runs the built app until it logs "rate 60", lets the page settle for
--settle seconds and adds up utime+stime (clock ticks in /proc/PID/stat) of velmo and every process
below it over --seconds; then it hides the wallpaper as the case says, waits for "rate 0" and measures
again. The cases:
  sway      a fullscreen window, then one tiled window alone on the workspace
  kwin      a fullscreen window (kwin without Plasma's shell; the launcher entry grants the window list)
  plasma    plasmashell's desktop, started before Velmo as at login (the wallpaper stays withdrawn)
  gnome     a fullscreen native Wayland window, with Velmo's shell extension enabled

usage: cpu_when_covered.py [--seconds S] [--settle S] [--screen WxH] [--cases NAME ...] [--bundle BUNDLE]
"""

import argparse
import contextlib
import pathlib
import sys
import tempfile
import time

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests"))

from cpu_across_screens import TICKS, cpu_ticks, descendants  # noqa: E402
from harness.gnome_shell import GnomeShell  # noqa: E402
from harness.plasma import Plasma  # noqa: E402
from harness.velmo import Velmo, built_bundle  # noqa: E402
from harness.waiting import wait_until  # noqa: E402
from harness.wayland import Kwin, Sway  # noqa: E402

HIDDEN = "rate 0 (not on screen)"


def cpu_percent(app, seconds, settle):
    time.sleep(settle)
    processes = descendants(app.process.pid)
    before = {pid: cpu_ticks(pid) for pid in processes}
    time.sleep(seconds)
    return sum(cpu_ticks(pid) - ticks for pid, ticks in before.items() if pathlib.Path(f"/proc/{pid}").exists()) \
        / TICKS / seconds * 100


def settled_at(app, rate, timeout=60):
    wait_until(lambda: app.rate_lines()[-1:] == [rate], timeout, f"{rate!r}: {app.rate_lines()}")


@contextlib.contextmanager
def running(session, bundle):
    app = Velmo.quiet(session, bundle, skipCoverNote=True)
    try:
        yield app
    finally:
        app.process.terminate()
        app.exit_status()


def covered_by(session, app, arguments, seconds, settle, **extra_env):
    """The CPU while a probe window made with `arguments` (and `extra_env`) is on screen."""
    window = session.probe(*arguments, **extra_env)
    try:
        settled_at(app, HIDDEN)
        return cpu_percent(app, seconds, settle)
    finally:
        window.close()


def sway_case(folder, bundle, screen, seconds, settle):
    with Sway(folder, screen=screen) as sway, running(sway, bundle) as app:
        settled_at(app, "rate 60")
        figures = {"visible": cpu_percent(app, seconds, settle)}
        figures["a fullscreen window"] = covered_by(sway, app, ["cover"], seconds, settle)
        settled_at(app, "rate 60")
        figures["one tiled window"] = covered_by(sway, app, ["plain"], seconds, settle)
        return figures


def kwin_case(folder, bundle, screen, seconds, settle):
    with Kwin(folder, screen=screen, window_list_for=bundle) as kwin:
        with running(kwin, bundle) as app:
            settled_at(app, "rate 60")
            return {"visible": cpu_percent(app, seconds, settle),
                    "a fullscreen window": covered_by(kwin, app, ["cover"], seconds, settle)}


def plasma_case(folder, bundle, screen, seconds, settle):
    with Plasma(folder, screen=screen, window_list_for=bundle) as plasma:
        plasma.start_shell()
        with running(plasma, bundle) as app:
            settled_at(app, HIDDEN)
            return {"plasmashell's desktop": cpu_percent(app, seconds, settle)}


def gnome_case(folder, bundle, screen, seconds, settle):
    with GnomeShell(folder, screen=screen) as gnome:
        gnome.enable_extension()
        with running(gnome, bundle) as app:
            settled_at(app, "rate 60")
            return {"visible": cpu_percent(app, seconds, settle),
                    "a fullscreen Wayland window": covered_by(gnome, app, ["cover"], seconds, settle,
                                                              GDK_BACKEND="wayland")}


CASES = {"sway": sway_case, "kwin": kwin_case, "plasma": plasma_case, "gnome": gnome_case}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--settle", type=float, default=5)
    parser.add_argument("--screen", default="1920x1080")
    parser.add_argument("--cases", nargs="+", choices=CASES, default=list(CASES))
    parser.add_argument("--bundle", type=pathlib.Path, default=None)
    arguments = parser.parse_args()
    screen = tuple(int(value) for value in arguments.screen.split("x"))
    bundle = arguments.bundle or built_bundle()

    print(f"CPU % of Velmo's processes over {arguments.seconds:g} s at {arguments.screen}")
    for name in arguments.cases:
        with tempfile.TemporaryDirectory(prefix=f"velmo-covered-{name}-") as folder:
            figures = CASES[name](pathlib.Path(folder), bundle, screen, arguments.seconds, arguments.settle)
        print(f"{name:>7}  " + "   ".join(f"{what} {cpu:.1f}" for what, cpu in figures.items()), flush=True)


if __name__ == "__main__":
    main()
