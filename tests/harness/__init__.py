"""What Velmo's pytest suites (tests/backend, tests/e2e, tests/desktops) share, found through tests/pytest.ini.

  session       a private home, runtime folder, made-up machine and session bus; the settings file
  x11           Xvfb, the X tools' readings of windows and pixels, metacity's desktop
  wayland       sway, kwin, mutter and weston headless
  gnome_shell, plasma, x11_desktops
                whole desktop sessions as their sessions start them
  velmo, log    the app under test in a session, and its log file
  probes        programs spoken to line by line (programs/: the harness's own)
  services      the desktop's bus services mocked (mocks: a python-dbusmock server), a tray host and
                its menu as the host reads it (tray)
  buses, copies private bus daemons; how running copies name and announce themselves
  pixels, thumbnails
                screenshots and the checks made on their pixels
  packs         the scene's pack files, as the app reads them
  fixtures      the pytest fixtures more than one suite takes
  paths, waiting, processes
                where things are, waiting for a condition, ending processes
"""
