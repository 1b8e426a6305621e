"""A private D-Bus session bus with no service activation, so nothing of the desktop starts on it."""
from .processes import spawn_reporting

_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def start_session_bus(folder, env):
    """Returns (process, address)."""
    config = folder / "session-bus.conf"
    config.write_text(_CONFIG.format(folder=folder))
    return spawn_reporting(["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile",
                            "--print-address={fd}"], env, "dbus-daemon")
