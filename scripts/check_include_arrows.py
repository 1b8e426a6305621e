#!/usr/bin/env python3
"""Fails when a file of host/ includes a room that its own room may not use.

The arrows run one way: roof -> shell -> feature rooms -> commands -> platform -> text -> support.
A platform backend (platform/<system>/) implements the portable interfaces of platform/ and may use
only them and the rooms below; nothing outside it includes a backend's headers.
"""
import pathlib
import re
import sys

# Each room and the rooms it may include (its own always allowed). "manifest" is the build's data.
ALLOWED = {
    "support": set(),
    "text": {"support"},
    "platform": {"text", "support"},
    "platform/linux": {"platform", "text", "support"},
    "platform/windows": {"platform", "text", "support"},
    "commands": {"platform", "text", "support", "manifest"},
    "log": {"commands", "platform", "text", "support", "manifest"},
    "catalogue": {"log", "commands", "platform", "text", "support"},
    "usage": {"commands", "platform", "text", "support"},
    "processes": {"catalogue", "log", "usage", "commands", "platform", "text", "support", "manifest"},
    "uninstall": {"log", "commands", "platform", "text", "support"},
    "shell": {"processes", "uninstall", "catalogue", "log", "usage", "commands", "platform", "text", "support",
              "manifest"},
    "roof": {"shell", "commands", "processes", "platform", "support", "manifest"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def room_of(relative: pathlib.PurePosixPath) -> str:
    parts = relative.parts
    if len(parts) == 1:
        return "roof"
    if parts[0] == "platform" and len(parts) > 2 and parts[1] in ("linux", "windows"):
        return "platform/" + parts[1]
    return parts[0]


def included_room(target: str) -> str | None:
    parts = pathlib.PurePosixPath(target).parts
    if len(parts) < 2:
        return None
    if parts[0] == "manifest":
        return "manifest"
    if parts[0] == "platform" and len(parts) > 2 and parts[1] in ("linux", "windows"):
        return "platform/" + parts[1]
    return parts[0]


def main() -> int:
    host = pathlib.Path(sys.argv[1])
    faults = []
    for path in sorted(host.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = pathlib.PurePosixPath(path.relative_to(host).as_posix())
        room = room_of(relative)
        allowed = ALLOWED.get(room)
        if allowed is None:
            faults.append(f"{relative}: {room}/ is no room of the house")
            continue
        for target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            other = included_room(target)
            if other is None or other == room or other in allowed:
                continue
            faults.append(f"{relative}: includes {target}, but {room} may not use {other}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
