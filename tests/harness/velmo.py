"""Velmo as the tests run it: the built bundle, a copy of it that plays the small test scene, and the app
started in a session, with or without its first-run note."""

import os
import pathlib
import shutil

import pytest

from harness import packs
from harness.copies import BUNDLE_IDENTIFIER
from harness.log import Log, log_file
from harness.paths import REPO, TEST_SCENE
from harness.session import Session
from harness.waiting import wait_until
from harness.x11 import window_geometry


def built_bundle() -> pathlib.Path:
    configured = os.environ.get("VELMO_BUNDLE_DIR")
    candidates = [pathlib.Path(configured)] if configured else sorted(REPO.glob("build*/bundle"))
    for bundle in candidates:
        if (bundle / "bin" / "velmo").is_file():
            return bundle
    pytest.skip("no built velmo bundle (set VELMO_BUNDLE_DIR)")


def scene_bundle() -> pathlib.Path:
    """The built bundle, which plays the real scene from its packs."""
    bundle = built_bundle()
    if not (bundle / "share" / "velmo" / "orvanes" / packs.pack_name("tessary/index.html")).is_file():
        pytest.skip("the bundle holds no packed scene")
    return bundle


def copy_with_test_scene(source: pathlib.Path, bundle: pathlib.Path) -> pathlib.Path:
    """A copy of the bundle at `bundle`, its tray icon included, whose pack folder holds the test scene."""
    shutil.copytree(source / "bin", bundle / "bin")
    resources = bundle / "share" / "velmo"
    resources.mkdir(parents=True)
    for file in (source / "share" / "velmo").iterdir():
        if file.is_file():
            shutil.copy2(file, resources / file.name)
    packs.pack_scene(TEST_SCENE, resources / "orvanes")
    return bundle


class Velmo(Log):
    """The app under test in a session: its process, its log and, on X11, its window."""

    def __init__(self, session: Session, bundle: pathlib.Path, extra_env=None, arguments=()):
        super().__init__(log_file(session.env))
        self.desktop = session
        env = dict(session.env, **(extra_env or {}))
        self.process = session.spawn([str(bundle / "bin" / "velmo"), *arguments], log="velmo", env=env)

    @classmethod
    def quiet(cls, session: Session, bundle: pathlib.Path, extra_env=None, arguments=(), **settings):
        """The app started with its first-run note silenced, and with any other settings stored."""
        session.silence_first_run_note(**settings)
        return cls(session, bundle, extra_env, arguments)

    def activate_action(self, name, parameters="[]"):
        """Runs one of the app's actions over the session bus, as a launcher does."""
        self.desktop.run(["gdbus", "call", "--session", "--dest", BUNDLE_IDENTIFIER, "--object-path",
                          "/app/velmo/wallpaper", "--method", "org.freedesktop.Application.ActivateAction", name,
                          parameters, "{}"])

    def exit_status(self, timeout=10):
        return self.process.wait(timeout=timeout)

    def window(self):
        """The X id of the wallpaper window, once the window manager manages it."""
        def find():
            for window in self.desktop.stacking():
                info = self.desktop.run(["xprop", "-id", hex(window), "_NET_WM_PID"], check=False).stdout
                if info.strip().endswith(f"= {self.process.pid}"):
                    return window
            return None
        return wait_until(find, 10, "the wallpaper window")

    def geometry(self):
        return window_geometry(self.desktop, hex(self.window()))

    def web_processes(self):
        """The app's web processes, read straight from /proc: quick enough to catch one as it starts."""
        found = []
        for task in pathlib.Path(f"/proc/{self.process.pid}/task").glob("*"):
            try:
                children = (task / "children").read_text().split()
            except OSError:
                continue
            for child in children:
                try:
                    if pathlib.Path(f"/proc/{child}/comm").read_text().startswith("WebKitWebProces"):
                        found.append(int(child))
                except OSError:
                    pass
        return found
