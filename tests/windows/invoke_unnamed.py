#!/usr/bin/env python3
"""vantrel-invoke.exe over folders whose names a Windows path does not name back, in the prefix user's
local application data: a path drops a trailing dot or blank, and names a device for CON, NUL or NUL.ext.

The leftover search does not offer them, and deleting them by such a path answers the failure, never
a success while they stay. Arguments: the emulator, vantrel-invoke.exe."""
import os
import shutil
import sys

from wine_invoke import invoke_command, local_app_data

emulator, invoke = sys.argv[1:3]
local, local_unix = local_app_data(emulator)
names = ["Foo", "Foo.", "Foo ", "CON", "NUL", "nul.cache", "Nul Cache"]


def command(name, args):
    return invoke_command(emulator, invoke, name, args)


for name in names:
    os.makedirs(os.path.join(local_unix, name, "data"))
with open(os.path.join(local_unix, "notes."), "w") as file:
    file.write("kept")
try:
    for app, offered in (("Foo", "Foo"), ("Nul", "Nul Cache")):
        found = command("uninstall_app", {"uninstallString": "rem", "appName": app})
        assert found == [local + "\\" + offered], (app, found)

    # A path naming a device (...\NUL) resolves to the device, outside the roots, and is refused instead.
    unnamed = ["Foo.", "Foo ", "CON"]
    result = command("delete_leftovers", {"paths": [local + "\\" + name for name in ["Foo", *unnamed, "notes."]]})
    expected = "; ".join([f"Failed to delete directory {local}\\{name}: a path cannot reach an entry of that name"
                          for name in unnamed] + [f"Failed to delete file {local}\\notes.: a path cannot reach an entry of that name"])
    assert result == {"success": True, "error": expected}, result
    assert not os.path.exists(os.path.join(local_unix, "Foo"))
    for name in unnamed:
        assert os.path.isdir(os.path.join(local_unix, name, "data")), name
    assert os.path.isfile(os.path.join(local_unix, "notes."))
finally:
    for name in names:
        shutil.rmtree(os.path.join(local_unix, name), ignore_errors=True)
    os.remove(os.path.join(local_unix, "notes."))
print("names a path does not name back under Wine: not offered, and their deletion fails")
