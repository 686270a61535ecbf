"""Waiting for a condition that another process brings about."""

import time


def wait_until(condition, timeout, what):
    """The first true value of `condition()`, asked every tenth of a second; fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out after {timeout} s waiting for {what}")
