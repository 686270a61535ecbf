"""Where the tests find the source tree and the harness's own programs."""

import pathlib

HARNESS = pathlib.Path(__file__).resolve().parent
TESTS = HARNESS.parent
REPO = TESTS.parent
# The small scene the end-to-end tests pack into their copy of the bundle: five bands of colour.
TEST_SCENE = TESTS / "e2e" / "fixtures" / "scene"
