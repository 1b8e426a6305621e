#!/usr/bin/env python3
"""vantrel-invoke.exe over Unix links in the prefix user's local application data: Wine shows a link
to a folder as a reparse point without a tag, and opens a link's target even when asked for the link.

The leftover search offers no link, a folder's size leaves out what a link leads to, and deleting a
leftover that holds links removes everything else in it while what the links lead to, outside the
roots, stays whole. Arguments: the emulator, vantrel-invoke.exe."""
import os
import sys

from wine_invoke import invoke_command, local_app_data, remove_made

emulator, invoke = sys.argv[1:3]
local, local_unix = local_app_data(emulator)
outside = os.path.join(os.environ["WINEPREFIX"], "drive_c", "vantrel-outside")
empty = os.path.join(os.environ["WINEPREFIX"], "drive_c", "vantrel-empty")
leftover = os.path.join(local_unix, "EvilApp")
sized = os.path.join(local_unix, "SizedApp")
made = [outside, empty, leftover, sized, os.path.join(local_unix, "EvilApp Linked"), os.path.join(local_unix, "Acme")]


def write(path, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(b"x" * size)


def command(name, args):
    return invoke_command(emulator, invoke, name, args)


write(os.path.join(outside, "data.bin"), 1000)
write(os.path.join(outside, "sub", "more.bin"), 100)
os.makedirs(empty)
write(os.path.join(leftover, "own.txt"), 1)
write(os.path.join(leftover, "own", "inner.txt"), 1)
os.symlink(outside, os.path.join(leftover, "folder-link"))
os.symlink(empty, os.path.join(leftover, "empty-folder-link"))
os.symlink(os.path.join(outside, "data.bin"), os.path.join(leftover, "file-link"))
write(os.path.join(sized, "app.bin"), 10)
os.symlink(outside, os.path.join(sized, "folder-link"))
os.symlink(outside, os.path.join(local_unix, "EvilApp Linked"))
os.makedirs(os.path.join(local_unix, "Acme"))
os.symlink(outside, os.path.join(local_unix, "Acme", "EvilApp Cache"))
try:
    found = command("uninstall_app", {"uninstallString": "rem", "appName": "EvilApp", "publisher": "Acme"})
    assert found == [local + "\\EvilApp"], found

    size = command("calculate_app_size", {"appKey": "SizedApp", "installLocation": local + "\\SizedApp"})
    assert size == 10, size

    result = command("delete_leftovers", {"paths": found})
    # A link stays where Wine cannot remove it without removing what it leads to.
    assert result["success"] is False, result
    assert result["error"].startswith("Failed to delete directory " + local + "\\EvilApp: "), result
    assert "without removing what it leads to" in result["error"], result
    assert sorted(os.listdir(leftover)) == ["empty-folder-link", "file-link", "folder-link"], os.listdir(leftover)
    assert os.path.getsize(os.path.join(outside, "data.bin")) == 1000
    assert os.path.getsize(os.path.join(outside, "sub", "more.bin")) == 100
    assert os.path.isdir(empty)
finally:
    remove_made(made)
print("links under Wine: not offered, not counted, not followed")
