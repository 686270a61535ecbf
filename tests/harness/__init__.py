"""What Velmo's pytest suites (tests/backend, tests/e2e, tests/desktops) share: private sessions with their
displays (Xvfb and window managers, the Wayland compositors, GNOME Shell, Plasma, the X11 desktops), the
desktop's bus services mocked, Velmo run in them and read through its log, probe programs spoken to line by
line, and screenshots with the checks made on their pixels."""
