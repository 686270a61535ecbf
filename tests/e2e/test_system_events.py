"""The page's rate following the machine: power source, power profile, temperature, sleep and the
user's session, as mocked system services report them."""

import pytest

from conftest import Velmo


@pytest.fixture
def running(desktop, services, fixture_bundle):
    desktop.store_defaults(skipOnNote=True)
    app = Velmo(desktop, fixture_bundle)
    app.wait_until_settled()
    return app, services.system


def expect_next_rate(app, change, expected, timeout=5):
    """Makes the change and checks that the next rate line, within `timeout` seconds, is `expected`."""
    seen = len(app.rate_lines())
    change()
    app.wait_for_line("rate ", count=seen + 1, timeout=timeout)
    assert app.rate_lines()[seen] == expected


@pytest.mark.parametrize("setter, changed, restored, expected", [
    ("set_on_battery", True, False, "rate 30"),
    ("set_profile", "power-saver", "balanced", "rate 30"),
    ("set_degraded_performance", "high-operating-temperature", "", "rate 30"),
    ("prepare_for_sleep", True, False, "rate 0 (not on screen)"),
    ("set_session_active", False, True, "rate 0 (not on screen)"),
], ids=["on battery", "power-saver profile", "hot", "sleep", "session switched away"])
def test_a_change_of_the_machine_reaches_the_page_at_once_and_back(running, setter, changed, restored, expected):
    # Both within less than the 15-second poll: at most one of them could have waited for it.
    app, system = running
    set_state = getattr(system, setter)
    expect_next_rate(app, lambda: set_state(changed), expected)
    expect_next_rate(app, lambda: set_state(restored), "rate 60")

