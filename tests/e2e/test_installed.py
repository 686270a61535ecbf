"""Velmo installed with `cmake --install` into the user's own prefix (~/.local): the installed copy finds
its bundle beside its binary and plays the scene from there."""

import pathlib
import subprocess

import pytest

from conftest import Velmo, built_bundle, wait_until
from test_scene import DRAWN, spread, thumbnail


@pytest.fixture
def prefix(desktop):
    """The build installed into the desktop user's ~/.local."""
    root = pathlib.Path(desktop.env["HOME"]) / ".local"
    subprocess.run(["cmake", "--install", str(built_bundle().parent), "--prefix", str(root)], check=True,
                   capture_output=True, timeout=120)
    return root


def test_the_installed_copy_finds_its_bundle_and_plays_the_scene(desktop, prefix):
    desktop.store_defaults(skipOnNote=True)
    app = Velmo(desktop, prefix)
    app.wait_until_settled()
    wait_until(lambda: spread(thumbnail(desktop)) > DRAWN, 30, "the scene's first frames")
    assert not any(line.startswith("load failed") for line in app.lines())
    app.process.terminate()
    assert app.exit_status() == 0
