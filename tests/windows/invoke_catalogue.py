#!/usr/bin/env python3
"""vantrel-invoke.exe get_installed_apps under Wine: the catalogue read from the prefix's real registry.

Installs a fixture (the icon fixture program in a folder of the prefix, an Uninstall entry under HKLM)
the way an installer would, then checks that the one-command invoker lists it with its icon and its
executable. Arguments: the emulator, vantrel-invoke.exe, icon_fixture.exe."""
import json
import os
import shutil
import subprocess
import sys

emulator, invoke, fixture = sys.argv[1:4]
prefix = os.environ["WINEPREFIX"]
key = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\VantrelInvokeFixture"
folder = os.path.join(prefix, "drive_c", "Program Files", "Vantrel Fixture")
windows_folder = r"C:\Program Files\Vantrel Fixture"


def run(*args):
    return subprocess.run([emulator, *args], check=True, capture_output=True, text=True).stdout


os.makedirs(folder, exist_ok=True)
shutil.copy(fixture, os.path.join(folder, "Fixture.exe"))
for name, value in (("DisplayName", "Vantrel Invoke Fixture"), ("InstallLocation", windows_folder),
                    ("UninstallString", '"' + windows_folder + r'\Fixture.exe" /uninstall')):
    run("reg", "add", key, "/v", name, "/d", value, "/f")
try:
    apps = json.loads(run(invoke, "get_installed_apps"))
finally:
    run("reg", "delete", key, "/f")
    shutil.rmtree(folder)

assert isinstance(apps, list), apps
found = [app for app in apps if app["key"] == "VantrelInvokeFixture"]
assert len(found) == 1, [app["key"] for app in apps]
app = found[0]
assert app["name"] == "Vantrel Invoke Fixture", app
assert app["can_execute"] is True, app
assert [launcher["path"] for launcher in app["launchers"]] == [windows_folder + r"\Fixture.exe"], app["launchers"]
assert app["icon_data"].startswith("data:image/bmp;base64,Qk02EAAA"), app["icon_data"][:40]
assert app["uninstall_diagnostic"]["can_uninstall"] is True, app["uninstall_diagnostic"]
print("get_installed_apps under Wine:", len(apps), "entries:", ", ".join(sorted(a["name"] for a in apps)))
