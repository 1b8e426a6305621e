#!/usr/bin/env python3
"""vantrel-invoke.exe over Unix links whose targets' paths differ from the links' own only in letter
case: Wine on a case-sensitive file system keeps both, and opens a link's target when asked for the
link, so the entry opened must be the one its folder lists under that name, byte for byte.

No such link is taken for itself: deleting it or the leftover that holds it leaves its target
whole, and a path written in another letter case than the folder's own still deletes what it names. Arguments: the emulator, vantrel-invoke.exe."""
import os
import sys

from wine_invoke import invoke_command, local_app_data, remove_made

emulator, invoke = sys.argv[1:3]
local, local_unix = local_app_data(emulator)
# AppData\LOCAL beside AppData\Local: another folder, no root.
shadow = os.path.join(os.path.dirname(local_unix), os.path.basename(local_unix).upper())
assert shadow != local_unix, shadow
made = [shadow] + [os.path.join(local_unix, name) for name in ["Mira", "Nova", "Vega"]]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as file:
        file.write(text)


def command(name, args):
    return invoke_command(emulator, invoke, name, args)


def read(path):
    with open(path) as file:
        return file.read()


link_refused = "a link that this system cannot remove without removing what it leads to"
try:
    # A file link into the other folder, and one to a name in the same folder in other letters.
    write(os.path.join(shadow, "Mira", "precious.txt"), "precious")
    write(os.path.join(local_unix, "Mira", "own.txt"), "own")
    os.symlink(os.path.join(shadow, "Mira", "precious.txt"), os.path.join(local_unix, "Mira", "precious.txt"))
    write(os.path.join(local_unix, "Nova", "NOTES.txt"), "notes")
    os.symlink("NOTES.txt", os.path.join(local_unix, "Nova", "notes.txt"))
    write(os.path.join(local_unix, "Vega", "Data.bin"), "vega")

    cases = [
        ("a file link to another folder", local + "\\Mira\\precious.txt", "file"),
        ("a file link to another name", local + "\\Nova\\notes.txt", "file"),
        ("a folder holding a file link", local + "\\Mira", "directory"),
    ]
    for what, path, kind in cases:
        result = command("delete_leftovers", {"paths": [path]})
        assert result["success"] is False, (what, result)
        assert result["error"] == "Failed to delete " + kind + " " + path + ": " + link_refused, (what, result)
    assert read(os.path.join(shadow, "Mira", "precious.txt")) == "precious"
    assert os.listdir(os.path.join(local_unix, "Mira")) == ["precious.txt"], os.listdir(os.path.join(local_unix, "Mira"))
    assert read(os.path.join(local_unix, "Nova", "NOTES.txt")) == "notes"

    # Written in other letters than the folder's own, a path still names the entry itself.
    result = command("delete_leftovers", {"paths": [local + "\\VEGA\\data.BIN"]})
    assert result == {"success": True, "error": None}, result
    assert os.listdir(os.path.join(local_unix, "Vega")) == [], os.listdir(os.path.join(local_unix, "Vega"))
finally:
    remove_made(made)
print("links to paths that differ only in letter case under Wine: never taken for themselves")
