"""The modal alert, driven from the keyboard under a private X server."""

import subprocess
import time

import pytest


def keys(*sequence):
    for key in sequence:
        subprocess.run(["xdotool", "key", key], check=True)
        time.sleep(0.1)


def wait_for_dialog(title="Velmo is on", timeout=5.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], capture_output=True).returncode == 0:
            time.sleep(0.2)  # mapped; let it take the focus
            return
        time.sleep(0.1)
    raise AssertionError("the alert never appeared")


@pytest.mark.parametrize("sequence, outcome", [
    (["Return"], "response 1000 unchecked"),
    (["Tab", "space", "Return"], "response 1000 checked"),
    (["Left", "space"], "response 1001 unchecked"),
    (["Escape"], "response 1000 unchecked"),
])
def test_buttons_default_and_suppression(display, probes, sequence, outcome):
    probe = probes("alert", "--suppression", "OK", "Show Me")
    probe.ask("show", "showing")
    wait_for_dialog()
    keys(*sequence)
    assert probe.expect("response") == outcome


def test_without_buttons_there_is_one_default_button(display, probes):
    probe = probes("alert")
    probe.ask("show", "showing")
    wait_for_dialog()
    keys("Tab", "space")
    assert probe.expect("response") == "response 1000 unchecked"
