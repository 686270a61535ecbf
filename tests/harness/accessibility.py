"""What a screen reader hears of the app (AT-SPI): the accessibility bus of a session, and the text of an
alert read through it."""

import subprocess

from harness.paths import TESTS
from harness.probes import harness_program
from harness.processes import end_group


class AccessibilityBus:
    """The session's accessibility bus, which clients started after it join: GTK speaks to it only where
    NO_AT_BRIDGE is unset."""

    def __init__(self, session):
        self.session = session
        session.env.pop("NO_AT_BRIDGE", None)
        # Its own group: the launcher starts the bus, which starts the registry.
        self.launcher = session.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], log="at-spi",
                                      start_new_session=True)

    def alert_text(self, title):
        """The labels of the alert titled `title`, in order: the title, then the informative text."""
        shown = subprocess.run(harness_program("alert_text", title), env=self.session.env, cwd=TESTS,
                               capture_output=True, text=True, timeout=30)
        assert shown.returncode == 0, f"no alert {title!r} on the accessibility bus: {shown.stderr}"
        return shown.stdout.splitlines()

    def close(self):
        end_group(self.launcher.pid)
        self.launcher.wait()
