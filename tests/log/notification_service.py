"""A notification service on a private bus.

Usage: notification_service.py BUS_ADDRESS MARKER_FILE (hung | CAPABILITY,CAPABILITY...)
"hung" takes every call and never answers it, as a hung daemon does. Otherwise it answers
GetCapabilities with the capabilities given and takes every notification.
Writes "ready" to MARKER_FILE once it owns the name, then a line per call: the method's name, and
for Notify a blank and the body."""
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  </interface>
</node>
"""

address, marker, mode = sys.argv[1], sys.argv[2], sys.argv[3]
held = []
shown = []


def on_call(connection, sender, path, interface, method, parameters, invocation):
    with open(marker, "a") as out:
        out.write(method + (" " + parameters[4] if method == "Notify" else "") + "\n")
    if mode == "hung":
        held.append(invocation)
    elif method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (mode.split(","),)))
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("fake", "vantrel tests", "1", "1.2")))
    else:
        shown.append(parameters)
        invocation.return_value(GLib.Variant("(u)", (len(shown),)))


connection = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
connection.register_object("/org/freedesktop/Notifications", node.interfaces[0], on_call, None, None)
reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                             GLib.Variant("(su)", ("org.freedesktop.Notifications", 4)), None, Gio.DBusCallFlags.NONE, -1, None)
with open(marker, "a") as out:
    out.write("ready\n")
GLib.MainLoop().run()
