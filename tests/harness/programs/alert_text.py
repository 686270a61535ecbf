"""Prints the text of the app's alert titled argv[1], a label a line, as a screen reader reads it (AT-SPI);
exits with status 1 when no such alert shows within ten seconds."""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402  (the version is chosen first)


def labels(node):
    found = [node.get_name()] if node.get_role_name() == "label" and node.get_name() else []
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            found += labels(child)
    return found


def alert_labels(title):
    desktop = Atspi.get_desktop(0)
    for app in filter(None, (desktop.get_child_at_index(i) for i in range(desktop.get_child_count()))):
        for window in filter(None, (app.get_child_at_index(i) for i in range(app.get_child_count()))):
            if window.get_role_name() == "alert":
                found = labels(window)
                if found and found[0] == title:
                    return found
    return None


def main():
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        found = alert_labels(sys.argv[1])
        if found:
            print("\n".join(found))
            return 0
        time.sleep(0.2)
    return 1


if __name__ == "__main__":
    sys.exit(main())
