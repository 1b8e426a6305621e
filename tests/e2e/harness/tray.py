"""The test's side of the tray: follows the fake watcher's reports, reads the registered item's menu
(com.canonical.dbusmenu) and clicks its entries, as a panel would."""
import json
import subprocess
import threading
import time
from pathlib import Path

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from .processes import spawn  # noqa: E402
from .waiting import wait_until  # noqa: E402

_WATCHER_SCRIPT = Path(__file__).with_name("status_notifier_watcher.py")
_ITEM_INTERFACE = "org.kde.StatusNotifierItem"
_MENU_INTERFACE = "com.canonical.dbusmenu"


class MenuEntry:
    def __init__(self, entry_id, properties):
        self.id = entry_id
        self.label = properties.get("label", "")
        self.enabled = properties.get("enabled", True)
        self.visible = properties.get("visible", True)
        self.type = properties.get("type", "standard")

    def __repr__(self):
        return f"MenuEntry({self.id}, {self.label!r}, enabled={self.enabled})"


class FakeWatcher:
    def __init__(self, python, address, env):
        self.address = address
        self.items = []
        self._ready = threading.Event()
        self.process = spawn([python, str(_WATCHER_SCRIPT), address], env, stdout=subprocess.PIPE)
        threading.Thread(target=self._follow, daemon=True).start()
        if not self._ready.wait(20):
            raise RuntimeError("the fake StatusNotifierWatcher did not come up")

    def _follow(self):
        for line in self.process.stdout:
            event = json.loads(line)
            if event["event"] == "ready":
                self._ready.set()
            elif event["event"] == "registered":
                self.items.append((event["service"], event["path"]))

    def wait_for_item(self, pid, timeout=20):
        """The item that the process pid registered (several hosts may share the bus)."""
        bus = _connect(self.address)

        def registered_by_pid():
            for service, path in list(self.items):
                try:
                    (owner,) = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                             "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                             GLib.Variant("(s)", (service,)), GLib.VariantType.new("(u)"),
                                             Gio.DBusCallFlags.NONE, 5000, None).unpack()
                except GLib.Error:  # the host that owned it has ended
                    continue
                if owner == pid:
                    return TrayItem(bus, service, path)
            return None
        return wait_until(registered_by_pid, f"process {pid} to register a tray item", timeout)


def _connect(address):
    return Gio.DBusConnection.new_for_address_sync(
        address,
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)


class TrayItem:
    def __init__(self, bus, service, path):
        self.service = service
        self.path = path
        self._bus = bus

    def _call(self, path, interface, method, parameters, reply_type):
        reply = self._bus.call_sync(self.service, path, interface, method, parameters,
                                    GLib.VariantType.new(reply_type) if reply_type else None,
                                    Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack() if reply is not None else None

    def item_property(self, name):
        (value,) = self._call(self.path, "org.freedesktop.DBus.Properties", "Get",
                              GLib.Variant("(ss)", (_ITEM_INTERFACE, name)), "(v)")
        return value

    @property
    def menu_path(self):
        return self.item_property("Menu")

    def menu_entries(self):
        """The top level of the menu, in the order shown."""
        _, (_, _, children) = self._call(self.menu_path, _MENU_INTERFACE, "GetLayout",
                                         GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
        return [MenuEntry(entry_id, properties) for entry_id, properties, _ in children]

    def click(self, label):
        entry = next((e for e in self.menu_entries() if e.label == label), None)
        if entry is None:
            raise AssertionError(f"no tray menu entry {label!r}")
        self._call(self.menu_path, _MENU_INTERFACE, "Event",
                   GLib.Variant("(isvu)", (entry.id, "clicked", GLib.Variant("i", 0), int(time.time()))),
                   None)
