"""The first-run note on X11 desktops that run no StatusNotifierWatcher, where the tray item falls back to
the X11 system tray: under i3 the leaf is in i3bar's tray and the note points there; under xmonad, which has
no tray, it points to the launcher entry in the application list. The note is read as a screen reader
reads it."""

import shutil

import pytest

from harness.accessibility import AccessibilityBus
from harness.velmo import Velmo
from harness.waiting import wait_until
from harness.x11_desktops import DESKTOPS, X11DesktopSession, system_tray_holds_the_leaf

TITLE = "Velmo is on"
TO_THE_TRAY = ("It plays on your desktop, behind your windows. "
               "Use the leaf icon in the tray or panel to pause it or quit.")
TO_THE_LIST = ("It plays on your desktop, behind your windows. Right-click Velmo in your desktop's application list "
               "to pause it or quit.")


@pytest.fixture(params=["i3", "xmonad"])
def desktop(request, tmp_path):
    spec = DESKTOPS[request.param]
    missing = [program for program in spec.programs if not shutil.which(program)]
    if missing:
        pytest.skip(f"{request.param}: {', '.join(missing)} not installed")
    session = X11DesktopSession(tmp_path, spec)
    accessibility = None
    try:
        session.services.stop_watcher()
        accessibility = AccessibilityBus(session)
        yield session, accessibility
    finally:
        if accessibility:
            accessibility.close()
        session.close()


def test_the_note_points_to_the_tray_that_shows_the_leaf_else_to_the_application_list(desktop, fixture_bundle):
    session, accessibility = desktop
    app = Velmo(session, fixture_bundle)
    tray = session.spec.system_tray
    if tray:
        wait_until(lambda: system_tray_holds_the_leaf(session, tray), 15, f"the leaf in {tray}'s tray")
    assert accessibility.alert_text(TITLE) == [TITLE, TO_THE_TRAY if tray else TO_THE_LIST]
    app.process.terminate()
    assert app.exit_status() == 0
