"""Velmo's log file (Velmo.log in the state folder) as the tests read it: its messages without their time
stamps, the launch line and the rate lines."""

import pathlib
import time

from harness.waiting import wait_until


def log_file(env):
    """Where Velmo started with that environment writes its log."""
    return pathlib.Path(env["XDG_STATE_HOME"]) / "Velmo.log"


class Log:
    """One log file, read afresh at every question."""

    def __init__(self, path: pathlib.Path):
        self.log_file = path

    def lines(self):
        """Log messages without their time stamps."""
        if not self.log_file.exists():
            return []
        return [line.split(" ", 1)[1] for line in self.log_file.read_text().splitlines() if " " in line]

    def wait_for_line(self, text, count=1, timeout=20):
        """Waits until `text` is the start of at least `count` lines; returns all lines."""
        return wait_until(lambda: (lines := self.lines()) and sum(l.startswith(text) for l in lines) >= count and lines,
                          timeout, f"{count} log line(s) starting {text!r}; log so far: {self.lines()}")

    def launch_line(self):
        """The launch line; only the backend's lines naming the session and how the page renders come before it."""
        lines = self.lines()
        launches = [index for index, line in enumerate(lines) if line.startswith("launch ")]
        assert launches, f"no launch line; log so far: {lines}"
        assert all(line.startswith(("session ", "rendering ")) for line in lines[:launches[0]]), lines
        return lines[launches[0]]

    def rate_lines(self):
        return [line for line in self.lines() if line.startswith("rate ")]

    def wait_for_rate(self, rate, timeout=20):
        """Waits until the last rate line is `rate`."""
        wait_until(lambda: self.rate_lines()[-1:] == [rate], timeout, f"{rate!r}; rates so far: {self.rate_lines()}")

    def wait_until_settled(self, rate="rate 60", quiet=3.0):
        """Waits for the rate lines of a launch to settle at `rate`; later lines are news.

        The window first seen and the page loaded each log a line, in either order, and a system service
        that answers before the window is seen adds one more. A load always logs, even an unchanged rate,
        so two equal lines at the end mean the load is among them; otherwise the log must stay quiet for
        `quiet` seconds."""
        last_change = {"count": -1, "at": time.monotonic()}

        def settled():
            lines = self.rate_lines()
            if len(lines) != last_change["count"]:
                last_change.update(count=len(lines), at=time.monotonic())
            if len(lines) < 2 or lines[-1] != rate:
                return False
            return lines[-2] == rate or time.monotonic() - last_change["at"] >= quiet

        return wait_until(settled, 30, f"the launch to settle at {rate!r}; log so far: {self.lines()}")
