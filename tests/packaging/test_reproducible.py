"""Two package builds of the same tree, side by side in two folders of different names and lengths, write
the same upstream tarball and binary packages byte for byte: the dates come from the changelog and no
build path is kept.
The tests are left out of both builds (nocheck), which does not change what the packages hold."""

import filecmp
import os
import pathlib
import signal
import subprocess
import sys

REPO = pathlib.Path(__file__).resolve().parent.parent.parent


def start_build(output):
    log = open(output.parent / f"{output.name}.log", "w")
    environment = dict(os.environ, DEB_BUILD_OPTIONS="nocheck")
    build = subprocess.Popen([str(REPO / "scripts/package"), str(output)], stdout=log, stderr=subprocess.STDOUT,
                             env=environment, start_new_session=True)
    log.close()
    return build


def build_side_by_side(outputs):
    """Both builds at once; a build still running when this ends (a failure, a timeout, or the test
    being stopped with SIGTERM) is ended with its whole process group."""
    previous = signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    builds = []
    try:
        builds = [start_build(output) for output in outputs]
        for build, output in zip(builds, outputs):
            status = build.wait(timeout=900)
            assert status == 0, (output.parent / f"{output.name}.log").read_text()[-6000:]
    finally:
        for build in builds:
            if build.poll() is None:
                os.killpg(build.pid, signal.SIGKILL)
                build.wait()
        signal.signal(signal.SIGTERM, previous)


def contents(package):
    return subprocess.run(["dpkg-deb", "--contents", str(package)], check=True, capture_output=True,
                          text=True).stdout


def test_two_builds_in_different_folders_write_identical_packages(tmp_path):
    first, second = tmp_path / "first", tmp_path / "a-second-build-folder"
    build_side_by_side([first, second])

    packages = sorted(path.name for path in first.glob("*.deb"))
    assert packages == sorted(path.name for path in second.glob("*.deb"))
    assert any(name.startswith("velmo_") for name in packages)
    assert any(name.startswith("velmo-dbgsym_") for name in packages)
    assert any(name.startswith("gnome-shell-extension-velmo_") for name in packages)
    tarballs = sorted(path.name for path in first.glob("*.tar.xz"))
    assert tarballs == sorted(path.name for path in second.glob("*.tar.xz"))
    assert any(name.endswith(".orig.tar.xz") for name in tarballs)
    for name in tarballs:
        assert filecmp.cmp(first / name, second / name, shallow=False), f"{name} differs between the builds"
    for name in packages:
        assert filecmp.cmp(first / name, second / name, shallow=False), (
            f"{name} differs between the builds\n{contents(first / name)}\n{contents(second / name)}")
