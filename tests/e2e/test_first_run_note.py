"""The note shown shortly after a launch that is not at login: when it comes, silencing it for good,
and its "Show Me" button, which raises the wallpaper above the other windows for a moment."""

import time

from harness.velmo import Velmo
from harness.waiting import wait_until

TITLE = "Velmo is on"
NOTE_DELAY = 0.6
PEEK_SECONDS = 4.0


def focused_note(desktop):
    """The note's window once it is on screen and has the keyboard."""
    note = wait_until(lambda: desktop.windows_named(TITLE), 10, "the first-run note")[0]
    wait_until(lambda: "FOCUSED" in desktop.window_kind(note)[1], 5, "the note to take the focus")
    return note


def press(desktop, *keys):
    # The note opens with "OK" focused; Tab goes on to the checkbox, then to "Show Me".
    desktop.run(["xdotool", "key", "--delay", "100", *keys])


def assert_no_note_comes(desktop, app):
    app.wait_until_settled()
    time.sleep(NOTE_DELAY + 1)
    assert desktop.windows_named(TITLE) == []


def test_the_note_comes_shortly_after_a_launch(desktop, services, fixture_bundle):
    app = Velmo(desktop, fixture_bundle)
    wait_until(lambda: any(line.startswith("launch ") for line in app.lines()), 20, "the launch line")
    launched = time.monotonic()
    wait_until(lambda: desktop.windows_named(TITLE), 10, "the first-run note")
    # The delay counts from the page request, which comes after the launch line.
    assert NOTE_DELAY - 0.35 <= time.monotonic() - launched <= NOTE_DELAY + 2.5
    assert app.launch_line().endswith(" login false")


def test_a_launch_at_login_shows_no_note(desktop, services, fixture_bundle):
    assert_no_note_comes(desktop, Velmo(desktop, fixture_bundle, {"VELMO_LAUNCHED_AT_LOGIN": "1"}))


def test_ticking_dont_show_again_silences_the_note_for_later_launches(desktop, services, fixture_bundle):
    app = Velmo(desktop, fixture_bundle)
    note = focused_note(desktop)
    press(desktop, "Tab", "space", "shift+Tab", "Return")
    wait_until(lambda: note not in desktop.windows_named(TITLE), 5, "the note to close")
    assert desktop.stored_defaults().get("skipOnNote") == "true"
    window = app.window()
    assert desktop.window_kind(window)[0] == "DESKTOP"  # "OK" shows nothing

    app.process.terminate()
    assert app.exit_status() == 0
    assert_no_note_comes(desktop, Velmo(desktop, fixture_bundle))


def test_show_me_raises_the_wallpaper_above_other_windows_for_a_moment(desktop, services, fixture_bundle):
    other = desktop.probe("over", "100", "100", "300", "300")
    other_window = desktop.windows_named("probe over")[0]
    app = Velmo(desktop, fixture_bundle)
    wallpaper = app.window()
    focused_note(desktop)

    def placed(above, window_type):
        """Whether the wallpaper is managed, of that type and above (or below) the other window."""
        stacking = desktop.stacking()
        if wallpaper not in stacking:
            return False  # withdrawn for a moment while it changes level
        is_above = stacking.index(wallpaper) > stacking.index(other_window)
        return is_above == above and desktop.window_kind(wallpaper)[0] == window_type

    assert placed(above=False, window_type="DESKTOP")
    press(desktop, "shift+Tab", "space")
    wait_until(lambda: placed(above=True, window_type="NORMAL") and "ABOVE" in desktop.window_kind(wallpaper)[1], 5,
               "the wallpaper raised")
    raised = time.monotonic()
    # Only its level changes: it stays out of task bars and pagers and on every desktop.
    assert {"ABOVE", "STICKY", "SKIP_TASKBAR", "SKIP_PAGER"} <= desktop.window_kind(wallpaper)[1]
    wait_until(lambda: placed(above=False, window_type="DESKTOP") and "BELOW" in desktop.window_kind(wallpaper)[1],
               PEEK_SECONDS + 3, "the wallpaper back on the desktop")
    assert PEEK_SECONDS - 1 <= time.monotonic() - raised <= PEEK_SECONDS + 2
    assert {"BELOW", "STICKY", "SKIP_TASKBAR", "SKIP_PAGER"} <= desktop.window_kind(wallpaper)[1]
    assert "skipOnNote" not in desktop.stored_defaults()
    other.close()
