"""What the invoker's tests under Wine share: one command through vantrel-invoke.exe, and the prefix
user's local application data, by its Windows path and its Unix one."""
import json
import os
import shutil
import subprocess


def invoke_command(emulator, invoke, name, args):
    # A program the command starts keeps the invoker's streams: a wrong start shows as a timeout.
    run = subprocess.run([emulator, invoke, name, json.dumps(args)], capture_output=True, timeout=120)
    assert run.returncode == 0, (name, run.returncode, run.stderr.decode("utf-8", "replace"))
    return json.loads(run.stdout.decode("utf-8"))


def local_app_data(emulator):
    """LOCALAPPDATA as the invoker's environment names it, and the folder of the prefix it is."""
    local = subprocess.run([emulator, "cmd", "/C", "echo %LOCALAPPDATA%"], check=True, capture_output=True,
                           text=True).stdout.strip()
    assert local.startswith("C:\\"), local
    return local, os.path.join(os.environ["WINEPREFIX"], "drive_c", *local[3:].split("\\"))


def remove_made(paths):
    """Removes what a test made in the prefix: a link itself, never what it leads to."""
    for path in paths:
        if os.path.islink(path):
            os.unlink(path)
        else:
            shutil.rmtree(path, ignore_errors=True)
