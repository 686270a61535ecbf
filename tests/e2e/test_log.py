"""The log as the real app writes it: one line per message whatever the settings hold, and a log file
that cannot be written (a link, a folder in its place) said once on stderr while Velmo runs on."""

import time

import pytest

from harness.log import log_file
from harness.velmo import Velmo
from harness.waiting import wait_until

FORGED = "2027-01-01T00:00:00Z forged: quit"


def test_a_setting_holding_a_newline_stays_inside_its_own_line(desktop, services, fixture_bundle):
    # A key file's escape: the value Velmo reads holds a real newline.
    app = Velmo.quiet(desktop, fixture_bundle, wallpaperView="wide\\n" + FORGED)
    app.wait_for_line("launch ")
    raw = app.log_file.read_text().splitlines()
    assert not any(line.startswith(FORGED) for line in raw), raw
    assert " view wide\\n" + FORGED + " " in app.launch_line()


@pytest.mark.parametrize("kind, why", [("link", "it is a link, which the log does not follow"),
                                       ("folder", "it is a folder")])
def test_a_log_that_cannot_be_written_is_said_once_on_stderr(desktop, services, fixture_bundle, tmp_path, kind, why):
    place = log_file(desktop.env)
    place.parent.mkdir(parents=True, exist_ok=True)
    mine = tmp_path / "mine.txt"
    mine.write_text("mine")
    if kind == "link":
        place.symlink_to(mine)
    else:
        (place / "in the way").mkdir(parents=True)
    app = Velmo.quiet(desktop, fixture_bundle)
    said = f"velmo: the log {place} cannot be written: {why}; its lines are lost"
    wait_until(lambda: said in desktop.output("velmo"), 20, f"{said!r} on stderr")
    app.window()
    time.sleep(2)  # the launch and the page's rate lines are lost too, and say nothing more
    assert [line for line in desktop.output("velmo").splitlines() if line.startswith("velmo: the log")] == [said]
    assert app.process.poll() is None
    assert mine.read_text() == "mine"
    assert place.is_symlink() if kind == "link" else place.is_dir()
