"""The tray menu of the running app as a tray host sees it: its entries, the pause that outlives a
relaunch, the login item and quitting."""

import pathlib
import shlex
import signal

import pytest

from harness.velmo import Velmo
from harness.waiting import wait_until


def wait_for_label(menu, position, label):
    # The export follows the widgets from an idle callback of the app.
    return wait_until(lambda: menu.labels()[position] == label, 5, f"entry {position} to read {label!r}: {menu.labels()}")


def test_the_menu_lists_the_commands_in_order_with_only_the_title_disabled(quiet_velmo, services):
    menu = services.menu(quiet_velmo)
    shown = [(str(props.get("type", "standard")), str(props.get("label", "")), bool(props.get("enabled", True)))
             for _, props in menu.entries()]
    assert shown == [
        ("standard", "Velmo 0.1.0", False),
        ("separator", "", True),
        ("standard", "Show Wallpaper", True),
        ("standard", "Pause Wallpaper", True),
        ("standard", "Reload Wallpaper", True),
        ("standard", "Screens", True),
        ("standard", "Open at Login", True),
        ("standard", "Check for Updates…", True),
        ("standard", "Automatic Updates", True),
        ("separator", "", True),
        ("standard", "Quit Velmo", True),
    ]
    # No shortcut is offered: none could reach the menu in the host's process.
    assert all("shortcut" not in props for _, props in menu.entries())
    menu.open()
    wait_until(lambda: not menu.is_checked("Open at Login"), 5, "the login entry to stay unchecked")
    # The two switches show as checkmark items while off too; the commands carry no check box.
    for switch in ("Open at Login", "Automatic Updates"):
        assert menu.entry(switch).get("toggle-type") == "checkmark", switch
    for command in ("Show Wallpaper", "Pause Wallpaper", "Reload Wallpaper", "Quit Velmo"):
        assert "toggle-type" not in menu.entry(command), command
    assert menu.entry("Screens").get("children-display") == "submenu"
    choices = [(str(props.get("label")), str(props.get("toggle-type")), int(props.get("toggle-state", 0)))
               for _, props in menu.submenu("Screens")]
    assert choices == [("First Screen", "radio", 1), ("Every Screen", "radio", 0),
                       ("One Scene Across Screens", "radio", 0)]


def test_a_pause_from_the_menu_stops_the_page_and_outlives_a_relaunch(quiet_velmo, services, desktop, fixture_bundle):
    menu = services.menu(quiet_velmo)
    menu.open()
    menu.click("Pause Wallpaper")
    quiet_velmo.wait_for_line("rate 0 (paused in menu)")
    wait_for_label(menu, 3, "Resume Wallpaper")
    assert desktop.stored_defaults()["wallpaperPaused"] == "true"

    quiet_velmo.process.send_signal(signal.SIGTERM)
    assert quiet_velmo.exit_status() == 0
    quiet_velmo.log_file.unlink()
    relaunched = Velmo(desktop, fixture_bundle)
    relaunched.wait_until_settled("rate 0 (paused in menu)")
    launch = relaunched.launch_line()
    assert launch.startswith("launch 0.1.0 ") and " paused true " in launch
    assert all(line.startswith("rate 0 (paused in menu)") for line in relaunched.rate_lines())

    menu = services.menu(relaunched)
    menu.open()
    wait_for_label(menu, 3, "Resume Wallpaper")
    menu.click("Resume Wallpaper")
    relaunched.wait_for_line("rate 60")
    wait_for_label(menu, 3, "Pause Wallpaper")
    assert desktop.stored_defaults()["wallpaperPaused"] == "false"


def test_open_at_login_adds_and_removes_the_autostart_entry_and_its_mark_follows(quiet_velmo, services, desktop,
                                                                               fixture_bundle):
    entry = pathlib.Path(desktop.env["XDG_CONFIG_HOME"]) / "autostart" / "app.velmo.wallpaper.desktop"
    menu = services.menu(quiet_velmo)
    for registered in (True, False):
        menu.click("Open at Login")
        wait_until(lambda: entry.exists() == registered, 5, f"the autostart entry to be {'there' if registered else 'gone'}")
        menu.open()
        wait_until(lambda: menu.is_checked("Open at Login") == registered, 5,
                   f"the check mark to be {'on' if registered else 'off'}: {menu.entry('Open at Login')}")
        if registered:
            lines = dict(line.split("=", 1) for line in entry.read_text().splitlines() if "=" in line)
            assert shlex.split(lines["Exec"])[-1] == str(fixture_bundle / "bin" / "velmo")
            assert lines["Type"] == "Application"


@pytest.mark.parametrize("note", ["silenced", "showing"])
def test_quit_from_the_menu_ends_the_app_cleanly(desktop, services, fixture_bundle, note):
    # With the first-run note up, the menu still works and quitting does not wait for the note.
    app = Velmo.quiet(desktop, fixture_bundle) if note == "silenced" else Velmo(desktop, fixture_bundle)
    app.wait_for_line("rate 60")
    if note == "showing":
        wait_until(lambda: desktop.windows_named("Velmo is on"), 10, "the first-run note")
    services.menu(app).click("Quit Velmo", expect_reply=False)
    assert app.exit_status(timeout=5) == 0
