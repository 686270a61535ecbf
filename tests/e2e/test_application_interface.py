"""The app as the desktop addresses it: a second start of the same installation opens the running
copy again, org.freedesktop.Application runs its commands over the session bus, the window carries
the application's identity, and the command line answers --help and --version."""

import configparser
import os
import pathlib
import signal
import subprocess
import time

import dbus
import pytest

from harness.log import Log, log_file
from harness.velmo import Velmo
from harness.waiting import wait_until

BUS_NAME = "app.velmo.wallpaper"
OBJECT = "/app/velmo/wallpaper"
INTERFACE = "org.freedesktop.Application"
AGAIN = "Velmo is already on"


def call(desktop, method, *arguments):
    """Calls the app with gdbus; (exit status, output) of gdbus."""
    done = desktop.run(["gdbus", "call", "--session", "--dest", BUS_NAME, "--object-path", OBJECT,
                        "--method", f"{INTERFACE}.{method}", *arguments], check=False)
    return done.returncode, done.stdout + done.stderr


def raw_call(services, method, signature, arguments):
    """Sends a call with arguments of any signature, as gdbus will not; the D-Bus error's name, or None."""
    try:
        services.session_bus.call_blocking(BUS_NAME, OBJECT, INTERFACE, method, signature, arguments, timeout=10)
    except dbus.exceptions.DBusException as error:
        return error.get_dbus_name()
    return None


def set_version(bundle, version):
    info = bundle / "share" / "velmo" / "Info.ini"
    keys = configparser.ConfigParser(interpolation=None)
    keys.optionxform = str
    keys.read(info)
    keys["Bundle"]["CFBundleShortVersionString"] = version
    with open(info, "w") as out:
        keys.write(out, space_around_delimiters=False)


def assert_reopened(desktop, app, count=1):
    app.wait_for_line("reopened", count=count)
    # Silenced for launches, the note comes all the same when the app is opened again.
    wait_until(lambda: desktop.windows_named(AGAIN), 10, "the note saying the app is already on")


def test_a_second_start_of_the_same_installation_opens_the_running_copy_again(desktop, quiet_velmo, fixture_bundle):
    started = time.monotonic()
    second = Velmo(desktop, fixture_bundle)
    assert second.exit_status(timeout=10) == 0
    took = time.monotonic() - started
    assert_reopened(desktop, quiet_velmo)
    assert quiet_velmo.process.poll() is None
    lines = quiet_velmo.lines()
    assert not any(line.startswith(("closing ", "a newer copy")) for line in lines)
    assert sum(line.startswith("launch ") for line in lines) == 1, "the second start launched nothing"
    print(f"second start handed over and exited in {took:.2f} s")


def test_a_second_start_while_the_note_is_up_is_logged_and_brings_that_note_forward(desktop, quiet_velmo,
                                                                                    fixture_bundle):
    assert Velmo(desktop, fixture_bundle).exit_status(timeout=10) == 0
    assert_reopened(desktop, quiet_velmo)
    assert Velmo(desktop, fixture_bundle).exit_status(timeout=10) == 0
    quiet_velmo.wait_for_line("reopened", count=2)
    time.sleep(1)  # a second note would have come by now
    assert len(desktop.windows_named(AGAIN)) == 1


@pytest.mark.parametrize("change", ["another location", "another version"])
def test_another_installation_or_version_takes_over(desktop, services, fixture_bundle, another_installation, change):
    first = Velmo.quiet(desktop, another_installation)
    first.wait_until_settled()
    if change == "another version":
        set_version(another_installation, "0.2.0")  # updated in place while it runs
        second = Velmo(desktop, another_installation)
    else:
        second = Velmo(desktop, fixture_bundle)
    assert first.exit_status() == 0
    assert f"a newer copy started ({second.process.pid}); quitting" in first.lines()
    second.window()
    assert second.process.poll() is None
    assert "reopened" not in second.lines()


def test_activate_over_the_bus_opens_the_app_again(desktop, quiet_velmo):
    assert call(desktop, "Activate", "{}") == (0, "()\n")
    assert_reopened(desktop, quiet_velmo)


def test_each_action_runs_its_menu_command(desktop, quiet_velmo):
    def action(name):
        earlier = quiet_velmo.lines().count(f"action {name}")
        status, output = call(desktop, "ActivateAction", name, "[]", "{}")
        assert (status, output) == (0, "()\n"), output
        quiet_velmo.wait_for_line(f"action {name}", count=earlier + 1)

    action("pause")
    quiet_velmo.wait_for_line("rate 0 (paused in menu)")
    assert desktop.stored_defaults()["wallpaperPaused"] == "true"
    action("pause")
    wait_until(lambda: quiet_velmo.rate_lines()[-1] == "rate 60", 10, "the wallpaper to play again")
    assert desktop.stored_defaults()["wallpaperPaused"] == "false"

    rates = len(quiet_velmo.rate_lines())
    action("reload")
    # The reloaded page is told its rate afresh.
    wait_until(lambda: len(quiet_velmo.rate_lines()) > rates, 20, "the reloaded page to get its rate")

    # The one action with a parameter, and the launcher entry's names for its three values.
    for name, parameter in (("screens", "[<'each'>]"), ("screens-span", "[]")):
        status, output = call(desktop, "ActivateAction", name, parameter, "{}")
        assert (status, output) == (0, "()\n"), output
    quiet_velmo.wait_for_line("action screens span")
    assert "action screens each" in quiet_velmo.lines()
    assert desktop.stored_defaults()["wallpaperScreens"] == "span"

    wallpaper = quiet_velmo.window()
    action("show")
    wait_until(lambda: "ABOVE" in desktop.window_kind(wallpaper)[1], 5, "the wallpaper raised above the windows")

    action("quit")
    assert quiet_velmo.exit_status() == 0


