"""Screens off on Wayland, where no compositor tells a client that its outputs are off: the seat idle
for the timeout stands for it. sway 1.7 offers KDE's idle protocol, kwin ext-idle-notify; the probe
watches with a timeout of one second."""

from conftest import Probe
from wayland_sessions import Kwin, Sway, Weston


def test_on_sway_an_idle_seat_puts_the_displays_to_sleep_and_the_next_input_wakes_them(tmp_path):
    with Sway(tmp_path) as sway:
        probe = Probe("idle", "1000", env=sway.env)
        probe.expect("watching")
        probe.expect("posted displaysDidSleep", timeout=10)
        sway.swaymsg("seat", "seat0", "cursor", "move", "5", "5")
        probe.expect("posted displaysDidWake", timeout=10)
        probe.close()


def test_on_kwin_an_idle_seat_puts_the_displays_to_sleep(tmp_path):
    with Kwin(tmp_path) as kwin:
        probe = Probe("idle", "1000", env=kwin.env)
        probe.expect("watching")
        probe.expect("posted displaysDidSleep", timeout=10)
        probe.close()


def test_without_an_idle_protocol_nothing_is_watched(tmp_path):
    with Weston(tmp_path) as weston:
        probe = Probe("idle", "1000", env=weston.env)
        probe.expect("not watching")
        probe.absent("posted", wait=2.0)
        probe.close()
