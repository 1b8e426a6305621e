"""What the running program takes from the parent that starts it: started by a parent that ignores
SIGCHLD and blocks SIGTERM, it still quits what it started and ends on SIGTERM."""
import os
import shutil
import signal
import unittest

from harness.host import HostWorld
from harness.pages import invoke, is_main_page
from harness.waiting import wait_until

FIXTURE_PROGRAM = os.environ.get("VANTREL_FIXTURE_RUNS")


@unittest.skipUnless(FIXTURE_PROGRAM, "set VANTREL_FIXTURE_RUNS to the fixture program (CTest does)")
class StartedFromAnUnusualParent(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        # The parent: starts the program as a launcher that ignores SIGCHLD and blocks SIGTERM would.
        parent = ("/usr/bin/env", "--ignore-signal=CHLD", "--block-signal=TERM")
        self.program, self.session = self.world.start_with_driver(prefix=parent)
        self.addCleanup(self.session.delete)
        self.session.set_timeouts(script=20000)
        self.session.switch_to_window_showing(is_main_page, "the main page")
        self.session.wait_for_load()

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
