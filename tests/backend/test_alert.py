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


def window_geometry(title):
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], capture_output=True, text=True,
                            check=True).stdout.split()[0]
    shape = dict(line.split("=") for line in subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                                             capture_output=True, text=True, check=True).stdout.split())
    return {key: int(value) for key, value in shape.items() if key in ("X", "Y", "WIDTH", "HEIGHT")}


def test_a_long_unbroken_text_wraps_and_scrolls_so_the_buttons_stay_on_screen(display, probes):
    # As long as release notes in an alert can be: the feed cuts them at 2000 bytes.
    probe = probes("alert", "--unbroken-text", "2001", "Download", "Later")
    probe.ask("show", "showing")
    wait_for_dialog()
    shape = window_geometry("Velmo is on")
    assert shape["WIDTH"] <= 640 and shape["HEIGHT"] <= 480, shape
    assert shape["X"] >= 0 and shape["Y"] >= 0, shape
    keys("Left", "space")
    assert probe.expect("response") == "response 1001 unchecked"


def test_without_buttons_there_is_one_default_button(display, probes):
    probe = probes("alert")
    probe.ask("show", "showing")
    wait_for_dialog()
    keys("Tab", "space")
    assert probe.expect("response") == "response 1000 unchecked"
