"""scripts/deps reads the build group from packaging/debian/control's Build-Depends with a small awk, so
that it runs where dpkg-dev is not installed yet: what it reads must be what dpkg's own parser reads,
with the tests' packages (<!nocheck>) apart, for the real control file and for forms it does not use yet."""

import pathlib
import subprocess

import pytest

REPO = pathlib.Path(__file__).resolve().parent.parent.parent

# dpkg's parser: the first package of each relation once the build profiles are applied.
DPKG_PARSER = r"""
use Dpkg::Control::Info;
use Dpkg::Deps;
my ($control, @profiles) = @ARGV;
my $field = Dpkg::Control::Info->new($control)->get_source->{'Build-Depends'};
my $relations = deps_parse($field, build_dep => 1, reduce_profiles => 1, build_profiles => \@profiles);
for my $relation ($relations->get_deps) {
    my $first = $relation->isa('Dpkg::Deps::OR') ? ($relation->get_deps)[0] : $relation;
    my $name = $first->{package};
    print(($name eq 'debhelper-compat' ? 'debhelper' : $name), "\n");
}
"""


def dpkg_reads(control, *profiles):
    return subprocess.run(["perl", "-e", DPKG_PARSER, str(control), *profiles], check=True, capture_output=True,
                          text=True, timeout=60).stdout.split()


def deps_reads(control, which):
    script = f'source scripts/deps && velmo_control="$1" && velmo_build_depends {which}'
    return subprocess.run(["bash", "-c", script, "deps", str(control)], check=True, capture_output=True,
                          text=True, timeout=60, cwd=REPO).stdout.split()


STANZAS = {
    "the project's": (REPO / "packaging/debian/control").read_text(),
    "on one line, with alternatives, architectures and versions": (
        "Source: x\nBuild-Depends: debhelper-compat (= 13), libfoo-dev [amd64] | libbar-dev (>= 2),"
        " check-tool (>= 1) <!nocheck>, doc-tool <!nodoc>\nStandards-Version: 4.6.2\n\n"
        "Package: x\nArchitecture: any\nDepends: not-a-build-dependency\n"),
    "folded, the last without a comma, a field after it": (
        "Source: x\nBuild-Depends:\n cmake,\n\tpython3:native,\n test-runner <!nocheck>\n"
        "Build-Depends-Indep: indep-only\n\nPackage: x\nArchitecture: all\nBuild-Depends: none-here\n"),
}


@pytest.mark.parametrize("stanza", STANZAS.values(), ids=STANZAS.keys())
def test_the_build_group_is_what_dpkg_reads_with_and_without_the_tests(stanza, tmp_path):
    control = tmp_path / "control"
    control.write_text(stanza)
    without_tests = dpkg_reads(control, "nocheck")
    everything = dpkg_reads(control)
    assert deps_reads(control, "nocheck") == without_tests
    assert deps_reads(control, "tests") == [name for name in everything if name not in without_tests]
    assert deps_reads(control, "tests"), "each stanza has a package only the tests need"
