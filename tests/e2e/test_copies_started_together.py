"""Copies started within a second of each other, each from its own installation: however their
launches interleave, exactly one is left running, the one started last."""

import os
import shutil
import time

import pytest

from harness.velmo import Velmo
from harness.waiting import wait_until

COPIES = 10
ROUNDS = 5
SPREAD_SECONDS = 1.0


@pytest.fixture
def installations(fixture_bundle, tmp_path):
    """Ten places the app is installed in, sharing one binary by hard links where they can."""
    places = []
    for index in range(COPIES):
        place = tmp_path / f"Velmo-{index}"
        shutil.copytree(fixture_bundle / "share", place / "share")
        (place / "bin").mkdir()
        try:
            os.link(fixture_bundle / "bin" / "velmo", place / "bin" / "velmo")
        except OSError:
            shutil.copy2(fixture_bundle / "bin" / "velmo", place / "bin" / "velmo")
        places.append(place)
    return places


def start_burst(desktop, installations):
    copies = []
    for place in installations:
        copies.append(Velmo.quiet(desktop, place))
        time.sleep(SPREAD_SECONDS / COPIES)
    return copies


def running(copies):
    return [copy for copy in copies if copy.process.poll() is None]


def test_a_burst_of_copies_leaves_exactly_the_newest(desktop, services, installations):
    for round_number in range(ROUNDS):
        copies = start_burst(desktop, installations)
        newest = copies[-1]
        wait_until(lambda: len(running(copies)) <= 1, 30,
                   f"round {round_number}: all but one copy to quit ({len(running(copies))} running)")
        assert running(copies) == [newest], f"round {round_number}: survivors {[c.process.pid for c in running(copies)]}"
        newest.window()
        newest.process.terminate()
        assert newest.exit_status() == 0
