"""Probes: programs the tests speak to line by line. Each prints "ready" once it is up, then a line for each
command it is sent and for each thing it sees: the backend's probe binary (tests/backend/probes) in one of
its modes, the wallpaper window probe, the fake output power compositor, and the harness's own programs
(harness/programs/: helper windows, a stand-in for a running copy)."""

import os
import subprocess
import threading
import time

from harness.paths import PYTHON

SERVICES_PROBE = os.environ.get("VELMO_SERVICES_PROBE", "")


class Probe:
    """A running probe. `lines` holds every line it has printed, in order, as they come; `expect` hands them
    out one at a time by their start, while `wait_for` counts them."""

    def __init__(self, command, env, ends_at_eof=False, cwd=None):
        """`ends_at_eof`: the program ends by itself once its input is closed, which `close` tries first."""
        self.process = subprocess.Popen(command, env=env, cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)
        self.ends_at_eof = ends_at_eof
        self.lines = []
        self._handed_out = set()  # indexes into `lines` that expect() has returned
        self._ended = False
        self._arrival = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    @property
    def pid(self):
        return self.process.pid

    def _read(self):
        for line in self.process.stdout:
            with self._arrival:
                self.lines.append(line.rstrip("\n"))
                self._arrival.notify_all()
        with self._arrival:
            self._ended = True
            self._arrival.notify_all()

    def _await(self, found, timeout):
        """The first value of `found()` that is not None, asked again as lines arrive; None once `timeout`
        seconds have passed or the output has ended."""
        deadline = time.monotonic() + timeout
        with self._arrival:
            while (value := found()) is None:
                remaining = deadline - time.monotonic()
                if remaining <= 0 or self._ended:
                    return None
                self._arrival.wait(remaining)
            return value

    def unread(self):
        return [line for index, line in enumerate(self.lines) if index not in self._handed_out]

    def wait_for(self, text, timeout=10, count=1):
        """Waits until the probe has printed the line `text` at least `count` times."""
        if self._await(lambda: True if self.lines.count(text) >= count else None, timeout) is None:
            raise AssertionError(f"timed out after {timeout} s waiting for the probe to print {text!r} {count} "
                                 f"time(s) (got {self.lines})")

    def expect(self, prefix, timeout=5.0):
        """The first line, not handed out so far, that starts with `prefix`; lines before it stay unread."""
        def first():
            for index, line in enumerate(self.lines):
                if index not in self._handed_out and line.startswith(prefix):
                    self._handed_out.add(index)
                    return line
            return None
        line = self._await(first, timeout)
        if line is None:
            raise AssertionError(f"no line starting with {prefix!r}; got {self.unread()}")
        return line

    def absent(self, prefix, wait=1.0):
        """Fails when a line starting with `prefix` is unread now or arrives within `wait` seconds."""
        self._await(lambda: None, wait)
        assert not [line for line in self.unread() if line.startswith(prefix)], self.unread()

    def mark_all_read(self):
        """Lines printed so far are not handed out by `expect` any more."""
        with self._arrival:
            self._handed_out.update(range(len(self.lines)))

    def ask(self, command, prefix, timeout=5.0):
        """Sends one command line; the answer, the first unread line starting with `prefix`."""
        self.process.stdin.write(command + "\n")
        return self.expect(prefix, timeout)

    def send(self, command):
        """Sends one command line and waits for its "done"."""
        done = self.lines.count("done")
        self.process.stdin.write(command + "\n")
        self.wait_for("done", count=done + 1)

    def close(self):
        """Ends the program: by the end of its input where that ends it, otherwise by SIGTERM; by SIGKILL when
        it is still there five seconds later."""
        if self.process.poll() is None:
            self.process.stdin.close()
            if not self.ends_at_eof:
                self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def start_probe(*arguments, env=None, program=SERVICES_PROBE):
    """A probe binary (the desktop services probe unless `program` names another) started with `arguments`,
    once it says "ready"; it ends when its input does."""
    probe = Probe([program, *arguments], env or os.environ.copy(), ends_at_eof=True)
    try:
        probe.expect("ready")
    except BaseException:
        probe.close()
        raise
    return probe


def harness_program(name, *arguments):
    """The command line of one of the harness's programs, run as a module of the package from TESTS."""
    return [PYTHON, "-m", f"harness.programs.{name}", *arguments]
