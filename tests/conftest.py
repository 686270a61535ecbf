"""The fixtures every pytest suite may take, from the harness package."""

pytest_plugins = ["harness.fixtures"]
