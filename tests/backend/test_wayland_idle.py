"""Screens off on Wayland. Where the compositor tells the power mode of an output (wlroots'
output power control, kwin's DPMS), that mode; elsewhere the seat idle for the timeout stands for it. sway 1.7
offers KDE's idle protocol, kwin ext-idle-notify; the probe watches with a timeout of one second."""

import contextlib
import os

import pytest

from harness.probes import start_probe
from harness.wayland import Kwin, Sway, Weston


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


FAKE_COMPOSITOR = os.environ.get("VELMO_FAKE_OUTPUT_POWER_COMPOSITOR", "")


def start_fake_compositor(tmp_path, protocol):
    """wlroots' headless outputs and kwin's virtual ones cannot be turned off, so a compositor of the test's own
    tells the power of its one output, as wlroots' power control or as kwin's DPMS."""
    env = dict(os.environ, XDG_RUNTIME_DIR=str(tmp_path), WAYLAND_DISPLAY="power-e2e")
    compositor = start_probe("power-e2e", protocol, env=env, program=FAKE_COMPOSITOR)
    compositor.env = env
    return compositor


@pytest.fixture(params=["wlroots", "kwin"])
def fake_compositor(request, tmp_path):
    with contextlib.closing(start_fake_compositor(tmp_path, request.param)) as compositor:
        yield compositor


def test_the_outputs_power_mode_puts_the_displays_to_sleep_and_wakes_them(fake_compositor, probes):
    probe = probes("output-power", env=fake_compositor.env)
    probe.expect("watching")
    probe.expect("displays asleep from output power")  # found at its first answer, named once
    probe.absent("posted", wait=1.0)  # an output that is on says nothing
    fake_compositor.ask("off", "done")
    probe.expect("posted displaysDidSleep", timeout=10)
    fake_compositor.ask("on", "done")
    probe.expect("posted displaysDidWake", timeout=10)


def test_a_power_global_that_goes_away_is_let_go(fake_compositor, probes):
    probe = probes("output-power", env=fake_compositor.env)
    probe.expect("watching")
    probe.expect("displays asleep from output power")
    fake_compositor.ask("withdraw", "done")
    probe.expect("let go")
    fake_compositor.expect("released")  # the manager (wlroots), the output's DPMS object (kwin)
    # Past the next question's time, nothing asks through what is gone.
    probe.absent("posted", wait=6.0)
    assert probe.process.poll() is None


def test_wlroots_power_control_is_let_go_so_that_another_client_can_hold_it(tmp_path, probes):
    with contextlib.closing(start_fake_compositor(tmp_path, "wlroots")) as compositor:
        # Held by another client from the start (a phone shell holds it for good): it cannot tell.
        compositor.ask("hold", "done")
        refused = probes("output-power", env=compositor.env)
        refused.expect("cannot tell")
        refused.absent("displays asleep from", wait=1.0)
        compositor.ask("release", "done")
        # Held by another client for a while after the first answer: nothing is learnt until it is let go.
        probe = probes("output-power", env=compositor.env)
        probe.expect("displays asleep from output power")
        compositor.ask("hold", "done")
        compositor.ask("off", "done")
        probe.absent("posted", wait=6.0)
        compositor.ask("release", "done")
        probe.expect("posted displaysDidSleep", timeout=10)


def test_kwins_virtual_output_has_no_dpms_so_its_mode_cannot_tell(tmp_path, probes):
    with Kwin(tmp_path) as kwin:
        probe = probes("output-power", env=kwin.env)
        probe.expect("watching")
        probe.expect("cannot tell")
