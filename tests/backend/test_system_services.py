"""Power source, low power, thermal state, sleep and session, read from mocked system services."""

import subprocess
import time

import dbus
import dbusmock
import pytest

from conftest import system_bus

NAMES = {
    "will-sleep": "posted NSWorkspaceWillSleepNotification",
    "did-wake": "posted NSWorkspaceDidWakeNotification",
    "resign": "posted NSWorkspaceSessionDidResignActiveNotification",
    "active": "posted NSWorkspaceSessionDidBecomeActiveNotification",
    "power-state": "posted NSProcessInfoPowerStateDidChangeNotification",
    "thermal-state": "posted NSProcessInfoThermalStateDidChangeNotification",
}


@pytest.fixture
def folders(tmp_path):
    """Empty sysfs stand-ins, so that the real machine's supplies and zones never count."""
    supplies = tmp_path / "power_supply"
    thermal = tmp_path / "thermal"
    supplies.mkdir()
    thermal.mkdir()
    return str(supplies), str(thermal)


def eventually(probe, command, expected, timeout=5.0):
    deadline = time.monotonic() + timeout
    while True:
        answer = probe.ask(command, command.split()[0])
        if answer == expected or time.monotonic() > deadline:
            assert answer == expected
            return
        time.sleep(0.1)


@pytest.mark.parametrize("on_battery, expected", [(True, "power Battery Power"), (False, "power AC Power")])
def test_upower_decides_the_power_source(mock_service, probes, folders, on_battery, expected):
    mock_service("upower", {"OnBattery": on_battery})
    eventually(probes("system", *folders), "power", expected)


def test_power_source_follows_upower_while_running(mock_service, probes, folders):
    upower = mock_service("upower", {"OnBattery": False})
    probe = probes("system", *folders)
    eventually(probe, "power", "power AC Power")
    upower.Set("org.freedesktop.UPower", "OnBattery", True, dbus_interface=dbus.PROPERTIES_IFACE)
    eventually(probe, "power", "power Battery Power")


def mains_supply(tmp_path, online):
    supply = tmp_path / "power_supply" / "AC"
    supply.mkdir()
    (supply / "type").write_text("Mains\n")
    (supply / "online").write_text(online + "\n")


def test_a_change_of_on_battery_is_posted_at_once(mock_service, probes, folders, tmp_path):
    mains_supply(tmp_path, "1")  # the same answer before UPower is reached: nothing to post then
    upower = mock_service("upower", {"OnBattery": False})
    probe = probes("system", *folders)
    for unrelated in ("LidIsClosed", "IsDocked"):
        upower.Set("org.freedesktop.UPower", unrelated, True, dbus_interface=dbus.PROPERTIES_IFACE)
    probe.absent(NAMES["power-state"])
    for on_battery, expected in [(True, "power Battery Power"), (False, "power AC Power")]:
        upower.Set("org.freedesktop.UPower", "OnBattery", on_battery, dbus_interface=dbus.PROPERTIES_IFACE)
        probe.expect(NAMES["power-state"])
        assert probe.ask("power", "power") == expected
    upower.Set("org.freedesktop.UPower", "OnBattery", False, dbus_interface=dbus.PROPERTIES_IFACE)
    probe.absent(NAMES["power-state"])


def test_upower_going_away_leaves_the_kernel_supplies_to_answer_and_posts(buses, probes, folders, tmp_path):
    mains_supply(tmp_path, "1")
    upower, _ = dbusmock.DBusTestCase.spawn_server_template("upower", {"OnBattery": True},
                                                           stdout=subprocess.DEVNULL, system_bus=True)
    try:
        probe = probes("system", *folders)
        eventually(probe, "power", "power Battery Power")
        probe.expect(NAMES["power-state"])
    finally:
        upower.terminate()
        upower.wait()
    probe.expect(NAMES["power-state"])
    assert probe.ask("power", "power") == "power AC Power"


def test_without_any_service_every_answer_is_neutral_and_prompt(probes, folders):
    started = time.monotonic()
    probe = probes("system", *folders)
    assert probe.ask("power", "power") == "power AC Power"
    assert probe.ask("lowpower", "lowpower") == "lowpower off"
    assert probe.ask("thermal", "thermal") == "thermal 0"
    assert time.monotonic() - started < 2.0


@pytest.mark.parametrize("mains_online, expected", [("1", "power AC Power"), ("0", "power Battery Power")])
def test_without_upower_the_kernel_power_supplies_decide(probes, folders, tmp_path, mains_online, expected):
    supplies, thermal = folders
    for name, kind, online in [("AC", "Mains", mains_online), ("BAT0", "Battery", "1")]:
        supply = tmp_path / "power_supply" / name
        supply.mkdir()
        (supply / "type").write_text(kind + "\n")
        (supply / "online").write_text(online + "\n")
    assert probes("system", supplies, thermal).ask("power", "power") == expected


