"""The page's rate following the machine: power source, power profile, temperature, sleep and the
user's session, as mocked system services report them."""

import pytest

from harness.velmo import Velmo


@pytest.fixture
def running(quiet_velmo, services):
    return quiet_velmo, services.system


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


def write_sysfs(desktop, folder, values):
    for name, value in values.items():
        path = desktop.sysfs / folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(value + "\n")


def warm_zone(desktop, system):
    write_sysfs(desktop, "class/thermal/thermal_zone0", {"temp": "91000", "trip_point_0_type": "passive",
                                                         "trip_point_0_temp": "90000"})


@pytest.mark.parametrize("constrain, expected", [
    (lambda desktop, system: system.set_on_battery(True), "rate 30"),
    (lambda desktop, system: system.set_profile("power-saver"), "rate 30"),
    (lambda desktop, system: system.set_degraded_performance("high-operating-temperature"), "rate 30"),
    (warm_zone, "rate 30"),
    (lambda desktop, system: system.set_session_active(False), "rate 0 (not on screen)"),
], ids=["on battery", "power-saver profile", "hot", "zone at its passive trip", "session switched away"])
def test_a_launch_on_a_constrained_machine_settles_at_its_rate(desktop, services, fixture_bundle, constrain, expected):
    constrain(desktop, services.system)
    Velmo.quiet(desktop, fixture_bundle).wait_until_settled(expected)


def test_processors_throttling_for_heat_halve_the_rate_by_the_next_check(desktop, services, fixture_bundle):
    counts = "devices/system/cpu/cpu0/thermal_throttle"
    write_sysfs(desktop, counts, {"core_throttle_count": "12", "package_throttle_count": "40"})
    app = Velmo.quiet(desktop, fixture_bundle)
    app.wait_until_settled("rate 60")  # counts since boot say nothing of now
    # The counts are compared every 15 seconds.
    expect_next_rate(app, lambda: write_sysfs(desktop, counts, {"package_throttle_count": "41"}), "rate 30",
                     timeout=20)


def test_without_upower_the_kernel_supplies_decide(desktop, services, fixture_bundle):
    write_sysfs(desktop, "class/power_supply/AC", {"type": "Mains", "online": "0"})
    app = Velmo.quiet(desktop, fixture_bundle)
    app.wait_until_settled("rate 60")
    expect_next_rate(app, services.system.stop_upower, "rate 30")


def test_the_machine_waking_while_the_screen_saver_blanks_the_displays_keeps_the_scene_stopped(running, desktop,
                                                                                                 services):
    # logind reports the resume before the screen saver lets the displays come back.
    app, system = running
    expect_next_rate(app, lambda: desktop.run(["xset", "s", "activate"]), "rate 0 (not on screen)")
    system.prepare_for_sleep(True)
    system.prepare_for_sleep(False)
    # Every finished load tells the page its rate, so a reload shows what the wallpaper counts as now.
    menu = services.menu(app)
    expect_next_rate(app, lambda: menu.click("Reload Wallpaper"), "rate 0 (not on screen)", timeout=20)
    expect_next_rate(app, lambda: desktop.run(["xset", "s", "reset"]), "rate 60")
