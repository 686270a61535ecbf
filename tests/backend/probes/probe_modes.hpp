#pragma once

namespace velmo::probe {

// system SYSFS_ROOT: power source, low power, thermal, sleep, session, screens.
int runSystem(int argc, char** argv);
// copy BUNDLE_LOCATION: presence, running copies and the announcement.
int runCopy(int argc, char** argv);
// alert [--suppression] BUTTON...: one modal alert each time it is asked for.
int runAlert(int argc, char** argv);
// tray ICON_FILE [wayland]: the status item and its menu; "wayland" leaves out the X11 tray icon fallback.
int runTray(int argc, char** argv);
// idle MILLISECONDS: on a Wayland display, the seat's idleness standing for screens off.
int runIdle(int argc, char** argv);
// output-power: on a Wayland display (not through GTK), the output's power mode as wlroots or kwin tells it,
// standing for screens off.
int runOutputPower(int argc, char** argv);
// application: org.freedesktop.Application, saying what each call it serves asks for.
int runApplication(int argc, char** argv);

} // namespace velmo::probe
