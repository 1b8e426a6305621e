"""Launching from a page of the running program: the monitor's "app-stopped" event reaching every
page and the launch counted in analytics.json."""
import json
import shutil
import unittest

from harness.host import HostWorld
from harness.pages import invoke, is_launcher_page, is_main_page
from harness.waiting import wait_until

# Keeps every "app-stopped" payload the page receives.
LISTEN = """
window.stoppedApps = [];
window.vantrel.listen("app-stopped", key => window.stoppedApps.push(key));
return true;
"""


class AppStopped(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        self.program, self.session = self.world.start_with_driver()
        self.addCleanup(self.session.delete)
        self.session.set_timeouts(script=20000)
        # An application that ends as soon as it starts, so that its monitor's first check finds it gone.
        self.install = self.world.profile.root / "Apps" / "Quick"
        self.install.mkdir(parents=True)
        shutil.copy(shutil.which("true"), self.install / "Quick.exe")

    def stopped_apps(self, is_page):
        self.session.switch_to_window_showing(is_page, is_page.__name__)
        return self.session.execute("return window.stoppedApps;")

    def test_the_event_with_the_app_key_reaches_every_page(self):
        for is_page in (is_launcher_page, is_main_page):
            self.session.switch_to_window_showing(is_page, is_page.__name__)
            self.session.wait_for_load()
            self.assertTrue(self.session.execute(LISTEN))

        args = {"appKey": "quick-app", "installLocation": str(self.install), "appName": "Quick"}
        self.assertEqual(invoke(self.session, "launch_app", args), {"resolved": {"success": True, "error": None}})

        # The first check comes about 3 s after the launch.
        for is_page in (is_main_page, is_launcher_page):
            with self.subTest(page=is_page.__name__):
                self.assertEqual(wait_until(lambda: self.stopped_apps(is_page), "app-stopped in the page", 15), ["quick-app"])

        usage = json.loads(self.world.profile.usage_file.read_text())
        self.assertEqual(usage["quick-app"]["launch_count"], 1)
        self.assertEqual(usage["quick-app"]["total_playtime_secs"], 0)
        self.assertTrue(self.program.is_running())


if __name__ == "__main__":
    unittest.main()
