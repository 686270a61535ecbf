"""The pytest fixtures that more than one suite takes (registered for all in tests/conftest.py)."""

import pytest

from harness.velmo import built_bundle, copy_with_test_scene


@pytest.fixture(scope="session")
def fixture_bundle(tmp_path_factory):
    """A copy of the built bundle, its tray icon included, whose pack folder holds the small test scene."""
    return copy_with_test_scene(built_bundle(), tmp_path_factory.mktemp("bundle") / "Velmo")
