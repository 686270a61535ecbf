"""Power source, low power, thermal state, sleep and session, read from mocked system services."""

import os
import subprocess
import time

import dbus
import dbusmock
import pytest

from harness.buses import NOBODY, session_bus, system_bus
from harness.mocks import mock_object, spawn_mock

NAMES = {
    "will-sleep": "posted machineWillSleep",
    "did-wake": "posted machineDidWake",
    "resign": "posted sessionDidResignActive",
    "active": "posted sessionDidBecomeActive",
    "power-state": "posted powerStateDidChange",
    "thermal-state": "posted thermalStateDidChange",
}


@pytest.fixture
def sysfs(tmp_path):
    """An empty stand-in for /sys, so that the real machine's supplies, zones and processors never count."""
    for folder in ("class/power_supply", "class/thermal", "devices/system/cpu"):
        (tmp_path / "sys" / folder).mkdir(parents=True)
    return tmp_path / "sys"


def write_values(folder, values):
    folder.mkdir(parents=True, exist_ok=True)
    for name, value in values.items():
        (folder / name).write_text(value + "\n")


def eventually(probe, command, expected, timeout=5.0):
    deadline = time.monotonic() + timeout
    while True:
        answer = probe.ask(command, command.split()[0])
        if answer == expected or time.monotonic() > deadline:
            assert answer == expected
            return
        time.sleep(0.1)


@pytest.mark.parametrize("on_battery, expected", [(True, "power on battery"), (False, "power on mains")])
def test_upower_decides_the_power_source(mock_service, probes, sysfs, on_battery, expected):
    mock_service("upower", {"OnBattery": on_battery})
    eventually(probes("system", str(sysfs)), "power", expected)


def test_power_source_follows_upower_while_running(mock_service, probes, sysfs):
    upower = mock_service("upower", {"OnBattery": False})
    probe = probes("system", str(sysfs))
    eventually(probe, "power", "power on mains")
    upower.Set("org.freedesktop.UPower", "OnBattery", True, dbus_interface=dbus.PROPERTIES_IFACE)
    eventually(probe, "power", "power on battery")


def mains_supply(sysfs, online):
    write_values(sysfs / "class/power_supply/AC", {"type": "Mains", "online": online})


def test_a_change_of_on_battery_is_posted_at_once(mock_service, probes, sysfs):
    mains_supply(sysfs, "1")  # the same answer before UPower is reached: nothing to post then
    upower = mock_service("upower", {"OnBattery": False})
    probe = probes("system", str(sysfs))
    for unrelated in ("LidIsClosed", "IsDocked"):
        upower.Set("org.freedesktop.UPower", unrelated, True, dbus_interface=dbus.PROPERTIES_IFACE)
    probe.absent(NAMES["power-state"])
    for on_battery, expected in [(True, "power on battery"), (False, "power on mains")]:
        upower.Set("org.freedesktop.UPower", "OnBattery", on_battery, dbus_interface=dbus.PROPERTIES_IFACE)
        probe.expect(NAMES["power-state"])
        assert probe.ask("power", "power") == expected
    upower.Set("org.freedesktop.UPower", "OnBattery", False, dbus_interface=dbus.PROPERTIES_IFACE)
    probe.absent(NAMES["power-state"])


def test_upower_going_away_leaves_the_kernel_supplies_to_answer_and_posts(buses, probes, sysfs):
    mains_supply(sysfs, "1")
    upower, _ = dbusmock.DBusTestCase.spawn_server_template("upower", {"OnBattery": True},
                                                           stdout=subprocess.DEVNULL, system_bus=True)
    try:
        probe = probes("system", str(sysfs))
        eventually(probe, "power", "power on battery")
        probe.expect(NAMES["power-state"])
    finally:
        upower.terminate()
        upower.wait()
    probe.expect(NAMES["power-state"])
    assert probe.ask("power", "power") == "power on mains"


def test_without_any_service_every_answer_is_neutral_and_prompt(probes, sysfs):
    started = time.monotonic()
    probe = probes("system", str(sysfs))
    assert probe.ask("power", "power") == "power unknown"
    assert probe.ask("lowpower", "lowpower") == "lowpower off"
    assert probe.ask("thermal", "thermal") == "thermal 0"
    assert time.monotonic() - started < 2.0


@pytest.mark.parametrize("mains_online, expected", [("1", "power on mains"), ("0", "power on battery")])
def test_without_upower_the_kernel_power_supplies_decide(probes, sysfs, mains_online, expected):
    mains_supply(sysfs, mains_online)
    write_values(sysfs / "class/power_supply/BAT0", {"type": "Battery", "online": "1"})
    assert probes("system", str(sysfs)).ask("power", "power") == expected


