"""The process environment: read and changed once at start, before any library starts a thread, with
the login marker and GDK_BACKEND kept from the web process and the user's own rendering variables kept."""

import os
import pathlib

from harness.velmo import Velmo
from harness.waiting import wait_until

WATCH = os.environ.get("VELMO_ENVIRONMENT_WATCH", "")


def environment_of(pid):
    entries = pathlib.Path(f"/proc/{pid}/environ").read_bytes().split(b"\0")
    return dict(entry.decode(errors="replace").split("=", 1) for entry in entries if b"=" in entry)


def web_process_of(pid):
    for child in pathlib.Path(f"/proc/{pid}/task/{pid}/children").read_text().split():
        if pathlib.Path(f"/proc/{child}/comm").read_text().startswith("WebKitWebProces"):
            return int(child)
    return None


def test_the_environment_is_changed_before_any_thread_and_children_inherit_only_what_they_should(
        desktop, services, fixture_bundle, tmp_path):
    watched = tmp_path / "changes"
    app = Velmo(desktop, fixture_bundle, {"LD_PRELOAD": WATCH, "VELMO_ENVIRONMENT_WATCH_LOG": str(watched),
                                          "VELMO_LAUNCHED_AT_LOGIN": "1", "GDK_BACKEND": "wayland",
                                          "WEBKIT_DISABLE_COMPOSITING_MODE": "0"})
    app.wait_until_settled()
    changes = watched.read_text().splitlines() if watched.exists() else []
    assert [line for line in changes if line.startswith(f"{app.process.pid} ")] == []
    assert app.launch_line().endswith(" login true")
    web = wait_until(lambda: web_process_of(app.process.pid), 10, "the web process")
    inherited = environment_of(web)
    assert "VELMO_LAUNCHED_AT_LOGIN" not in inherited and "GDK_BACKEND" not in inherited
    # Software rendering here: the threads are Velmo's choice, compositing the user's.
    assert inherited["LP_NUM_THREADS"].isdigit() and inherited["WEBKIT_DISABLE_COMPOSITING_MODE"] == "0"
    assert "rendering in software: " + inherited["LP_NUM_THREADS"] + " rasterizer threads, " \
           "WEBKIT_DISABLE_COMPOSITING_MODE=0 as set" in app.lines()
