#!/usr/bin/env python3
"""vantrel-invoke.exe uninstall_app and delete_leftovers under Wine, for a folder whose name is not ASCII
and that holds read-only entries.

Makes a folder named after an application in the prefix user's local application data, runs
uninstall_app (whose uninstaller does nothing) and checks that the leftover it answers is that
folder's path, written whole; then hands that answer to delete_leftovers and checks that the folder
is gone. The JSON arguments spell the name with escapes, so that they are ASCII on any command line.
Arguments: the emulator, vantrel-invoke.exe."""
import json
import os
import shutil
import subprocess
import sys

emulator, invoke = sys.argv[1:3]
prefix = os.environ["WINEPREFIX"]
app_name = "\u00c4rger Caf\u00e9 \u65e5\u672c"

# The prefix user's own folder, as the invoker's environment names it.
local = subprocess.run([emulator, "cmd", "/C", "echo %LOCALAPPDATA%"], check=True, capture_output=True,
                       text=True).stdout.strip()
assert local.startswith("C:\\"), local
windows_folder = local + "\\" + app_name
folder = os.path.join(prefix, "drive_c", *local[3:].split("\\"), app_name)


def invoke_command(name, args):
    run = subprocess.run([emulator, invoke, name, json.dumps(args)], capture_output=True)
    assert run.returncode == 0, (name, run.returncode, run.stderr.decode("utf-8", "replace"))
    return json.loads(run.stdout.decode("utf-8"))


os.makedirs(os.path.join(folder, "data", "locked"), exist_ok=True)
# Read-only entries go too: a file and an empty folder without write permission, which Wine shows as
# read-only.
with open(os.path.join(folder, "data", "settings.ini"), "w") as file:
    file.write("x")
os.chmod(os.path.join(folder, "data", "settings.ini"), 0o444)
os.chmod(os.path.join(folder, "data", "locked"), 0o555)
try:
    leftovers = invoke_command("uninstall_app", {"uninstallString": "rem", "appName": app_name})
    assert leftovers == [windows_folder], leftovers
    result = invoke_command("delete_leftovers", {"paths": leftovers})
    assert result == {"success": True, "error": None}, result
    assert not os.path.exists(folder), os.listdir(os.path.dirname(folder))
finally:
    shutil.rmtree(folder, ignore_errors=True)
print("leftovers under Wine:", leftovers)
