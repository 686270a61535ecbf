"""Private D-Bus buses: a daemon of the tests' own for each, and connections to the buses the environment names."""

import os
import subprocess

import dbus

# Another user than the tests', for a caller or a copy that is not the service's user.
NOBODY = 65534
# A bus that other users may join too: the backend's services meet a caller who is not their user there.
SHARED_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <allow_anonymous/>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def as_user(command, user):
    """`command` run as `user` (with that user's group and no other), or as the tests' user for None."""
    if user is None:
        return command
    return ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", *command]


def start_bus_daemon(env=None, config=None):
    """A dbus-daemon configured as a session bus (or by the file `config`), and its address."""
    daemon = subprocess.Popen(["dbus-daemon", f"--config-file={config}" if config else "--session", "--nofork",
                               "--print-address=1"], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True)
    return daemon, daemon.stdout.readline().strip()


def start_shared_bus(folder):
    """A bus listening in `folder` that every user may join, and its address."""
    config = folder / "bus.conf"
    config.write_text(SHARED_BUS_CONFIG.format(socket=folder / "socket"))
    daemon, address = start_bus_daemon(config=config)
    os.chmod(folder / "socket", 0o777)
    return daemon, address


def session_bus():
    """A new connection to the session bus that the environment names."""
    return dbus.bus.BusConnection(os.environ["DBUS_SESSION_BUS_ADDRESS"])


def system_bus():
    """A new connection to the system bus that the environment names."""
    return dbus.bus.BusConnection(os.environ["DBUS_SYSTEM_BUS_ADDRESS"])
