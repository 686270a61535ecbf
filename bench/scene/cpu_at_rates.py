#!/usr/bin/python3
"""CPU time of Velmo's web content process at rates 60, 30 and 0, each decided by Velmo itself.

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

Velmo cannot report the frames it draws, so the development viewer (tools/scene/view.py) runs
afterwards on the same display, at the same size, and counts the frames the page draws at each rate
it sets directly: a cross-check of frames per second and of CPU.

usage: cpu_at_rates.py [--seconds S] [--screen WxH ...] [--settle S] [--bundle BUNDLE] [--no-viewer]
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
sys.path.insert(0, str(REPO / "tests" / "e2e"))

import conftest  # noqa: E402  (the end-to-end harness: display, bus services, the app and its log)

TICKS = os.sysconf("SC_CLK_TCK")
TARGETS = {30: 0.6, 0: 0.02}  # the most CPU each rate may cost, as a share of rate 60's
PAUSED = "rate 0 (paused in menu)"
WEB_PROCESS = "WebKitWebProces"  # the name in /proc/PID/comm, cut to 15 characters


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


def measure(app, seconds):
    """CPU of velmo's processes over `seconds`: {name: percent of one core}, and the web process's
    wakeups a second."""
    processes = children(app.process.pid)
    processes[app.process.pid] = "velmo"
    (web,) = [pid for pid, name in processes.items() if name.startswith(WEB_PROCESS)]
    before = {pid: cpu_ticks(pid) for pid in processes}
    switches = context_switches(web)
    time.sleep(seconds)
    used = {processes[pid]: (cpu_ticks(pid) - ticks) / TICKS / seconds * 100 for pid, ticks in before.items()}
    return used, wakeups_since(web, switches) / seconds


def web_share(used):
    return next(value for name, value in used.items() if name.startswith(WEB_PROCESS))


def velmo_at_rates(size, bundle, seconds, settle, with_viewer):
    """{rate: (cpu by process, web wakeups a second)} for one screen size, and the viewer's figures."""
    with tempfile.TemporaryDirectory(prefix="velmo-cpu-") as scratch:
        desktop = conftest.Desktop(pathlib.Path(scratch), screen=size)
        try:
            services = conftest.DesktopServices(desktop)
            try:
                desktop.store_defaults(skipOnNote=True, wallpaperPaused=False)
                app = conftest.Velmo(desktop, bundle)
                results = {}
                app.wait_until_settled("rate 60")
                time.sleep(settle)
                results[60] = measure(app, seconds)

                services.system.set_on_battery(True)
                app.wait_for_line("rate 30", timeout=20)  # the 15 s poll picks it up at the latest
                time.sleep(settle)
                results[30] = measure(app, seconds)

                menu = services.menu(app)
                menu.open()
                menu.click("Pause Wallpaper")
                app.wait_for_line(PAUSED)
                time.sleep(settle)
                results[0] = measure(app, seconds)

                if any(line.startswith(("load failed", "the page's process stopped")) for line in app.lines()):
                    raise SystemExit(f"the page did not stay up: {app.lines()}")
                app.process.terminate()
                app.exit_status()
                viewer = viewer_at_rates(desktop, size, seconds) if with_viewer else ({}, "")
                return results, viewer
            finally:
                services.close()
        finally:
            desktop.close()


VIEWER_LINE = re.compile(r"rate (\d+): total ([\d.]+)% .* -> \"?([\d.]+) frames/s")
TIER_LINE = re.compile(r"tessary: .*quality.*")


def viewer_at_rates(desktop, size, seconds):
    """{rate: (frames a second, CPU % of the viewer and its WebKit processes)} from the development viewer,
    and the quality tier its page chose (from the page's console)."""
    command = ["/usr/bin/python3", str(REPO / "tools" / "scene" / "view.py"), "--size", f"{size[0]}x{size[1]}",
               "--measure", str(seconds), "--rates", "60,30,0"]
    ran = subprocess.run(command, env=desktop.env, capture_output=True, text=True, timeout=seconds * 3 + 120)
    out = ran.stdout
    found = {int(rate): (float(fps), float(cpu)) for rate, cpu, fps in VIEWER_LINE.findall(out)}
    if len(found) != 3:
        print(f"  the viewer gave no figures; it said:\n{out}", file=sys.stderr)
    tier = TIER_LINE.search(ran.stderr)  # the page's console
    return found, tier.group(0) if tier else "no tier logged"


def report(size, load, results, viewer):
    print(f"\nscreen {size[0]}x{size[1]}, load average before {load:.1f}, after {os.getloadavg()[0]:.1f}")
    base = web_share(results[60][0])
    for rate, (used, wakeups) in results.items():
        web = web_share(used)
        others = ", ".join(f"{name} {value:.1f}%" for name, value in used.items()
                           if not name.startswith(WEB_PROCESS))
        ratio = f"  {rate}/60 {web / base:.3f} (target <= {TARGETS[rate]})" if rate in TARGETS else ""
        print(f"  rate {rate:2}: web process {web:6.1f}% of one core, {wakeups:7.1f} wakeups/s{ratio}  [{others}]")
    figures, tier = viewer
    if tier:
        print(f"  viewer: {tier}")
    for rate, (fps, cpu) in figures.items():
        print(f"  viewer rate {rate:2}: {fps:5.1f} frames/s drawn, {cpu:6.1f}% (viewer and all its WebKit processes)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=20.0, help="length of each measurement")
    parser.add_argument("--screen", action="append", help="screen size WxH (repeatable; default 1920x1080 and 800x450)")
    parser.add_argument("--settle", type=float, default=4.0, help="seconds between a rate line and its measurement")
    parser.add_argument("--bundle", type=pathlib.Path, help="built bundle (default: the first build*/bundle)")
    parser.add_argument("--no-viewer", action="store_true", help="skip the frame count with tools/scene/view.py")
    args = parser.parse_args()
    bundle = args.bundle or next(iter(sorted(REPO.glob("build*/bundle"))), None)
    if not bundle or not (bundle / "bin" / "velmo").is_file():
        raise SystemExit("no built bundle: build first, or name it with --bundle")
    print(f"bundle {bundle}, {args.seconds:g} s a rate after {args.settle:g} s settling, {os.cpu_count()} cores")
    for screen in args.screen or ["1920x1080", "800x450"]:
        size = tuple(int(part) for part in screen.split("x"))
        load = os.getloadavg()[0]
        results, viewer = velmo_at_rates(size, bundle, args.seconds, args.settle, not args.no_viewer)
        report(size, load, results, viewer)


if __name__ == "__main__":
    main()
