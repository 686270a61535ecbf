#!/usr/bin/python3
"""Start-up of Velmo on X11 (Xvfb with metacity) against sway headless (Wayland, layer-shell): the time
from starting the process to its first "rate " line, and to the last line of the start-up burst (the
one the finished page load writes). Each session is made once at 1920x1080; Velmo runs in them
alternately, each time with a fresh home folder, and the medians are reported.

usage: startup_by_session.py [--runs N] [--bundle BUNDLE]
"""

import argparse
import pathlib
import statistics
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path[:0] = [str(HERE), str(HERE.parents[1] / "tests")]

from harness.wayland import Sway  # noqa: E402
from harness.x11 import MetacityDesktop  # noqa: E402
from startup_and_memory import first_existing, fresh_env, measure, velmo_loaded  # noqa: E402

SCREEN = (1920, 1080)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--bundle", type=pathlib.Path)
    args = parser.parse_args()
    velmo = (args.bundle or first_existing("build*/bundle")) / "bin" / "velmo"

    results = {"X11 (metacity)": [], "Wayland (sway)": []}
    with tempfile.TemporaryDirectory() as scratch:
        sessions = {"X11 (metacity)": MetacityDesktop(pathlib.Path(scratch) / "x11", screen=SCREEN),
                    "Wayland (sway)": Sway(pathlib.Path(scratch) / "sway", screen=SCREEN)}
        try:
            for run in range(args.runs):
                for name, session in sessions.items():
                    home = pathlib.Path(scratch) / f"{name.split()[0]}-{run}"
                    env = fresh_env(session.env, home)
                    times, _ = measure([str(velmo)], env, velmo_loaded(home / "state" / "Velmo.log"))
                    results[name].append(times)
        finally:
            for session in sessions.values():
                session.close()

    print(f"runs: {args.runs} each, medians")
    for name, times in results.items():
        first = statistics.median(t[0] for t in times)
        loaded = statistics.median(t[-1] for t in times)
        print(f"{name:16}  first 'rate ' line {first * 1000:6.0f} ms   page-loaded line {loaded * 1000:6.0f} ms")


if __name__ == "__main__":
    main()
