#!/usr/bin/env python3
"""vantrel-invoke.exe open_app_folder under Wine of a device's name: a device is neither a file nor a
folder, so the answer is the missing path's, and explorer is not started. Arguments: the emulator,
vantrel-invoke.exe."""
import sys

from wine_invoke import invoke_command

emulator, invoke = sys.argv[1:3]
for device in ("NUL", "COM1", "nul.txt", "C:\\NUL"):
    result = invoke_command(emulator, invoke, "open_app_folder", {"installLocation": device})
    assert result == {"success": False, "error": "Path does not exist: " + device}, (device, result)
print("open_app_folder under Wine: a device is no folder")