def test_prepare_for_sleep_posts_sleep_and_wake(mock_service, probes, sysfs):
    logind = mock_service("logind")
    probe = probes("system", str(sysfs))
    time.sleep(0.5)  # the probe subscribes once its system bus connection is up
    for starting, name in [(True, "will-sleep"), (False, "did-wake")]:
        logind.EmitSignal("org.freedesktop.login1.Manager", "PrepareForSleep", "b", [starting])
        probe.expect(NAMES[name])


def test_session_activity_follows_the_own_session(mock_service, probes, sysfs, monkeypatch):
    logind = mock_service("logind")
    session_path = logind.AddSession("c7", "seat0", dbus.UInt32(1000), "user", True)
    monkeypatch.setenv("XDG_SESSION_ID", "c7")
    probe = probes("system", str(sysfs))
    session = system_bus().get_object("org.freedesktop.login1", session_path)
    time.sleep(0.5)  # the session proxy is made without blocking
    for active, name in [(False, "resign"), (True, "active")]:
        session.Set("org.freedesktop.login1.Session", "Active", active, dbus_interface=dbus.PROPERTIES_IFACE)
        probe.expect(NAMES[name])


def test_a_stale_session_id_falls_back_to_the_session_of_the_process(mock_service, probes, sysfs, monkeypatch):
    logind = mock_service("logind")
    session_path = logind.AddSession("c9", "seat0", dbus.UInt32(1000), "user", True)
    logind.AddMethod("org.freedesktop.login1.Manager", "GetSessionByPID", "u", "o", f'ret = "{session_path}"')
    logind.AddMethod("org.freedesktop.login1.Manager", "GetSession", "s", "o",
                     'raise dbus.exceptions.DBusException("no such session", name="org.freedesktop.login1.NoSuchSession")')
    monkeypatch.setenv("XDG_SESSION_ID", "gone")
    probe = probes("system", str(sysfs))
    time.sleep(0.5)
    system_bus().get_object("org.freedesktop.login1", session_path).Set(
        "org.freedesktop.login1.Session", "Active", False, dbus_interface=dbus.PROPERTIES_IFACE)
    probe.expect(NAMES["resign"])


def test_power_saver_profile_is_low_power_mode(power_profiles, probes, sysfs):
    probe = probes("system", str(sysfs))
    eventually(probe, "lowpower", "lowpower off")
    power_profiles.set("ActiveProfile", "power-saver")
    probe.expect(NAMES["power-state"])
    assert probe.ask("lowpower", "lowpower") == "lowpower on"


@pytest.mark.parametrize("reasons, expected", [
    ("high-operating-temperature", "thermal 2"),
    ("lap-detected,high-operating-temperature", "thermal 2"),
    ("lap-detected", "thermal 0"),
])
def test_degraded_performance_for_temperature_is_serious(power_profiles, probes, sysfs, reasons, expected):
    probe = probes("system", str(sysfs))
    time.sleep(0.5)
    power_profiles.set("PerformanceDegraded", reasons)
    if expected != "thermal 0":
        probe.expect(NAMES["thermal-state"])
    eventually(probe, "thermal", expected)


def zone(sysfs, temperature):
    write_values(sysfs / "class/thermal/thermal_zone0",
                 {"temp": temperature, "trip_point_0_type": "passive", "trip_point_0_temp": "90000",
                  "trip_point_1_type": "critical", "trip_point_1_temp": "105000"})


def test_the_zones_are_read_whenever_asked(probes, sysfs):
    zone(sysfs, "50000")
    probe = probes("system", str(sysfs))
    for temperature, expected in [("90000", "thermal 2"), ("105000", "thermal 3"), ("60000", "thermal 0")]:
        zone(sysfs, temperature)
        assert probe.ask("thermal", "thermal") == expected


@pytest.mark.parametrize("temperature, expected", [("50000", "thermal 2"), ("106000", "thermal 3")])
def test_the_worst_of_the_zones_and_the_daemon_counts(power_profiles, probes, sysfs, temperature, expected):
    zone(sysfs, temperature)
    power_profiles.set("PerformanceDegraded", "high-operating-temperature")
    eventually(probes("system", str(sysfs)), "thermal", expected)


def test_processors_throttling_for_heat_are_found_by_the_next_check_and_posted(probes, sysfs):
    counts = sysfs / "devices/system/cpu/cpu0/thermal_throttle"
    write_values(counts, {"core_throttle_count": "41", "package_throttle_count": "7"})
    probe = probes("system", str(sysfs))
    assert probe.ask("thermal", "thermal") == "thermal 0", "counts since boot say nothing of now"
    write_values(counts, {"package_throttle_count": "8"})
    probe.expect(NAMES["thermal-state"], timeout=20)  # the check runs every 15 seconds
    assert probe.ask("thermal", "thermal") == "thermal 2"


