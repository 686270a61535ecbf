"""The Debian packages that scripts/package writes to build/: the binary packages' files in their FHS
places, their control fields (the GNOME Shell extension's package depends on the shells its metadata names), a stripped and hardened binary whose debug information is in the -dbgsym
package, no self-updater (apt updates it), versions and dates that agree with the changelog, and lintian without errors or warnings on the
source package, the changes file and every binary package."""

import gzip
import json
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
    "usr/share/doc/velmo/changelog.Debian.gz",
    "usr/share/doc/velmo/copyright",
}
EXTENSION = "usr/share/gnome-shell/extensions/wallpaper@velmo.app"
EXTENSION_FILES = {
    f"{EXTENSION}/extension.js",
    f"{EXTENSION}/metadata.json",
    "usr/share/doc/gnome-shell-extension-velmo/changelog.Debian.gz",
    "usr/share/doc/gnome-shell-extension-velmo/copyright",
    "usr/share/lintian/overrides/gnome-shell-extension-velmo",
}


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=300).stdout


@pytest.fixture(scope="module")
def output():
    return pathlib.Path(os.environ.get("VELMO_PACKAGE_DIR", REPO / "build"))


def only(folder, pattern):
    found = sorted(folder.glob(pattern))
    if len(found) != 1:
        pytest.fail(f"expected one {pattern} from scripts/package in {folder}, found {found}")
    return found[0]


@pytest.fixture(scope="module")
def package(output):
    return only(output, "velmo_*.deb")


@pytest.fixture(scope="module")
def debug_package(output):
    return only(output, "velmo-dbgsym_*.deb")


@pytest.fixture(scope="module")
def extension_package(output):
    return only(output, "gnome-shell-extension-velmo_*_all.deb")


def extracted(package, root):
    run("dpkg-deb", "--extract", str(package), str(root))
    return root


@pytest.fixture(scope="module")
def unpacked(package, tmp_path_factory):
    return extracted(package, tmp_path_factory.mktemp("package"))


def field(package, name):
    return run("dpkg-deb", "--field", str(package), name).strip()


def files_of(package):
    listing = run("dpkg-deb", "--contents", str(package))
    return {line.split()[-1].removeprefix("./") for line in listing.splitlines() if not line.startswith("d")}


def test_the_package_holds_every_file_in_its_place_and_one_changelog(package):
    files = files_of(package)
    assert EXPECTED_FILES <= files, f"missing: {sorted(EXPECTED_FILES - files)}"
    assert any(re.fullmatch(r"usr/share/velmo/orvanes/[0-9a-f]{64}\.pack", name) for name in files)
    assert all(name.startswith("usr/") for name in files), sorted(name for name in files if not name.startswith("usr/"))
    documents = sorted(name for name in files if name.startswith("usr/share/doc/"))
    assert documents == ["usr/share/doc/velmo/changelog.Debian.gz", "usr/share/doc/velmo/copyright"]
    assert not any(name.startswith("usr/share/gnome-shell/") for name in files), "the extension has its own package"


def test_the_extension_package_holds_the_extension_alone(extension_package):
    assert files_of(extension_package) == EXTENSION_FILES
    assert field(extension_package, "Architecture") == "all"


def test_the_control_fields_describe_a_desktop_application(package):
    assert field(package, "Package") == "velmo"
    assert field(package, "Section") == "x11"
    description = field(package, "Description").splitlines()
    assert description[0] and len(description[0]) < 80
    assert len(description) > 4, "a long description follows the synopsis"
    depends = field(package, "Depends")
    # Debian 13 names libraries of the 64-bit time ABI with a t64 suffix.
    for library in ("libgtk-3-0", "libwebkit2gtk-4.1-0", "libayatana-appindicator3-1", "libc6"):
        assert re.search(rf"(^|, ){re.escape(library)}(t64)?( \(|,|$)", depends), f"{library} not in {depends}"
    assert "libglib2.0-bin" in depends, "the launcher's actions call gdbus"
    # Suggested, not recommended: on KDE, XFCE or sway a recommended extension would bring GNOME Shell along.
    assert "gnome-shell-extension-velmo" in field(package, "Suggests").split(", ")


