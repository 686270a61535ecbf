#!/usr/bin/python3
"""CPU and memory of all of Velmo's processes with its wallpaper on one, two and three screens, side by side.

For each count of screens the script starts sway headless (pixman renderer) with that many outputs of
--screen size side by side, and runs the built app with "Every Screen" (wallpaperScreens=each) and the
scene from its own packs. Once every screen has logged "rate 60 on ..." and the pages have had --settle
seconds, it adds up utime+stime (clock ticks in /proc/PID/stat) of velmo and every process below it (the
web and network processes WebKit starts) over --seconds, and reads their memory at the end: the
resident set (VmRSS) and the proportional set (Pss, shared pages split among the processes that map
them, so shared libraries count once). Then it prints the figures for each count and their ratio to one
screen's, against the targets: two screens at most 2.0x one screen's CPU and 1.5x its memory.

usage: cpu_across_screens.py [--seconds S] [--settle S] [--screen WxH] [--screens N ...] [--bundle BUNDLE]
"""

import argparse
import os
import pathlib
import sys
import tempfile
import time

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests"))

from harness.velmo import Velmo, built_bundle  # noqa: E402
from harness.waiting import wait_until  # noqa: E402
from harness.wayland import Sway  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
TARGETS = {"cpu": 2.0, "pss": 1.5}  # the most two screens may cost, as multiples of one screen's


def stat_fields(pid):
    return pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()


def descendants(pid):
    """The process and every process below it, by pid, with their names."""
    parents = {}
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            parents[int(stat.parent.name)] = int(stat.read_text().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError):
            pass
    found, frontier = {pid}, [pid]
    while frontier:
        parent = frontier.pop()
        for child, its_parent in parents.items():
            if its_parent == parent and child not in found:
                found.add(child)
                frontier.append(child)
    return {child: pathlib.Path(f"/proc/{child}/comm").read_text().strip() for child in found}


def cpu_ticks(pid):
    fields = stat_fields(pid)
    return int(fields[11]) + int(fields[12])


def memory_kib(pid, field):
    source = "smaps_rollup" if field == "Pss" else "status"
    for line in pathlib.Path(f"/proc/{pid}/{source}").read_text().splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1])
    return 0


def measure(count, width, height, bundle, seconds, settle):
    with tempfile.TemporaryDirectory(prefix="velmo-screens-") as folder, \
            Sway(pathlib.Path(folder), screen=(width, height)) as sway:
        for index in range(2, count + 1):
            sway.swaymsg("create_output")
            sway.swaymsg("output", f"HEADLESS-{index}", "resolution", f"{width}x{height}",
                         "position", str((index - 1) * width), "0")
        app = Velmo.quiet(sway, bundle, wallpaperScreens="each")
        try:
            def playing():
                rates = {}
                for line in app.rate_lines():
                    words = line.split(" (", 1)[0].split(" on ", 1)
                    rates[words[1] if len(words) > 1 else ""] = line.startswith("rate 60")
                return len(rates) == count and all(rates.values())
            try:
                wait_until(playing, 60, "every screen at rate 60")
            except AssertionError:
                raise SystemExit(f"{count} screens: not every screen reached rate 60: {app.lines()}")
            time.sleep(settle)
            processes = descendants(app.process.pid)
            before = {pid: cpu_ticks(pid) for pid in processes}
            time.sleep(seconds)
            cpu = sum(cpu_ticks(pid) - ticks for pid, ticks in before.items()) / TICKS / seconds * 100
            return {
                "cpu": cpu,
                "rss": sum(memory_kib(pid, "VmRSS") for pid in processes) / 1024,
                "pss": sum(memory_kib(pid, "Pss") for pid in processes) / 1024,
                "web processes": sum(name.startswith("WebKitWebProces") for name in processes.values()),
                "processes": len(processes),
            }
        finally:
            app.process.terminate()
            app.exit_status()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--settle", type=float, default=8)
    parser.add_argument("--screen", default="1920x1080")
    parser.add_argument("--screens", type=int, nargs="+", default=[1, 2, 3])
    parser.add_argument("--bundle", type=pathlib.Path, default=None)
    arguments = parser.parse_args()
    width, height = (int(value) for value in arguments.screen.split("x"))
    bundle = arguments.bundle or built_bundle()

    figures = {count: measure(count, width, height, bundle, arguments.seconds, arguments.settle)
               for count in arguments.screens}
    one = figures.get(1)
    print(f"{'screens':>7} {'CPU %':>7} {'RSS MiB':>8} {'PSS MiB':>8} {'web':>4} {'procs':>5}   ratio to one screen")
    for count, measured in figures.items():
        ratio = ""
        if one:
            ratio = f"CPU {measured['cpu'] / one['cpu']:.2f}x  RSS {measured['rss'] / one['rss']:.2f}x  " \
                    f"PSS {measured['pss'] / one['pss']:.2f}x"
        print(f"{count:>7} {measured['cpu']:>7.1f} {measured['rss']:>8.0f} {measured['pss']:>8.0f} "
              f"{measured['web processes']:>4} {measured['processes']:>5}   {ratio}")
    if one and 2 in figures:
        two = figures[2]
        for key, limit in TARGETS.items():
            ratio = two[key] / one[key]
            print(f"two screens' {key.upper()}: {ratio:.2f}x one screen's (target at most {limit}x): "
                  f"{'met' if ratio <= limit else 'NOT met'}")


if __name__ == "__main__":
    main()