def test_the_x_screen_saver_puts_the_screens_to_sleep_and_wakes_them(display, probes, sysfs):
    probe = probes("system", str(sysfs))
    subprocess.run(["xset", "s", "activate"], check=True)
    probe.expect("posted displaysDidSleep")
    subprocess.run(["xset", "s", "reset"], check=True)
    probe.expect("posted displaysDidWake")


@pytest.fixture
def session_mock(buses):
    """Starts python-dbusmock services on the session bus; each is stopped after the test."""
    started = []

    def start(name, path, interface):
        process = dbusmock.DBusTestCase.spawn_server(name, path, interface, system_bus=False, stdout=subprocess.DEVNULL)
        started.append(process)
        return dbus.Interface(session_bus().get_object(name, path), dbusmock.MOCK_IFACE)

    yield start
    for process in started:
        process.terminate()
        process.wait()


def mutter(session_mock, mode):
    display_config = session_mock("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                                  "org.gnome.Mutter.DisplayConfig")
    display_config.AddProperty("org.gnome.Mutter.DisplayConfig", "PowerSaveMode", dbus.Int32(mode))
    return lambda mode: display_config.Set("org.gnome.Mutter.DisplayConfig", "PowerSaveMode", dbus.Int32(mode),
                                           dbus_interface=dbus.PROPERTIES_IFACE)


# The screen saver services, named as the probe's log names them: GNOME Shell's, and the freedesktop one
# that kwin (KDE's lock screen), xfce4-screensaver and mate-screensaver serve. Both speak alike.
SCREEN_SAVERS = {"gnome screen saver": ("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"),
                 "freedesktop screen saver": ("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver")}


def screen_saver(session_mock, active, which="gnome screen saver"):
    name, path = SCREEN_SAVERS[which]
    service = session_mock(name, path, name)
    service.AddMethod("", "GetActive", "", "b", f"ret = {active}")
    return lambda active: service.EmitSignal(name, "ActiveChanged", "b", [active])


def test_mutters_power_save_mode_puts_the_displays_to_sleep(session_mock, probes, sysfs):
    set_mode = mutter(session_mock, 0)
    probe = probes("system", str(sysfs))
    probe.expect("log displays asleep from mutter")
    for mode, name in [(3, "posted displaysDidSleep"), (0, "posted displaysDidWake"), (1, "posted displaysDidSleep")]:
        set_mode(mode)
        probe.expect(name)
    set_mode(2)  # still asleep: another level of off is no change
    probe.absent("posted")


@pytest.mark.parametrize("which", SCREEN_SAVERS)
def test_the_lock_screen_puts_the_displays_to_sleep_and_is_asked_at_start(session_mock, probes, sysfs, which):
    set_active = screen_saver(session_mock, True, which)
    probe = probes("system", str(sysfs))
    probe.expect("posted displaysDidSleep")  # locked before the probe started
    probe.expect(f"log displays asleep from {which}")
    for active, name in [(False, "posted displaysDidWake"), (True, "posted displaysDidSleep")]:
        set_active(active)
        probe.expect(name)


def test_screens_off_and_locked_are_one_fact(session_mock, probes, sysfs):
    set_mode = mutter(session_mock, 0)
    set_active = screen_saver(session_mock, False)
    probe = probes("system", str(sysfs))
    probe.expect("log displays asleep from mutter")
    probe.expect("log displays asleep from gnome screen saver")
    set_active(True)
    probe.expect("posted displaysDidSleep")
    set_mode(3)
    set_active(False)  # unlocked while the screens are off: still asleep
    probe.absent("posted")
    set_mode(0)
    probe.expect("posted displaysDidWake")


@pytest.mark.parametrize("which", SCREEN_SAVERS)
def test_a_signal_from_another_connection_is_not_the_screen_savers(session_mock, probes, sysfs, which):
    screen_saver(session_mock, False, which)
    probe = probes("system", str(sysfs))
    probe.expect(f"log displays asleep from {which}")
    name, path = SCREEN_SAVERS[which]
    signal = dbus.lowlevel.SignalMessage(path, name, "ActiveChanged")
    signal.append(True, signature="b")
    session_bus().send_message(signal)
    probe.absent("posted")


SHELL_EXTENSION = ("/app/velmo/wallpaper/Shell", "app.velmo.wallpaper.Shell")


def shell_extension(session_mock, covered, name="CoveredMonitors"):
    """A stand-in for GNOME Shell with Velmo's extension: it owns org.gnome.Shell and exports the object,
    whose list of monitors called `name` the returned function sets."""
    shell = session_mock("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell")
    shell.AddObject(SHELL_EXTENSION[0], SHELL_EXTENSION[1],
                    {"CoveredMonitors": dbus.Array(covered, signature="(iiii)"),
                     "RevealedMonitors": dbus.Array([], signature="(iiii)")}, [])
    extension = dbus.Interface(session_bus().get_object("org.gnome.Shell", SHELL_EXTENSION[0]), dbus.PROPERTIES_IFACE)
    return lambda monitors: extension.Set(SHELL_EXTENSION[1], name, dbus.Array(monitors, signature="(iiii)"))


@pytest.mark.parametrize("covered, expected", [
    ([], "covers no"),
    ([(0, 0, 640, 480)], "covers yes"),
    ([(640, 0, 640, 480)], "covers no"),  # another monitor
    ([(0, 0, 320, 480), (320, 0, 320, 480)], "covers yes"),
])
def test_the_shell_extension_says_which_monitors_are_covered(session_mock, probes, sysfs, covered, expected):
    set_covered = shell_extension(session_mock, [])
    probe = probes("system", str(sysfs))
    probe.expect("log coverage by GNOME Shell's windows")
    probe.expect("coverage changed")  # the first reading
    set_covered(covered)
    probe.expect("coverage changed")
    assert probe.ask("covers 0 0 640 480", "covers") == expected


def test_the_shell_extension_says_where_the_overview_shows_the_wallpaper(session_mock, probes, sysfs):
    set_revealed = shell_extension(session_mock, [], name="RevealedMonitors")
    probe = probes("system", str(sysfs))
    probe.expect("log coverage by GNOME Shell's windows")
    probe.expect("coverage changed")  # the first reading
    for revealed, expected in [([(0, 0, 640, 480)], "reveals yes"), ([], "reveals no")]:
        set_revealed(revealed)
        probe.expect("coverage changed")
        assert probe.ask("reveals 0 0 640 480", "reveals") == expected


def test_only_the_shell_itself_is_heard(session_mock, probes, sysfs):
    shell_extension(session_mock, [])
    probe = probes("system", str(sysfs))
    probe.expect("log coverage by GNOME Shell's windows")
    probe.expect("coverage changed")  # the first reading
    signal = dbus.lowlevel.SignalMessage(SHELL_EXTENSION[0], dbus.PROPERTIES_IFACE, "PropertiesChanged")
    signal.append(SHELL_EXTENSION[1], {"CoveredMonitors": dbus.Array([(0, 0, 640, 480)], signature="(iiii)")},
                  dbus.Array([], signature="s"), signature="sa{sv}as")
    session_bus().send_message(signal)
    probe.absent("coverage changed")
    assert probe.ask("covers 0 0 640 480", "covers") == "covers no"


def test_without_the_extension_under_gnome_shell_the_log_says_so_once(session_mock, probes, sysfs):
    session_mock("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell")
    probe = probes("system", str(sysfs))
    probe.expect("log coverage by Wayland windows cannot be known here")
    probe.absent("log coverage")


@pytest.fixture
def foreign_mock(shared_bus):
    """Starts python-dbusmock services as another user, on a bus that admits them; each is stopped after the
    test."""
    env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=shared_bus)
    bus = dbus.bus.BusConnection(shared_bus)
    started = []

    def start(name, path, interface):
        started.append(spawn_mock(["--session", name, path, interface], name, bus, env, user=NOBODY))
        return mock_object(bus, name, path)

    yield start
    for process in started:
        process.terminate()
        process.wait()


