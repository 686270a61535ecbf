#!/usr/bin/python3
"""CPU time of Velmo's web content process at rates 60, 30 and 0, each decided by Velmo itself, against the floor.

For each screen size the script starts a private X server (Xvfb, metacity without compositing, a
session bus, a private home) and a private system bus with mocked UPower, logind and power
profiles, then runs the built app with the scene from its own packs:

  60  on mains power,
  30  after the mocked UPower reports OnBattery=true,
  0   after "Pause Wallpaper" is clicked in the tray menu.

Each measurement starts once Velmo has logged the "rate N" line for that rate and the page has had
--settle seconds to follow it, and adds up utime+stime (clock ticks in /proc/PID/stat) of the
WebKitWebProcess child of velmo over --seconds. The velmo process itself, its other children and
the web process's wakeups (context switches of all its threads) are shown beside it.

The floor is what any full-screen WebGL page costs in WebKitGTK on the same display: the minimal
viewer (bench/desktop/minimal_viewer) with default settings showing bench/scene/floor/index.html,
a screen-sized WebGL canvas that is only cleared, once an animation frame. It is measured the same
way just before and just after Velmo, so that both see the same load; Velmo's figures are given as
ratios to the mean of the two.

Velmo cannot report the frames it draws, so the development viewer (tools/scene/view.py) runs
afterwards on the same display, at the same size, with the rendering environment Velmo's web process
had (LP_*, GALLIUM_*, MESA_* and WEBKIT_* variables, and WEBKIT_DISABLE_COMPOSITING_MODE=1 where Velmo's
log says it turned compositing off through WebKit's setting), and counts the frames the page draws at each
rate it sets directly. CPU per drawn frame is the web process's CPU over those frames.

usage: cpu_at_rates.py [--seconds S] [--screen WxH ...] [--settle S] [--bundle BUNDLE] [--viewer MINIMAL_VIEWER]
                       [--no-viewer]
"""

import argparse
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests"))

from harness.services import DesktopServices  # noqa: E402
from harness.velmo import Velmo  # noqa: E402
from harness.waiting import wait_until  # noqa: E402
from harness.x11 import MetacityDesktop  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
TARGETS = {30: 0.6, 0: 0.02}  # the most CPU each rate may cost, as a share of rate 60's
FLOOR_TARGET = 0.5  # the most rate 60 may cost, as a share of the floor's
PAUSED = "rate 0 (paused in menu)"
WEB_PROCESS = "WebKitWebProces"  # the name in /proc/PID/comm, cut to 15 characters
FLOOR_PAGE = (REPO / "bench" / "scene", "floor/index.html")
RENDERING_VARIABLES = re.compile(r"(LP|GALLIUM|MESA|WEBKIT)_[A-Z0-9_]+")


def stat_fields(path):
    return pathlib.Path(path).read_text().rsplit(")", 1)[1].split()


def cpu_ticks(pid):
    fields = stat_fields(f"/proc/{pid}/stat")
    return int(fields[11]) + int(fields[12])


def context_switches(pid):
    """{thread id: voluntary and involuntary context switches}: the process's wakeups, thread by thread."""
    counts = {}
    for status in pathlib.Path(f"/proc/{pid}/task").glob("*/status"):
        try:
            counts[status.parent.name] = sum(int(line.split()[1]) for line in status.read_text().splitlines()
                                             if "ctxt_switches:" in line)
        except OSError:
            pass  # the thread ended
    return counts


def wakeups_since(pid, before):
    """Context switches since `before` of the threads alive now (threads that ended meanwhile are lost)."""
    return sum(count - before.get(thread, 0) for thread, count in context_switches(pid).items())


def children(pid):
    found = {}
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            if int(stat_fields(stat)[1]) == pid:
                found[int(stat.parent.name)] = (stat.parent / "comm").read_text().strip()
        except OSError:
            pass
    return found


def web_process(parent):
    (web,) = [pid for pid, name in children(parent).items() if name.startswith(WEB_PROCESS)]
    return web


def rendering_environment(pid):
    """The variables of a process's environment that steer WebKit's and Mesa's rendering."""
    entries = pathlib.Path(f"/proc/{pid}/environ").read_bytes().decode(errors="replace").split("\0")
    return dict(entry.split("=", 1) for entry in entries if RENDERING_VARIABLES.fullmatch(entry.split("=", 1)[0]))


