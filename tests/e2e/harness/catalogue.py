"""A fixture catalogue: install folders with their files and the hive that names them."""

UNINSTALL = r"HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall"


def reg_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_catalogue(profile, entries):
    """entries: (subkey, values, files of its install folder as (name, size)). Each install folder is
    made under the profile and named by the entry's InstallLocation in HKEY_LOCAL_MACHINE.reg."""
    lines = ["Windows Registry Editor Version 5.00", ""]
    for subkey, values, files in entries:
        folder = profile.root / "installs" / subkey
        folder.mkdir(parents=True)
        for name, size in files:
            (folder / name).write_bytes(b"\0" * size)
        lines.append(f"[{UNINSTALL}\\{subkey}]")
        for name, value in dict(values, InstallLocation=str(folder)).items():
            lines.append(f"{reg_text(name)}={reg_text(value)}")
        lines.append("")
    (profile.registry / "HKEY_LOCAL_MACHINE.reg").write_text("\r\n".join(lines), encoding="utf-8")
