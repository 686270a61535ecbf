"""Screens off on Wayland, where no compositor tells a client that its outputs are off: the seat idle
for the timeout stands for it. sway 1.7 offers KDE's idle protocol, kwin ext-idle-notify; the probe
watches with a timeout of one second."""

import pytest

from wayland_sessions import Kwin, Sway, Weston


def move_the_pointer(sway):
    sway.swaymsg("seat", "seat0", "cursor", "move", "5", "5")


# kwin's virtual session has no input this test can make, so only sway is woken.
@pytest.mark.parametrize("compositor, wake", [(Sway, move_the_pointer), (Kwin, None)], ids=["sway", "kwin"])
def test_an_idle_seat_puts_the_displays_to_sleep_and_the_next_input_wakes_them(tmp_path, probes, compositor, wake):
    with compositor(tmp_path) as session:
        probe = probes("idle", "1000", env=session.env)
        probe.expect("watching")
        probe.expect("posted displaysDidSleep", timeout=10)
        if wake:
            wake(session)
            probe.expect("posted displaysDidWake", timeout=10)


def test_without_an_idle_protocol_nothing_is_watched(tmp_path, probes):
    with Weston(tmp_path) as weston:
        probe = probes("idle", "1000", env=weston.env)
        probe.expect("not watching")
        probe.absent("posted", wait=2.0)