class Measurement:
    """CPU of a program's processes over some seconds, in percent of one core by process name, with the
    web process's wakeups a second and the load average over the same time."""

    def __init__(self, parent, name, seconds):
        processes = children(parent)
        processes[parent] = name
        web = web_process(parent)
        before = {pid: cpu_ticks(pid) for pid in processes}
        switches = context_switches(web)
        time.sleep(seconds)
        self.used = {processes[pid]: (cpu_ticks(pid) - ticks) / TICKS / seconds * 100 for pid, ticks in before.items()}
        self.wakeups = wakeups_since(web, switches) / seconds
        self.load = os.getloadavg()[0]
        self.environment = rendering_environment(web)

    @property
    def web(self):
        return next(value for name, value in self.used.items() if name.startswith(WEB_PROCESS))

    def others(self):
        return ", ".join(f"{name} {value:.1f}%" for name, value in self.used.items() if not name.startswith(WEB_PROCESS))


def floor_frames(log, after=0):
    """The frame count in the floor page's latest title, once there is one newer than `after` lines."""
    titles = [line for line in log.read_text().splitlines() if line.startswith("title frames ")]
    return (len(titles), int(titles[-1].split()[-1])) if len(titles) > after else None


def floor_cost(desktop, viewer, seconds, settle, run):
    """The minimal viewer with default settings showing the floor page, and the frames a second it drew
    (its title counts them, once a second)."""
    log = desktop.root / f"floor-{run}.out"
    folder, page = FLOOR_PAGE
    process = desktop.spawn([str(viewer), str(folder), page], log=log.stem, start_new_session=True)
    try:
        wait_until(lambda: "load-finished" in log.read_text() or process.poll() is not None, 30,
                            "the floor page")
        if process.poll() is not None:
            raise SystemExit(f"the minimal viewer stopped: {log.read_text()}")
        time.sleep(settle)
        seen, _ = wait_until(lambda: floor_frames(log), 10, "the floor's frame count")
        seen, first = wait_until(lambda: floor_frames(log, seen), 10, "the floor's next frame count")
        started = time.monotonic()
        measured = Measurement(process.pid, "viewer", seconds)
        _, last = wait_until(lambda: floor_frames(log, seen + int(seconds)), 10, "the floor's last count")
        measured.fps = (last - first) / (time.monotonic() - started)
        return measured
    finally:
        os.killpg(process.pid, 15)  # the viewer and its WebKit processes
        process.wait(timeout=10)
        wait_until(lambda: not any(name.startswith(WEB_PROCESS) or name == "WebKitNetworkPr"
                                            for name in children(process.pid).values()), 10, "the floor's processes")


def velmo_at_rates(app, services, seconds, settle):
    """{rate: Measurement} of one Velmo run, at the rates Velmo itself sets."""
    results = {}
    app.wait_until_settled("rate 60")
    time.sleep(settle)
    results[60] = Measurement(app.process.pid, "velmo", seconds)

    services.system.set_on_battery(True)
    app.wait_for_line("rate 30", timeout=20)  # the 15 s poll picks it up at the latest
    time.sleep(settle)
    results[30] = Measurement(app.process.pid, "velmo", seconds)

    menu = services.menu(app)
    menu.open()
    menu.click("Pause Wallpaper")
    app.wait_for_line(PAUSED)
    time.sleep(settle)
    results[0] = Measurement(app.process.pid, "velmo", seconds)

    if any(line.startswith(("load failed", "the page's process stopped")) for line in app.lines()):
        raise SystemExit(f"the page did not stay up: {app.lines()}")
    # Velmo turns compositing off through WebKit's setting, not the environment; the viewer gets the
    # variable that has the same effect.
    if any(line.startswith("rendering in software: ") and "accelerated compositing off" in line for line in app.lines()):
        results[60].environment.setdefault("WEBKIT_DISABLE_COMPOSITING_MODE", "1")
    return results


def one_size(size, bundle, viewer, seconds, settle, with_viewer):
    """The floor, Velmo at each rate, the floor again and the viewer's frame counts, on one display."""
    with tempfile.TemporaryDirectory(prefix="velmo-cpu-") as scratch:
        desktop = MetacityDesktop(pathlib.Path(scratch), screen=size)
        try:
            services = DesktopServices(desktop)
            try:
                floors = [floor_cost(desktop, viewer, seconds, settle, "before")]
                app = Velmo.quiet(desktop, bundle, wallpaperPaused=False)
                results = velmo_at_rates(app, services, seconds, settle)
                app.process.terminate()
                app.exit_status()
                floors.append(floor_cost(desktop, viewer, seconds, settle, "after"))
                frames = viewer_at_rates(desktop, size, seconds, results[60].environment) if with_viewer else ({}, "")
                return floors, results, frames
            finally:
                services.close()
        finally:
            desktop.close()


