"""How running copies of Velmo name and announce themselves on the session bus."""

import dbus

BUNDLE_IDENTIFIER = "app.velmo.wallpaper"


def copy_bus_name(pid):
    """The session bus name that marks process `pid` as a running copy of the app."""
    return f"{BUNDLE_IDENTIFIER}.Copy.p{pid}"


def announce_newer_copy(bus, pid, bundle_identifier=BUNDLE_IDENTIFIER):
    """Broadcasts, from `bus`'s connection, that the copy with process id `pid` has started."""
    message = dbus.lowlevel.SignalMessage("/app/velmo/wallpaper/Copies", "app.velmo.wallpaper.Copies", "NewerCopy")
    message.append(f"{BUNDLE_IDENTIFIER}.newer-copy", bundle_identifier,
                   dbus.Dictionary({"pid": dbus.Int64(pid)}, signature="sv"), signature="ssa{sv}")
    bus.send_message(message)
    bus.flush()