def test_prepare_for_sleep_posts_sleep_and_wake(mock_service, probes, folders):
    logind = mock_service("logind")
    probe = probes("system", *folders)
    time.sleep(0.5)  # the probe subscribes once its system bus connection is up
    for starting, name in [(True, "will-sleep"), (False, "did-wake")]:
        logind.EmitSignal("org.freedesktop.login1.Manager", "PrepareForSleep", "b", [starting])
        probe.expect(NAMES[name])


def test_session_activity_follows_the_own_session(mock_service, probes, folders, monkeypatch):
    logind = mock_service("logind")
    session_path = logind.AddSession("c7", "seat0", dbus.UInt32(1000), "user", True)
    monkeypatch.setenv("XDG_SESSION_ID", "c7")
    probe = probes("system", *folders)
    session = system_bus().get_object("org.freedesktop.login1", session_path)
    time.sleep(0.5)  # the session proxy is made without blocking
    for active, name in [(False, "resign"), (True, "active")]:
        session.Set("org.freedesktop.login1.Session", "Active", active, dbus_interface=dbus.PROPERTIES_IFACE)
        probe.expect(NAMES[name])


def test_a_stale_session_id_falls_back_to_the_session_of_the_process(mock_service, probes, folders, monkeypatch):
    logind = mock_service("logind")
    session_path = logind.AddSession("c9", "seat0", dbus.UInt32(1000), "user", True)
    logind.AddMethod("org.freedesktop.login1.Manager", "GetSessionByPID", "u", "o", f'ret = "{session_path}"')
    logind.AddMethod("org.freedesktop.login1.Manager", "GetSession", "s", "o",
                     'raise dbus.exceptions.DBusException("no such session", name="org.freedesktop.login1.NoSuchSession")')
    monkeypatch.setenv("XDG_SESSION_ID", "gone")
    probe = probes("system", *folders)
    time.sleep(0.5)
    system_bus().get_object("org.freedesktop.login1", session_path).Set(
        "org.freedesktop.login1.Session", "Active", False, dbus_interface=dbus.PROPERTIES_IFACE)
    probe.expect(NAMES["resign"])


def test_power_saver_profile_is_low_power_mode(mock_service, probes, folders):
    profiles = mock_service("power_profiles_daemon")
    probe = probes("system", *folders)
    eventually(probe, "lowpower", "lowpower off")
    profiles.Set("net.hadess.PowerProfiles", "ActiveProfile", "power-saver", dbus_interface=dbus.PROPERTIES_IFACE)
    probe.expect(NAMES["power-state"])
    assert probe.ask("lowpower", "lowpower") == "lowpower on"


@pytest.mark.parametrize("reasons, expected", [
    ("high-operating-temperature", "thermal 2"),
    ("lap-detected,high-operating-temperature", "thermal 2"),
    ("lap-detected", "thermal 0"),
])
def test_degraded_performance_for_temperature_is_serious(mock_service, probes, folders, reasons, expected):
    profiles = mock_service("power_profiles_daemon")
    probe = probes("system", *folders)
    time.sleep(0.5)
    profiles.Set("net.hadess.PowerProfiles", "PerformanceDegraded", reasons, dbus_interface=dbus.PROPERTIES_IFACE)
    if expected != "thermal 0":
        probe.expect(NAMES["thermal-state"])
    eventually(probe, "thermal", expected)


def test_a_zone_at_its_critical_trip_point_is_critical(probes, folders, tmp_path):
    supplies, thermal = folders
    zone = tmp_path / "thermal" / "thermal_zone0"
    zone.mkdir()
    for name, value in [("temp", "105000"), ("trip_point_0_type", "passive"), ("trip_point_0_temp", "90000"),
                        ("trip_point_1_type", "critical"), ("trip_point_1_temp", "105000")]:
        (zone / name).write_text(value + "\n")
    assert probes("system", supplies, thermal).ask("thermal", "thermal") == "thermal 3"


def test_the_x_screen_saver_puts_the_screens_to_sleep_and_wakes_them(display, probes, folders):
    probe = probes("system", *folders)
    subprocess.run(["xset", "s", "activate"], check=True)
    probe.expect("posted NSWorkspaceScreensDidSleepNotification")
    subprocess.run(["xset", "s", "reset"], check=True)
    probe.expect("posted NSWorkspaceScreensDidWakeNotification")
