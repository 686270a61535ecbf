"""Where the tests find the source tree and the harness's own programs."""

import pathlib

# The Python that has the modules the harness needs (python3-gi, python3-dbusmock), whichever runs pytest.
PYTHON = "/usr/bin/python3"
HARNESS = pathlib.Path(__file__).resolve().parent
TESTS = HARNESS.parent
REPO = TESTS.parent
# The small scene the end-to-end tests pack into their copy of the bundle: five bands of colour.
TEST_SCENE = TESTS / "e2e" / "fixtures" / "scene"
