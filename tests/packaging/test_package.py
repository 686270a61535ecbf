"""The Debian package that scripts/package writes to build/: its files in their FHS places, its control
fields, a stripped binary, versions that agree, and lintian without errors."""

import gzip
import os
import pathlib
import re
import subprocess
import xml.etree.ElementTree as ElementTree

import pytest

REPO = pathlib.Path(__file__).resolve().parent.parent.parent
IDENTIFIER = "app.velmo.wallpaper"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
EXPECTED_FILES = {
    "usr/bin/velmo",
    "usr/share/velmo/Info.ini",
    "usr/share/velmo/LeafMark.png",
    f"usr/share/applications/{IDENTIFIER}.desktop",
    f"usr/share/dbus-1/services/{IDENTIFIER}.service",
    f"usr/share/metainfo/{IDENTIFIER}.metainfo.xml",
    f"usr/share/icons/hicolor/scalable/apps/{IDENTIFIER}.svg",
    f"usr/share/icons/hicolor/symbolic/apps/{IDENTIFIER}-symbolic.svg",
    *(f"usr/share/icons/hicolor/{size}x{size}/apps/{IDENTIFIER}.png" for size in ICON_SIZES),
    "usr/share/man/man1/velmo.1.gz",
    "usr/share/doc/velmo/changelog.gz",
    "usr/share/doc/velmo/copyright",
}


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=300).stdout


@pytest.fixture(scope="module")
def package():
    configured = os.environ.get("VELMO_PACKAGE")
    found = [pathlib.Path(configured)] if configured else sorted((REPO / "build").glob("velmo_*.deb"))
    if len(found) != 1:
        pytest.fail(f"expected one package from scripts/package, found {found}")
    return found[0]


@pytest.fixture(scope="module")
def unpacked(package, tmp_path_factory):
    root = tmp_path_factory.mktemp("package")
    run("dpkg-deb", "--extract", str(package), str(root))
    return root


def field(package, name):
    return run("dpkg-deb", "--field", str(package), name).strip()


def test_the_package_holds_every_file_in_its_place(package):
    listing = run("dpkg-deb", "--contents", str(package))
    files = {line.split()[-1].removeprefix("./") for line in listing.splitlines() if not line.startswith("d")}
    assert EXPECTED_FILES <= files, f"missing: {sorted(EXPECTED_FILES - files)}"
    assert any(re.fullmatch(r"usr/share/velmo/orvanes/[0-9a-f]{64}\.pack", name) for name in files)
    assert all(name.startswith("usr/") for name in files), sorted(name for name in files if not name.startswith("usr/"))


def test_the_control_fields_describe_a_desktop_application(package):
    assert field(package, "Package") == "velmo"
    assert field(package, "Section") == "x11"
    description = field(package, "Description").splitlines()
    assert description[0] and len(description[0]) < 80
    assert len(description) > 4, "a long description follows the synopsis"
    depends = field(package, "Depends")
    for library in ("libgtk-3-0", "libwebkit2gtk-4.1-0", "libayatana-appindicator3-1", "libc6"):
        assert re.search(rf"(^|, ){re.escape(library)}( \(|,|$)", depends), f"{library} not in {depends}"
    assert "libglib2.0-bin" in depends, "the launcher's actions call gdbus"


def test_the_binary_is_stripped_and_the_launcher_and_the_service_start_it_from_usr_bin(unpacked):
    assert ", stripped" in run("file", str(unpacked / "usr/bin/velmo"))
    service = (unpacked / f"usr/share/dbus-1/services/{IDENTIFIER}.service").read_text()
    assert f"Name={IDENTIFIER}\n" in service
    assert "Exec=/usr/bin/velmo --bus-activated\n" in service
    launcher = unpacked / f"usr/share/applications/{IDENTIFIER}.desktop"
    assert "\nExec=/usr/bin/velmo\n" in launcher.read_text()
    run("desktop-file-validate", str(launcher))


def test_the_package_version_is_the_one_in_the_changelog_and_the_metainfo(package, unpacked):
    version = field(package, "Version")
    changelog = gzip.decompress((unpacked / "usr/share/doc/velmo/changelog.gz").read_bytes()).decode()
    assert changelog.startswith(f"velmo ({version}) ")
    metainfo = ElementTree.parse(unpacked / f"usr/share/metainfo/{IDENTIFIER}.metainfo.xml")
    assert metainfo.find("releases/release").get("version") == version


def test_lintian_finds_no_errors(package):
    report = subprocess.run(["lintian", "--allow-root", str(package)], capture_output=True, text=True, timeout=300)
    print(report.stdout)
    assert not [line for line in report.stdout.splitlines() if line.startswith("E:")], report.stdout
