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


def cannot_write(log):
    return f"velmo: the log {log} cannot be written: "


def link_to_a_file_of_mine(log, mine):
    log.symlink_to(mine)
    return {}, [cannot_write(log) + "it is a link, which the log does not follow; its lines are lost"]


def folder_in_the_way(log, mine):
    (log / "in the way").mkdir(parents=True)
    return {}, [cannot_write(log) + "it is a folder; its lines are lost"]


def state_folder_under_a_file(log, mine):
    """A state folder that cannot be made, its parent being a file of the user's."""
    state = mine / "state"
    return {"XDG_STATE_HOME": str(state)}, [f"velmo: cannot create {state}: Not a directory",
                                            cannot_write(state / log.name) + "Not a directory; its lines are lost"]


@pytest.mark.parametrize("make", [link_to_a_file_of_mine, folder_in_the_way, state_folder_under_a_file])
def test_a_log_that_cannot_be_written_is_said_once_on_stderr(desktop, services, fixture_bundle, tmp_path, make):
    log = log_file(desktop.env)
    log.parent.mkdir(parents=True, exist_ok=True)
    mine = tmp_path / "mine.txt"
    mine.write_text("mine")
    extra_env, said = make(log, mine)
    app = Velmo.quiet(desktop, fixture_bundle, extra_env)
    wait_until(lambda: said[-1] in desktop.output("velmo"), 20, f"{said[-1]!r} on stderr")
    app.window()
    time.sleep(2)  # the launch and the page's rate lines are lost too, and say nothing more
    assert [line for line in desktop.output("velmo").splitlines() if line.startswith("velmo: ")] == said
    assert app.process.poll() is None
    assert mine.read_text() == "mine"