@pytest.mark.parametrize("method, signature, arguments, error", [
    ("ActivateAction", "sava{sv}", ["fly", [], {}], "org.freedesktop.DBus.Error.InvalidArgs"),
    ("ActivateAction", "sava{sv}", ["Pause", [], {}], "org.freedesktop.DBus.Error.InvalidArgs"),
    ("ActivateAction", "sava{sv}", ["pause", [dbus.Boolean(True)], {}], "org.freedesktop.DBus.Error.InvalidArgs"),
    ("ActivateAction", "s", ["pause"], "org.freedesktop.DBus.Error.InvalidArgs"),
    ("ActivateAction", "sasa{sv}", ["quit", [], {}], "org.freedesktop.DBus.Error.InvalidArgs"),
    ("ActivateAction", "sava{sv}", ["screens", [], {}], "org.freedesktop.DBus.Error.InvalidArgs"),
    ("ActivateAction", "sava{sv}", ["screens", ["sideways"], {}], "org.freedesktop.DBus.Error.InvalidArgs"),
    ("ActivateAction", "sava{sv}", ["screens", [dbus.Int32(2)], {}], "org.freedesktop.DBus.Error.InvalidArgs"),
    ("ActivateAction", "sava{sv}", ["screens", ["each", "span"], {}], "org.freedesktop.DBus.Error.InvalidArgs"),
    ("ActivateAction", "sava{sv}", ["screens-sideways", [], {}], "org.freedesktop.DBus.Error.InvalidArgs"),
    ("Activate", "s", ["now"], "org.freedesktop.DBus.Error.InvalidArgs"),
    ("Open", "asa{sv}", [["file:///etc/passwd"], {}], "org.freedesktop.DBus.Error.NotSupported"),
    ("Quit", "", [], "org.freedesktop.DBus.Error.UnknownMethod"),
])
def test_unknown_actions_and_malformed_calls_are_refused_and_change_nothing(desktop, services, quiet_velmo, method,
                                                                            signature, arguments, error):
    before = quiet_velmo.lines()
    assert raw_call(services, method, signature, arguments) == error
    time.sleep(0.5)  # anything the call set off would have been logged by now
    assert quiet_velmo.lines() == before
    assert quiet_velmo.process.poll() is None
    assert desktop.stored_defaults().get("wallpaperPaused") != "true"
    assert "wallpaperScreens" not in desktop.stored_defaults()


def test_the_window_names_the_application_by_its_identifier(quiet_velmo, desktop):
    properties = desktop.run(["xprop", "-id", hex(quiet_velmo.window()), "WM_CLASS"]).stdout
    assert properties.strip() == f'WM_CLASS(STRING) = "{BUS_NAME}", "{BUS_NAME}"'


@pytest.mark.parametrize("argument, start", [("--help", "Usage: velmo"), ("--version", "Velmo 0.1.0\n")])
def test_the_command_line_answers_help_and_version_without_starting(fixture_bundle, argument, start):
    done = subprocess.run([str(fixture_bundle / "bin" / "velmo"), "--ignored", argument], capture_output=True,
                          text=True, timeout=10, env={"PATH": "/usr/bin:/bin"})
    assert done.returncode == 0 and done.stdout.startswith(start), done
    assert done.stderr == ""


def test_any_other_argument_is_ignored(desktop, services, fixture_bundle):
    Velmo.quiet(desktop, fixture_bundle, arguments=["--fullscreen", "now"]).wait_until_settled()


def test_a_launcher_that_starts_the_app_over_the_bus_gets_a_launch_not_a_reopen(desktop, fixture_bundle):
    services = pathlib.Path(desktop.env["XDG_DATA_HOME"]) / "dbus-1" / "services"
    services.mkdir(parents=True)
    (services / f"{BUS_NAME}.service").write_text(
        f"[D-BUS Service]\nName={BUS_NAME}\nExec={fixture_bundle / 'bin' / 'velmo'} --bus-activated\n")
    log = Log(log_file(desktop.env))
    # The bus starts the app for this call and hands it over once the app owns its name.
    assert call(desktop, "Activate", "{}") == (0, "()\n")
    bus = dbus.bus.BusConnection(desktop.env["DBUS_SESSION_BUS_ADDRESS"])
    pid = int(bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                "GetConnectionUnixProcessID", "s", [BUS_NAME]))
    try:
        note = wait_until(lambda: desktop.windows_named("Velmo is on"), 10, "the launch note")[0]
        messages = log.lines()
        assert any(message.startswith("launch ") for message in messages)
        assert "reopened" not in messages
        wait_until(lambda: "FOCUSED" in desktop.window_kind(note)[1], 5, "the note to take the focus")
        desktop.run(["xdotool", "key", "Return"])
        wait_until(lambda: not desktop.windows_named("Velmo is on"), 5, "the note to close")
        assert call(desktop, "Activate", "{}") == (0, "()\n")
        wait_until(lambda: "reopened" in log.lines(), 10, "a later Activate to open the app again")
    finally:
        os.kill(pid, signal.SIGTERM)
        wait_until(lambda: not os.path.exists(f"/proc/{pid}"), 10, "the app started by the bus to end")
