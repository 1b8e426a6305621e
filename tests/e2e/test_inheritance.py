"""What the running program takes from the parent that starts it and what it hands on: started by a
parent that ignores SIGCHLD and blocks SIGTERM, it still quits what it started and ends on SIGTERM;
every program it starts gets the environment it was given, not the settings it made for itself."""
import os
import shlex
import shutil
import signal
import unittest

from harness.host import MAIN_TITLE, LAUNCHER_TITLE, HostWorld
from harness.pages import invoke, is_main_page
from harness.waiting import wait_until

FIXTURE_PROGRAM = os.environ.get("VANTREL_FIXTURE_RUNS")

# Start-up notification tokens of the program's own start: its toolkit uses them up.
START_TOKENS = {"DESKTOP_STARTUP_ID": "given-to-the-host-only"}

# Covers the main page with one link that opens in another window, the desktop's handler's job.
LINK = """
const link = document.createElement("a");
link.href = "https://opened.invalid/";
link.target = "_blank";
link.style = "position: fixed; inset: 0; z-index: 2147483647; display: block";
document.body.append(link);
return true;
"""

HANDLER_ENTRY = """[Desktop Entry]
Type=Application
Name=Environment recorder
Exec={program} %u
MimeType=x-scheme-handler/https;
"""


def recorder(path, record):
    """A shell script that writes its environment into `record`, whole once it is there."""
    part = shlex.quote(f"{record}.part")
    path.write_text(f"#!/bin/sh\n/usr/bin/env -0 > {part} && mv {part} {shlex.quote(str(record))}\n")
    path.chmod(0o755)


def read_environment(path):
    """The variables of an env -0 record; PWD is the recording shell's own folder."""
    entries = path.read_bytes().split(b"\0")
    variables = dict(entry.decode().split("=", 1) for entry in entries if entry)
    variables.pop("PWD", None)
    return variables


def inside(point, box):
    x, y = point
    return box["x"] <= x < box["x"] + box["width"] and box["y"] <= y < box["y"] + box["height"]


@unittest.skipUnless(FIXTURE_PROGRAM, "set VANTREL_FIXTURE_RUNS to the fixture program (CTest does)")
class StartedFromAnUnusualParent(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.world = HostWorld(self)
        profile = self.world.profile
        self.records = profile.root / "records"
        self.records.mkdir()
        bin_folder = profile.root / "bin"
        bin_folder.mkdir()
        recorder(bin_folder / "xdg-open", self.records / "file-manager")
        recorder(bin_folder / "link-handler", self.records / "link-handler")
        applications = profile.data / "applications"
        applications.mkdir(parents=True)
        (applications / "recorder.desktop").write_text(HANDLER_ENTRY.format(program=bin_folder / "link-handler"))
        (profile.config / "mimeapps.list").write_text("[Default Applications]\nx-scheme-handler/https=recorder.desktop\n")
        self.world.env["PATH"] = f"{bin_folder}{os.pathsep}{self.world.env['PATH']}"
        self.world.env.pop("WEBKIT_DISABLE_DMABUF_RENDERER", None)
        self.world.env.update(START_TOKENS)

        # The parent: notes the environment it hands on, then starts the program as a launcher that
        # ignores SIGCHLD and blocks SIGTERM would.
        given = shlex.quote(str(self.records / "given"))
        parent = f'/usr/bin/env -0 > {given}; exec /usr/bin/env --ignore-signal=CHLD --block-signal=TERM "$0"'
        self.program, self.session = self.world.start_with_driver(prefix=("/bin/sh", "-c", parent))
        self.addCleanup(self.session.delete)
        self.session.set_timeouts(script=20000)
        self.session.switch_to_window_showing(is_main_page, "the main page")
        self.session.wait_for_load()

    def record(self, name):
        path = self.records / name
        wait_until(path.exists, f"the record of {name}")
        return read_environment(path)

    def click_the_link(self):
        """Clicks the main page's link where the launcher window, kept above, does not cover it."""
        main = self.world.display.geometry(self.world.wait_window(MAIN_TITLE))
        launcher = self.world.display.geometry(self.world.wait_window(LAUNCHER_TITLE))
        corners = [(main["x"] + dx, main["y"] + dy) for dx in (10, main["width"] - 10) for dy in (10, main["height"] - 10)]
        self.world.display.click(*next(point for point in corners if not inside(point, launcher)))

    def test_every_program_it_starts_gets_the_environment_it_was_given(self):
        given = self.record("given")
        expected = {key: value for key, value in given.items() if key not in START_TOKENS}
        install = self.world.profile.root / "Apps" / "Recorder"
        install.mkdir(parents=True)
        recorder(install / "Recorder.exe", self.records / "application")
        args = {"appKey": "recorder", "installLocation": str(install), "appName": "Recorder"}
        self.assertEqual(invoke(self.session, "launch_app", args), {"resolved": {"success": True, "error": None}})
        self.assertEqual(invoke(self.session, "open_app_folder", {"installLocation": str(install)}),
                         {"resolved": {"success": True, "error": None}})
        uninstaller = f"/usr/bin/env -0 > {shlex.quote(str(self.records / 'uninstaller'))}"
        self.assertIn("resolved", invoke(self.session, "uninstall_app", {"uninstallString": uninstaller, "appName": "Recorder"}))
        self.assertTrue(self.session.execute(LINK))
        self.click_the_link()

        for name in ("application", "file-manager", "uninstaller", "link-handler"):
            with self.subTest(started=name):
                seen = self.record(name)
                # The desktop's launch names the entry it started from.
                for launch_note in ("GIO_LAUNCHED_DESKTOP_FILE", "GIO_LAUNCHED_DESKTOP_FILE_PID"):
                    seen.pop(launch_note, None)
                self.assertEqual(seen, expected)

    def test_it_quits_the_application_it_started_and_ends_on_sigterm(self):
        install = self.world.profile.root / "Apps" / "Runner"
        install.mkdir(parents=True)
        shutil.copy(FIXTURE_PROGRAM, install / "Runner.exe")
        args = {"appKey": "runner", "installLocation": str(install), "appName": "Runner"}
        self.assertEqual(invoke(self.session, "launch_app", args), {"resolved": {"success": True, "error": None}})
        self.assertEqual(invoke(self.session, "is_app_running", args), {"resolved": True})
        self.assertEqual(invoke(self.session, "quit_app", args), {"resolved": {"success": True, "error": None}})
        wait_until(lambda: invoke(self.session, "is_app_running", args) == {"resolved": False}, "the application to end")

        os.kill(self.program.pid, signal.SIGTERM)
        wait_until(lambda: not self.program.is_running(), "the program to end on SIGTERM", timeout=10)


if __name__ == "__main__":
    unittest.main()
