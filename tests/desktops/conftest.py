"""Fixtures of the desktops suite: whole X11 desktop sessions started headless as their sessions start
them (harness.x11_desktops), each once per run, with Velmo in them."""

import shutil

import pytest

from harness.velmo import Velmo
from harness.x11_desktops import DESKTOPS, X11DesktopSession


@pytest.fixture(scope="module", params=sorted(DESKTOPS))
def session(request, tmp_path_factory, fixture_bundle):
    """One desktop session per desktop, with Velmo started in it once the desktop is up."""
    spec = DESKTOPS[request.param]
    missing = [program for program in spec.programs if not shutil.which(program)]
    if missing:
        pytest.skip(f"{request.param}: {', '.join(missing)} not installed")
    desktop = X11DesktopSession(tmp_path_factory.mktemp(request.param), spec)
    desktop.app = Velmo.quiet(desktop, fixture_bundle)
    desktop.app.wait_for_line("launch ")
    spec.start_after_wallpaper(desktop)
    yield desktop
    desktop.close()
