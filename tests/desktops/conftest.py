"""Harness for the desktops suite: whole X11 desktop sessions started headless as their sessions start
them (window manager, panel, icon host, settings daemon), each once per run, with Velmo in them. The
end-to-end harness (tests/e2e) brings the display, the buses and the app."""

import importlib.util
import pathlib
import shutil
import sys

import pytest

HERE = pathlib.Path(__file__).resolve().parent
E2E = HERE.parent / "e2e"
sys.path.insert(0, str(E2E))
sys.path.insert(0, str(HERE))


def _load_e2e_harness():
    # Loaded under its own name: this file is the "conftest" module here.
    spec = importlib.util.spec_from_file_location("e2e_harness", E2E / "conftest.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


harness = _load_e2e_harness()
fixture_bundle = harness.fixture_bundle
Velmo = harness.Velmo
MetacityDesktop = harness.Desktop

from sessions import SCREEN, Session, wait_until  # noqa: E402,F401 (pixels.py reads the last two here)
from x11_desktops import DESKTOPS  # noqa: E402


class DesktopSession(Session):
    """Xvfb, a session bus with a tray host, a system bus with mocked services, and the desktop's own
    programs; the X helpers are those of the end-to-end desktop."""
    stacking = MetacityDesktop.stacking
    xprop_root = MetacityDesktop.xprop_root
    window_kind = MetacityDesktop.window_kind
    windows_named = MetacityDesktop.windows_named
    screenshot = MetacityDesktop.screenshot
    _start_display = MetacityDesktop._start_display

    def __init__(self, root, spec):
        super().__init__(root)
        self.spec = spec
        try:
            self._start_display()
            self._start_bus()
            self.services = harness.DesktopServices(self)
            spec.start(self)
        except BaseException:
            self.close()
            raise

    def close(self):
        services = getattr(self, "services", None)
        if services:
            services.close()
        super().close()


@pytest.fixture(scope="module", params=sorted(DESKTOPS))
def session(request, tmp_path_factory, fixture_bundle):
    """One desktop session per desktop, with Velmo started in it once the desktop is up."""
    spec = DESKTOPS[request.param]
    missing = [program for program in spec.programs if not shutil.which(program)]
    if missing:
        pytest.skip(f"{request.param}: {', '.join(missing)} not installed")
    desktop = DesktopSession(tmp_path_factory.mktemp(request.param), spec)
    desktop.store_defaults(skipOnNote=True)
    desktop.app = Velmo(desktop, fixture_bundle)
    desktop.app.wait_for_line("launch ")
    spec.start_after_wallpaper(desktop)
    yield desktop
    desktop.close()
