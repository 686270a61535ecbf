"""A bus client that passes for a running copy of the app: it owns the copy name made of its own pid.
Prints "ready" once it owns it; on the line "announce" it announces itself as the newer copy."""

import os
import sys

import dbus

from harness.copies import announce_newer_copy, copy_bus_name


def main():
    bus = dbus.SessionBus()
    pid = os.getpid()
    bus.request_name(copy_bus_name(pid), dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    print("ready", flush=True)
    for line in sys.stdin:
        if line.strip() == "announce":
            announce_newer_copy(bus, pid)
            print("done", flush=True)


if __name__ == "__main__":
    main()