@pytest.mark.skipif(os.geteuid() != 0, reason="serving as another user needs root")
def test_a_shell_of_another_user_is_not_heard(foreign_mock, shared_bus, probes, sysfs):
    shell = foreign_mock("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell")
    shell.AddObject(SHELL_EXTENSION[0], SHELL_EXTENSION[1],
                    {"CoveredMonitors": dbus.Array([(0, 0, 640, 480)], signature="(iiii)"),
                     "RevealedMonitors": dbus.Array([], signature="(iiii)")}, [])
    probe = probes("system", str(sysfs), env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=shared_bus))
    assert probe.expect("log the bus name") == (
        f"log the bus name org.gnome.Shell is owned by user {NOBODY}, not by this one: "
        "it counts as absent while that process has it")
    assert probe.ask("covers 0 0 640 480", "covers") == "covers no"
    probe.absent("log coverage", wait=0.5)


@pytest.mark.skipif(os.geteuid() != 0, reason="serving as another user needs root")
@pytest.mark.parametrize("which", SCREEN_SAVERS)
def test_a_screen_saver_of_another_user_is_not_heard(foreign_mock, shared_bus, probes, sysfs, which):
    name, path = SCREEN_SAVERS[which]
    service = foreign_mock(name, path, name)
    service.AddMethod("", "GetActive", "", "b", "ret = True")
    probe = probes("system", str(sysfs), env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=shared_bus))
    service.EmitSignal(name, "ActiveChanged", "b", [True])
    probe.absent(f"log displays asleep from {which}", wait=1.5)
    probe.absent("posted displaysDidSleep", wait=0)
