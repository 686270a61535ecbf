"""Fixtures of the end-to-end tests: the real velmo binary on a private Xvfb display with metacity (or a
Wayland compositor, harness.wayland), a private session bus and a private home, read through its log
file, X properties and pixels."""

import shutil

import pytest

from harness.services import DesktopServices
from harness.velmo import Velmo
from harness.x11 import MetacityDesktop


@pytest.fixture
def desktop(tmp_path):
    session = MetacityDesktop(tmp_path)
    yield session
    session.close()


@pytest.fixture
def services(desktop):
    started = DesktopServices(desktop)
    yield started
    started.close()


@pytest.fixture
def velmo(desktop, fixture_bundle):
    """The app with its first-run note silenced, once it has launched."""
    app = Velmo.quiet(desktop, fixture_bundle)
    app.wait_for_line("launch ")
    yield app


@pytest.fixture
def quiet_velmo(desktop, services, fixture_bundle):
    """The app with its first-run note silenced and the desktop's services there, its page running at full
    rate."""
    app = Velmo.quiet(desktop, fixture_bundle)
    app.wait_until_settled()
    return app


@pytest.fixture
def another_installation(fixture_bundle, tmp_path):
    """The app installed somewhere else: a copy that starting the fixture bundle does not open again."""
    return shutil.copytree(fixture_bundle, tmp_path / "Elsewhere" / "Velmo")
