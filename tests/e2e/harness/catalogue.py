"""A fixture catalogue: install folders with their files and the hive that names them."""

UNINSTALL = r"HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall"


def reg_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def install_folder(profile, subkey):
    return profile.root / "installs" / subkey


def hive_text(profile, entries):
    """The HKEY_LOCAL_MACHINE.reg text naming the entries (subkey, values, ...), each with its install
    folder under the profile as InstallLocation."""
    lines = ["Windows Registry Editor Version 5.00", ""]
    for subkey, values, *_ in entries:
        lines.append(f"[{UNINSTALL}\\{subkey}]")
        for name, value in dict(values, InstallLocation=str(install_folder(profile, subkey))).items():
            lines.append(f"{reg_text(name)}={reg_text(value)}")
        lines.append("")
    return "\r\n".join(lines)


def write_catalogue(profile, entries):
    """entries: (subkey, values, files of its install folder as (name, size)). Each install folder is
    made under the profile and named by the entry's InstallLocation in HKEY_LOCAL_MACHINE.reg."""
    for subkey, _, files in entries:
        folder = install_folder(profile, subkey)
        folder.mkdir(parents=True)
        for name, size in files:
            (folder / name).write_bytes(b"\0" * size)
    (profile.registry / "HKEY_LOCAL_MACHINE.reg").write_text(hive_text(profile, entries), encoding="utf-8")
