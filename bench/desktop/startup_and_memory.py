#!/usr/bin/python3
"""Start-up time and memory of Velmo against a minimal WebKitGTK viewer of the same scene, under
Xvfb with metacity.

Start-up is the time from starting the process until the page is up: for Velmo the first "rate "
line of its log and the last one of the start-up burst (the one the finished page load writes), for
the viewer its "load-finished" line. Memory is the resident set (and the proportional set, which
does not count shared pages twice) of the process and all its WebKit children, some seconds after
the load. Each program runs several times, alternately, each time with a fresh home folder; the
medians are compared as ratios Velmo / viewer.

usage: startup_and_memory.py [--runs N] [--bundle BUNDLE] [--viewer MINIMAL_VIEWER]
"""

import argparse
import os
import pathlib
import signal
import statistics
import subprocess
import tempfile
import threading
import time

REPO = pathlib.Path(__file__).resolve().parents[2]
PAGE = "tessary/index.html?app=1&view=shot"
SETTLE = 5.0  # seconds after the load before memory is read; also how long Velmo's burst may last


def first_existing(pattern):
    found = sorted(REPO.glob(pattern))
    if not found:
        raise SystemExit(f"nothing matches {REPO}/{pattern}: build first (see docs/performance.md)")
    return found[0]


def descendants(pid):
    children = {}
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(stat.parent.name))
    tree, pending = [], [pid]
    while pending:
        current = pending.pop()
        tree.append(current)
        pending.extend(children.get(current, []))
    return tree


def memory_kib(pid):
    """(RSS, PSS) of the process tree in KiB."""
    rss = pss = 0
    for member in descendants(pid):
        try:
            for line in open(f"/proc/{member}/smaps_rollup"):
                if line.startswith("Rss:"):
                    rss += int(line.split()[1])
                elif line.startswith("Pss:"):
                    pss += int(line.split()[1])
        except OSError:
            pass
    return rss, pss


class Display:
    def __init__(self, env):
        self.env = env
        number = next(n for n in range(150, 400) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
        env["DISPLAY"] = f":{number}"
        self.processes = [subprocess.Popen(["Xvfb", env["DISPLAY"], "-screen", "0", "1920x1080x24", "-nolisten",
                                            "tcp", "-noreset"], stderr=subprocess.DEVNULL)]
        self.wait(lambda: subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0)
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.processes.append(bus)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.processes.append(subprocess.Popen(["metacity", "--no-composite"], env=env, stderr=subprocess.DEVNULL))
        time.sleep(1)

    @staticmethod
    def wait(condition, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.05)
        raise RuntimeError("timed out")

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            process.wait()


def fresh_env(display_env, home):
    env = dict(display_env, HOME=str(home), XDG_CONFIG_HOME=str(home / "config"),
               XDG_STATE_HOME=str(home / "state"), XDG_CACHE_HOME=str(home / "cache"),
               XDG_DATA_HOME=str(home / "data"))
    return env


def measure(command, env, loaded):
    """Starts the command, waits with `loaded(process, started)` for its load times, then reads
    its memory; returns (load times, (rss, pss))."""
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        times = loaded(process, started)
        time.sleep(max(0.0, started + times[-1] + SETTLE - time.monotonic()))
        return times, memory_kib(process.pid)
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def velmo_loaded(log_file):
    def loaded(process, started):
        seen, first = 0, None
        deadline = started + 60
        last = None
        while time.monotonic() < deadline:
            lines = log_file.read_text().splitlines() if log_file.exists() else []
            rates = [line for line in lines if " rate " in line]
            if len(rates) > seen:
                seen, last = len(rates), time.monotonic() - started
                first = first if first is not None else last
            if first is not None and time.monotonic() - started > first + SETTLE:
                return first, last
            time.sleep(0.005)
        raise RuntimeError("velmo never logged a rate")
    return loaded


def viewer_loaded(process, started):
    line = process.stdout.readline()
    while line.startswith("title "):  # the page's title, which may come before the load has finished
        line = process.stdout.readline()
    if line.strip() != "load-finished":
        raise RuntimeError(f"the viewer said {line!r}")
    finished = time.monotonic() - started
    threading.Thread(target=process.stdout.read, daemon=True).start()
    return (finished,)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--bundle", type=pathlib.Path)
    parser.add_argument("--viewer", type=pathlib.Path)
    args = parser.parse_args()
    velmo = (args.bundle or first_existing("build*/bundle")) / "bin" / "velmo"
    viewer = args.viewer or first_existing("build*/bench/desktop/minimal_viewer")

    display_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "NO_AT_BRIDGE": "1"}
    display = Display(display_env)
    results = {"velmo": [], "viewer": []}
    try:
        with tempfile.TemporaryDirectory() as scratch:
            for run in range(args.runs):
                home = pathlib.Path(scratch) / f"velmo-{run}"
                env = fresh_env(display_env, home)
                results["velmo"].append(measure([str(velmo)], env, velmo_loaded(home / "state" / "Velmo.log")))
                home = pathlib.Path(scratch) / f"viewer-{run}"
                results["viewer"].append(measure([str(viewer), str(REPO / "scene"), PAGE],
                                                 fresh_env(display_env, home), viewer_loaded))
    finally:
        display.close()

    def median(name, pick):
        return statistics.median(pick(result) for result in results[name])

    velmo_first = median("velmo", lambda r: r[0][0])
    velmo_page = median("velmo", lambda r: r[0][-1])
    viewer_page = median("viewer", lambda r: r[0][0])
    velmo_rss, viewer_rss = median("velmo", lambda r: r[1][0]), median("viewer", lambda r: r[1][0])
    velmo_pss, viewer_pss = median("velmo", lambda r: r[1][1]), median("viewer", lambda r: r[1][1])
    print(f"runs: {args.runs} each, medians")
    print(f"start-up  velmo first 'rate ' line  {velmo_first * 1000:7.0f} ms   ratio {velmo_first / viewer_page:.2f}")
    print(f"start-up  velmo page-loaded line    {velmo_page * 1000:7.0f} ms   ratio {velmo_page / viewer_page:.2f}")
    print(f"start-up  viewer load-finished      {viewer_page * 1000:7.0f} ms")
    print(f"memory    RSS velmo {velmo_rss / 1024:6.1f} MiB  viewer {viewer_rss / 1024:6.1f} MiB   ratio "
          f"{velmo_rss / viewer_rss:.2f}")
    print(f"memory    PSS velmo {velmo_pss / 1024:6.1f} MiB  viewer {viewer_pss / 1024:6.1f} MiB   ratio "
          f"{velmo_pss / viewer_pss:.2f}")


if __name__ == "__main__":
    main()