def test_the_binary_is_stripped_and_hardened_and_its_debug_information_is_in_the_dbgsym_package(
        unpacked, debug_package, tmp_path):
    binary = unpacked / "usr/bin/velmo"
    description = run("file", str(binary))
    assert ", stripped" in description
    build_id = re.search(r"BuildID\[sha1\]=([0-9a-f]+)", description).group(1)
    assert field(debug_package, "Build-Ids") == build_id
    debug_file = extracted(debug_package, tmp_path) / f"usr/lib/debug/.build-id/{build_id[:2]}/{build_id[2:]}.debug"
    assert ".debug_info" in run("readelf", "--section-headers", "--wide", str(debug_file))

    # Neither release's C library start files carry a control flow protection note, so no binary has one,
    # nor the branch protection that Debian 13's hardening-check looks for.
    unavailable = ["--nocfprotection"]
    usage = subprocess.run(["hardening-check", "--help"], capture_output=True, text=True, timeout=60).stdout
    if "--nobranchprotection" in usage:
        unavailable.append("--nobranchprotection")
    report = run("hardening-check", *unavailable, str(binary))
    for check in ("Position Independent Executable", "Stack protected", "Fortify Source functions",
                  "Read-only relocations", "Immediate binding"):
        assert re.search(rf"^ {check}: yes\b", report, re.MULTILINE), report

    # Each compilation unit records its flags: the distribution's -O2 and hardening, nothing of our own
    # build type on top.
    units = run("readelf", "--debug-dump=info", "--dwarf-depth=1", str(debug_file))
    producers = set(re.findall(r"DW_AT_producer\s*:.*?: (.*)", units))
    assert producers
    for producer in producers:
        flags = producer.split()
        assert "-O2" in flags and not {"-O3", "-O0", "-Os"} & set(flags), producer
        assert {"-fstack-protector-strong", "-fstack-clash-protection"} <= set(flags), producer


def test_the_launcher_and_the_service_start_it_from_usr_bin(unpacked):
    service = (unpacked / f"usr/share/dbus-1/services/{IDENTIFIER}.service").read_text()
    assert f"Name={IDENTIFIER}\n" in service
    assert "Exec=/usr/bin/velmo --bus-activated\n" in service
    launcher = unpacked / f"usr/share/applications/{IDENTIFIER}.desktop"
    assert "\nExec=/usr/bin/velmo\n" in launcher.read_text()
    run("desktop-file-validate", str(launcher))


def test_the_package_is_built_without_the_updater(unpacked):
    binary = (unpacked / "usr/bin/velmo").read_bytes()
    for text in ("Check for Updates", "Automatic Updates"):
        assert text.encode() not in binary, text
    info = (unpacked / "usr/share/velmo/Info.ini").read_text()
    assert "UpdateFeedURL" not in info and "UpdatePublicKey" not in info, info
    man_page = gzip.decompress((unpacked / "usr/share/man/man1/velmo.1.gz").read_bytes()).decode()
    assert "update" not in man_page.lower()


def test_the_gnome_shell_extension_is_made_for_the_releases_shell(extension_package, tmp_path):
    """GNOME Shell marks an extension whose metadata does not name its version as out of date, and loads a
    module from 45 on and a script before: the package carries the one its release's shell runs, and
    depends on a shell of the versions its metadata names, no other."""
    version = run("dpkg-query", "-W", "-f=${Version}", "gnome-shell-common")
    major = int(re.match(r"(\d+:)?(\d+)", version).group(2))
    extension = extracted(extension_package, tmp_path) / EXTENSION
    versions = [int(listed) for listed in json.loads((extension / "metadata.json").read_text())["shell-version"]]
    assert major in versions
    assert ("export default class" in (extension / "extension.js").read_text()) == (major >= 45)
    assert versions == list(range(versions[0], versions[-1] + 1))
    depends = field(extension_package, "Depends")
    assert depends == f"gnome-shell (>= {versions[0]}~), gnome-shell (<< {versions[-1] + 1}~)"


