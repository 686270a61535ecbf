"""Ending what a test started: processes one by one, or a whole process group."""

import os
import signal
import subprocess

from harness.waiting import wait_until


def stop_processes(processes):
    """Asks the processes to end, the newest first; kills those still running five seconds later."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
    for process in reversed(processes):
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def end_group(group):
    """Asks every process of the group to end, and kills those still there five seconds later."""
    for sig, wait in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
        try:
            os.killpg(group, sig)
        except ProcessLookupError:
            return
        try:
            wait_until(lambda: not group_alive(group), wait, "the group's processes to end")
            return
        except AssertionError:
            continue


def group_alive(group):
    try:
        os.killpg(group, 0)
    except ProcessLookupError:
        return False
    # Ended processes whose parent has not collected them yet count as gone.
    return any(line.split()[0] == str(group) and "Z" not in line.split()[1]
               for line in subprocess.run(["ps", "-eo", "pgid=,stat="], capture_output=True, text=True).stdout
               .splitlines())