VIEWER_LINE = re.compile(r"rate (\d+): total ([\d.]+)% .* -> \"?([\d.]+) frames/s")
TIER_LINE = re.compile(r"tessary: .*quality.*")


def viewer_at_rates(desktop, size, seconds, environment):
    """{rate: (frames a second, CPU % of the viewer and its WebKit processes)} from the development viewer,
    run with Velmo's rendering environment, and the quality line its page logged."""
    command = ["/usr/bin/python3", str(REPO / "tools" / "scene" / "view.py"), "--size", f"{size[0]}x{size[1]}",
               "--measure", str(seconds), "--rates", "60,30,0"]
    ran = subprocess.run(command, env={**desktop.env, **environment}, capture_output=True, text=True,
                         timeout=seconds * 3 + 120)
    found = {int(rate): (float(fps), float(cpu)) for rate, cpu, fps in VIEWER_LINE.findall(ran.stdout)}
    if len(found) != 3:
        print(f"  the viewer gave no figures; it said:\n{ran.stdout}", file=sys.stderr)
    tier = TIER_LINE.search(ran.stdout + ran.stderr)  # the page's console
    return found, tier.group(0) if tier else "no quality line logged"


def report(size, floors, results, frames):
    figures, tier = frames
    floor = sum(f.web for f in floors) / len(floors)
    base = results[60].web
    environment = " ".join(f"{k}={v}" for k, v in sorted(results[60].environment.items())) or "none"
    print(f"\nscreen {size[0]}x{size[1]}; Velmo's web process rendering environment: {environment}")
    for when, measured in zip(("before", "after"), floors):
        print(f"  floor {when:6}: web process {measured.web:6.1f}%, {measured.fps:5.1f} frames/s, "
              f"{measured.web * 10 / measured.fps:6.1f} ms CPU a frame, load {measured.load:4.1f}  [{measured.others()}]")
    print(f"  floor (minimal viewer, default settings): mean {floor:.1f}%")
    for rate, measured in results.items():
        fps = figures.get(rate, (None, None))[0]
        per_frame = f"{measured.web * 10 / fps:6.1f} ms CPU a frame" if fps else "          no frames"
        drawn = f"{fps:5.1f} frames/s" if fps is not None else "  ? frames/s"
        target = f"target <= {FLOOR_TARGET}" if rate == 60 else f"{rate}/60 {measured.web / base:.3f} (target <= {TARGETS[rate]})"
        print(f"  rate {rate:2}: web process {measured.web:6.1f}% = {measured.web / floor:5.3f} of the floor, {drawn}, "
              f"{per_frame}, {measured.wakeups:6.1f} wakeups/s, load {measured.load:4.1f}; {target}  [{measured.others()}]")
    if tier:
        print(f"  viewer: {tier}")
    for rate, (fps, cpu) in figures.items():
        print(f"  viewer rate {rate:2}: {fps:5.1f} frames/s drawn, {cpu:6.1f}% (viewer and all its WebKit processes)")


def first_built(pattern):
    return next((path for path in sorted(REPO.glob(pattern)) if path.is_file()), None)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=20.0, help="length of each measurement")
    parser.add_argument("--screen", action="append", help="screen size WxH (repeatable; default 1920x1080 and 800x450)")
    parser.add_argument("--settle", type=float, default=4.0, help="seconds between a rate line and its measurement")
    parser.add_argument("--bundle", type=pathlib.Path, help="built bundle (default: the first build*/bundle)")
    parser.add_argument("--viewer", type=pathlib.Path, help="built minimal viewer (default: the first build*/bench/desktop)")
    parser.add_argument("--no-viewer", action="store_true", help="skip the frame count with tools/scene/view.py")
    args = parser.parse_args()
    bundle = args.bundle or next(iter(sorted(REPO.glob("build*/bundle"))), None)
    if not bundle or not (bundle / "bin" / "velmo").is_file():
        raise SystemExit("no built bundle: build first, or name it with --bundle")
    viewer = args.viewer or first_built("build*/bench/desktop/minimal_viewer")
    if not viewer:
        raise SystemExit("no minimal viewer: configure with -DVELMO_BUILD_BENCHMARKS=ON and build, or name it with --viewer")
    print(f"bundle {bundle}, {args.seconds:g} s a rate after {args.settle:g} s settling, {os.cpu_count()} cores")
    for screen in args.screen or ["1920x1080", "800x450"]:
        size = tuple(int(part) for part in screen.split("x"))
        report(size, *one_size(size, bundle, viewer, args.seconds, args.settle, not args.no_viewer))


if __name__ == "__main__":
    main()
