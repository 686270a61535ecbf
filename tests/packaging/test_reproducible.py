"""Two package builds of the same tree, side by side in two folders of different names and lengths, write
the same binary packages byte for byte: the dates come from the changelog and no build path is kept.
The tests are left out of both builds (nocheck), which does not change what the packages hold."""

import filecmp
import os
import pathlib
import subprocess

REPO = pathlib.Path(__file__).resolve().parent.parent.parent


def start_build(output):
    log = open(output.parent / f"{output.name}.log", "w")
    environment = dict(os.environ, DEB_BUILD_OPTIONS="nocheck")
    return subprocess.Popen([str(REPO / "scripts/package"), str(output)], stdout=log, stderr=subprocess.STDOUT,
                            env=environment, start_new_session=True), log


def finish(build, log, output):
    try:
        status = build.wait(timeout=900)
    finally:
        if build.poll() is None:
            os.killpg(build.pid, 9)
            build.wait()
        log.close()
    assert status == 0, (output.parent / f"{output.name}.log").read_text()[-6000:]


def contents(package):
    return subprocess.run(["dpkg-deb", "--contents", str(package)], check=True, capture_output=True,
                          text=True).stdout


def test_two_builds_in_different_folders_write_identical_packages(tmp_path):
    first, second = tmp_path / "first", tmp_path / "a-second-build-folder"
    builds = [(start_build(output), output) for output in (first, second)]
    for (build, log), output in builds:
        finish(build, log, output)

    packages = sorted(path.name for path in first.glob("*.deb"))
    assert packages == sorted(path.name for path in second.glob("*.deb"))
    assert any(name.startswith("velmo_") for name in packages)
    assert any(name.startswith("velmo-dbgsym_") for name in packages)
    for name in packages:
        assert filecmp.cmp(first / name, second / name, shallow=False), (
            f"{name} differs between the builds\n{contents(first / name)}\n{contents(second / name)}")
