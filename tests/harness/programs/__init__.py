"""Programs of the harness that the tests start as probes (harness.probes), each run as a module."""