def test_the_version_and_the_man_page_date_are_the_changelog_s(package, unpacked):
    version = field(package, "Version")
    changelog = gzip.decompress((unpacked / "usr/share/doc/velmo/changelog.Debian.gz").read_bytes()).decode()
    assert changelog == (REPO / "packaging/debian/changelog").read_text()
    assert changelog.startswith(f"velmo ({version}) ")
    # The upstream version, without the Debian revision, is what the program and its metadata name.
    version, revision = version.rsplit("-", 1)
    assert revision.isdigit()
    metainfo = ElementTree.parse(unpacked / f"usr/share/metainfo/{IDENTIFIER}.metainfo.xml")
    assert metainfo.find("releases/release").get("version") == version

    released = run("dpkg-parsechangelog", "-l", str(REPO / "packaging/debian/changelog"), "-S", "Timestamp").strip()
    day = run("date", "--utc", f"--date=@{released}", "+%Y-%m-%d").strip()
    man_page = gzip.decompress((unpacked / "usr/share/man/man1/velmo.1.gz").read_bytes()).decode()
    assert man_page.startswith(f'.TH VELMO 1 "{day}" "Velmo {version}" ')


def test_the_source_package_is_the_upstream_tarball_and_the_packaging_beside_it(output, package):
    dsc = only(output, "velmo_*.dsc").read_text()
    assert {"Format: 3.0 (quilt)", "Binary: velmo, gnome-shell-extension-velmo"} <= set(dsc.splitlines())
    upstream = field(package, "Version").rsplit("-", 1)[0]
    listing = subprocess.run(
        ["tar", "--list", "--verbose", "--full-time", "--file", str(only(output, "velmo_*.orig.tar.xz"))],
        check=True, capture_output=True, text=True, timeout=300, env=dict(os.environ, TZ="UTC0")).stdout
    entries = [line.split() for line in listing.splitlines()]
    names = {entry[-1] for entry in entries}
    source = f"velmo-{upstream}"
    assert {f"{source}/CMakeLists.txt", f"{source}/packaging/debian/control"} <= names
    assert all(name.startswith(f"{source}/") for name in names)
    assert not any(name.startswith(f"{source}/debian/") or "/build/" in name or "/obj-" in name for name in names)
    # Made reproducibly: every entry owned by root and dated by the changelog.
    released = run("dpkg-parsechangelog", "-l", str(REPO / "packaging/debian/changelog"), "-S", "Date").strip()
    day, time = run("date", "--utc", f"--date={released}", "+%Y-%m-%d %H:%M:%S").split()
    assert {(entry[1], entry[3], entry[4]) for entry in entries} == {("0/0", day, time)}
    packaging = set(run("tar", "--list", "--file", str(only(output, "velmo_*.debian.tar.xz"))).split())
    assert {"debian/control", "debian/rules", "debian/tests/control", "debian/tests/launch"} <= packaging


def test_the_copyright_file_has_a_stanza_for_every_file_under_its_own_notice():
    tracked = run("git", "-C", str(REPO), "ls-files", "-z").split("\0")
    noticed = set()
    for name in filter(None, tracked):
        path = REPO / name
        if name == "LICENSE" or name.startswith(("packaging/debian/", "tests/lzfse/vectors/", "fuzz/")):
            continue
        if path.is_file() and re.search(rb"Copyright (\xc2\xa9|\([cC]\)) \d{4}", path.read_bytes()):
            noticed.add(name)
    copyright_file = (REPO / "packaging/debian/copyright").read_text()
    stanzas = set(re.findall(r"^Files: (.+)$", copyright_file, re.MULTILINE))
    assert noticed <= stanzas, f"no stanza in packaging/debian/copyright for {sorted(noticed - stanzas)}"


def test_lintian_finds_no_errors_or_warnings(output):
    changes = only(output, "velmo_*.changes")
    dsc = only(output, "velmo_*.dsc")
    listed = set(re.findall(r" (\S+\.deb)$", changes.read_text(), re.MULTILINE))
    assert {name.split("_")[0] for name in listed} == {"velmo", "velmo-dbgsym", "gnome-shell-extension-velmo"}
    report = subprocess.run(
        ["lintian", "--allow-root", "--display-info", "--display-experimental", "--pedantic", "--show-overrides",
         str(dsc), str(changes)],
        capture_output=True, text=True, timeout=600)
    print(report.stdout)
    assert report.returncode == 0, report.stdout + report.stderr
    assert not [line for line in report.stdout.splitlines() if line.startswith(("E:", "W:"))], report.stdout
